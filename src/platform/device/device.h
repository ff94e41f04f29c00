#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/device/system_language.h"

namespace Tavimor {

/// What the device and the installed app say about themselves. The time zone is the clock's.
struct DeviceInfo {
  std::string Model;
  /// The same at every start, and different on every device.
  std::string UniqueId;
  SystemLanguage Language = SystemLanguage::English;
  /// Such as "en-US" or "zh-Hant-TW".
  std::string Locale = "en-US";

  /// The version name of the installed package.
  std::string AppVersion = "1.0.0";
  bool IsDebugBuild = false;
  /// Whether the app runs inside a development tool, where there is no Android side to ask.
  bool IsEditor = false;

  /// The locale's language, as in "zh".
  std::string LanguageCode() const;
  /// The locale's region, as in "TW"; empty when it names none.
  std::string Region() const;
};

BOOST_DEFINE_ENUM_CLASS(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation)

/// The screen as it is turned now, in pixels from its lower left corner.
struct ScreenInfo {
  struct Area {
    int X = 0, Y = 0, Width = 0, Height = 0;

    bool operator==(const Area&) const = default;
  };

  int Width = 1920;
  int Height = 1080;
  ScreenOrientation Orientation = ScreenOrientation::LandscapeLeft;
  /// What no notch or system bar covers.
  Area SafeArea{0, 0, Width, Height};

  bool operator==(const ScreenInfo&) const = default;
};

enum class NetworkReachability { NotReachable, CarrierData, LocalNetwork };

/// The device that the app runs on. Any thread may ask it; only the main thread turns the screen or opens an address.
class Device {
 public:
  /// The one that the app provided, else a `WorkstationDevice`.
  static Device& Instance();
  static std::shared_ptr<Device> MakeDefault();

  virtual ~Device() = default;

  virtual DeviceInfo Info() const = 0;

  virtual ScreenInfo Screen() const = 0;
  /// Turns the screen and holds it so. `AutoRotation` leaves it as it is and lets it follow the device from then on.
  virtual void SetOrientation(ScreenOrientation orientation) = 0;

  virtual NetworkReachability Reachability() const = 0;
  bool IsNetworkReachable() const { return Reachability() != NetworkReachability::NotReachable; }

  /// Hands the address to the browser, or to the app that handles it. A failure is logged.
  virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace Tavimor
