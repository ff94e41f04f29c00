#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "base/event.h"
#include "platform/device/device.h"

namespace Tavimor {

/// A device that reports whatever its host sets, from any thread. It starts online and in landscape.
class WorkstationDevice final : public Device {
 public:
  explicit WorkstationDevice(DeviceInfo info) : info_(std::move(info)) {}

  DeviceInfo Info() const override;
  ScreenInfo Screen() const override;
  void SetOrientation(ScreenOrientation orientation) override;
  NetworkReachability Reachability() const override;
  void OpenUrl(std::string_view url) override;

  /// `device.ChangeInfo([](DeviceInfo& info) { info.Locale = "zh-CN"; })`
  void ChangeInfo(const std::function<void(DeviceInfo&)>& change);
  void SetScreen(const ScreenInfo& screen);
  void SetReachability(NetworkReachability reachability);

  /// The host stands in for the browser: no program is started, so an address never meets a command line.
  Event<std::string> UrlOpened;
  /// Every call of `SetOrientation`, after the screen has turned.
  Event<ScreenOrientation> OrientationRequested;

 private:
  mutable std::mutex mutex_;
  DeviceInfo info_;
  ScreenInfo screen_;
  NetworkReachability reachability_ = NetworkReachability::LocalNetwork;
};

}  // namespace Tavimor
