#pragma once

#include <string>
#include <string_view>

/// The identifiers of the device, usable from any thread.
namespace Tavimor::Services::Core::NativeAdapter {

/// Stands for an id where the platform gives none.
inline constexpr std::string_view DEFAULTUUID = "default_device_id";

/// `DEFAULTUUID` in the editor. Empty when the Android side has none; it is then asked again next time.
std::string GetAndroidID();
inline std::string GetUUID() { return GetAndroidID(); }
inline std::string GetIOS_UUID() { return std::string(DEFAULTUUID); }

/// A digest of the platform's device identifier, in 22 characters.
std::string GetDeviceUniqueIdentifier();

/// What the back-end knows this device by: the Android id, or the digest where there is none. Never empty.
std::string GetUniqueId();
inline std::string DeviceId() { return GetUniqueId(); }

bool IsNetworkReachability();

}  // namespace Tavimor::Services::Core::NativeAdapter
