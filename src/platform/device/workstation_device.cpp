#include "platform/device/workstation_device.h"

#include "platform/runtime/log.h"

namespace Tavimor {
namespace {

ScreenInfo Turned(ScreenInfo screen, ScreenOrientation orientation) {
  using enum ScreenOrientation;
  if (orientation == AutoRotation) return screen;

  screen.Orientation = orientation;
  const bool landscape = orientation == LandscapeLeft || orientation == LandscapeRight;
  if (landscape == (screen.Width > screen.Height)) return screen;
  const ScreenInfo::Area safe = screen.SafeArea;
  return {screen.Height, screen.Width, orientation, {safe.Y, safe.X, safe.Height, safe.Width}};
}

}  // namespace

DeviceInfo WorkstationDevice::Info() const {
  const std::lock_guard lock(mutex_);
  return info_;
}

void WorkstationDevice::ChangeInfo(const std::function<void(DeviceInfo&)>& change) {
  const std::lock_guard lock(mutex_);
  change(info_);
}

ScreenInfo WorkstationDevice::Screen() const {
  const std::lock_guard lock(mutex_);
  return screen_;
}

void WorkstationDevice::SetScreen(const ScreenInfo& screen) {
  const std::lock_guard lock(mutex_);
  screen_ = screen;
}

void WorkstationDevice::SetOrientation(ScreenOrientation orientation) {
  {
    const std::lock_guard lock(mutex_);
    screen_ = Turned(screen_, orientation);
  }
  OrientationRequested.Raise(orientation);
}

NetworkReachability WorkstationDevice::Reachability() const {
  const std::lock_guard lock(mutex_);
  return reachability_;
}

void WorkstationDevice::SetReachability(NetworkReachability reachability) {
  const std::lock_guard lock(mutex_);
  reachability_ = reachability;
}

void WorkstationDevice::OpenUrl(std::string_view url) {
  // The address stays out of the log: its query may hold a token.
  if (!UrlOpened.HasHandlers()) Log::Warning("Cannot open an address: the host offers no browser");
  UrlOpened.Raise(std::string(url));
}

}  // namespace Tavimor
