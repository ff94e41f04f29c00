#include "core/native_adapter.h"

#include <mutex>

#include "core/md5.h"
#include "platform/android/java_bridge.h"
#include "platform/device/device.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Core::NativeAdapter {
namespace {

/// Keeps the first answer that is not empty.
class CachedId {
 public:
  std::string Get(std::string (*ask)()) {
    const std::lock_guard lock(mutex_);
    if (id_.empty()) id_ = ask();
    return id_;
  }

 private:
  std::mutex mutex_;
  std::string id_;
};

struct Caches {
  CachedId CACHE_ANDROID_ID;
  CachedId _deviceId;
};

std::string AskForAndroidId() {
  if (Device::Instance().Info().IsEditor) return std::string(DEFAULTUUID);
  try {
    return Android::JavaBridge::Instance().CurrentActivity().CallStatic<std::string>("getAndroidID");
  } catch (const Android::JavaError& error) {
    Log::Warning("The Android side gives no device id: {}", error.what());
    return {};
  }
}

std::string HashDeviceIdentifier() { return MD5::GetBase64HashFromString(Device::Instance().Info().UniqueId, 2, 2); }

}  // namespace

std::string GetAndroidID() { return Runtime::Current().Get<Caches>().CACHE_ANDROID_ID.Get(AskForAndroidId); }

std::string GetDeviceUniqueIdentifier() { return Runtime::Current().Get<Caches>()._deviceId.Get(HashDeviceIdentifier); }

std::string GetUniqueId() {
  const std::string id = GetUUID();
  return id.empty() || id == DEFAULTUUID ? GetDeviceUniqueIdentifier() : id;
}

bool IsNetworkReachability() { return Device::Instance().IsNetworkReachable(); }

}  // namespace Tavimor::Services::Core::NativeAdapter
