#include "agents/ads/android_wrappers.h"

#include <atomic>
#include <mutex>

#include "agents/build_config.h"
#include "platform/android/java_bridge.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Wrapper {
namespace {

using Android::JavaBridge;
using Android::JavaObject;

/// A Java class that is kept once it has been found, and looked for again until then.
class OptionalClass {
 public:
  explicit OptionalClass(std::string_view name) : name_(name) {}

  /// Null when there is no such class.
  JavaObject Find() {
    const std::lock_guard lock(mutex_);
    try {
      if (!class_) class_ = bridge_.FindClass(name_);
      return class_;
    } catch (const Android::JavaError&) {
      return {};
    }
  }

 private:
  JavaBridge& bridge_ = JavaBridge::Instance();
  const std::string_view name_;
  std::mutex mutex_;
  JavaObject class_;
};

struct Wrappers {
  static Wrappers& Instance() { return Runtime::Current().Get<Wrappers>(); }

  OptionalClass Oaid{"com.tavimor.sdk.wrapper.AndroidOAIDWrapper"};
  std::atomic<bool> OaidInited = false;
  OptionalClass Ump{"com.google.engine.ump.wrapper.UmpWrapper"};
};

/// Nothing while there is no activity.
std::optional<JavaObject> ApplicationContext() {
  if (const JavaObject activity = JavaBridge::Instance().CurrentActivity()) {
    return activity.Call<JavaObject>("getApplicationContext");
  }
  Log::Info("joActivity is null");
  return std::nullopt;
}

}  // namespace

bool AndroidOAIDWrapper::Enable() { return Config::BuildHas(SdkType); }

bool AndroidOAIDWrapper::Ready() { return Enable() && Wrappers::Instance().OaidInited; }

void AndroidOAIDWrapper::Init() {
  if (Wrappers::Instance().OaidInited.exchange(true)) return;
  const JavaObject wrapper = Wrappers::Instance().Oaid.Find();
  if (!wrapper) return;
  RunGuarded([&] {
    const auto context = ApplicationContext();
    if (!context) return;
    wrapper.CallStatic("DoInit", *context);
    Log::Info("{0} Wrapper Init End", EnumName(SdkType));
  });
}

std::optional<std::string> AndroidOAIDWrapper::GetOAID() {
  if (!Ready()) {
    Log::Info("{0} Wrapper Not Init ", EnumName(SdkType));
    return std::nullopt;
  }
  if (const JavaObject wrapper = Wrappers::Instance().Oaid.Find()) {
    return wrapper.CallStatic<std::optional<std::string>>("getOAID");
  }
  Log::Info("当前平台不支持获取OAID");
  return std::nullopt;
}

int UmpBridge::GetGDPRState() {
  int state = kNoDecision;
  RunGuarded([&] {
    const JavaObject wrapper = Wrappers::Instance().Ump.Find();
    if (!wrapper) return;
    if (const auto context = ApplicationContext()) state = wrapper.CallStatic<int32_t>("GetGDPRState", *context);
  });
  return state;
}

}  // namespace ViviRor::Wrapper
