#include "core/safe_dns/safe_dns_resolver.h"

#include <algorithm>
#include <mutex>

#include <unistd.h>

#include "base/async/waits.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "core/safe_dns/no_main_thread_runner.h"
#include "platform/android/java_bridge.h"
#include "platform/http/ip_address.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace SafeDns {
namespace {

using Tavimor::Android::JavaBridge;
using Tavimor::Android::JavaError;
using Tavimor::Android::JavaObject;

constexpr int32_t kLastUnsupportedApiLevel = 25;

/// Keeps the class once it has been found.
class WrapperClass {
 public:
  /// Null, with the reason logged, while it is not found.
  JavaObject Get() {
    const std::lock_guard lock(mutex_);
    try {
      if (!class_) class_ = JavaBridge::Instance().FindClass("com.tavimor.sdk.wrapper.HttpDnsWrapper");
    } catch (const JavaError&) {
      Log::Exception(std::current_exception());
    }
    return class_;
  }

 private:
  std::mutex mutex_;
  JavaObject class_;
};

struct DeviceSupport {
  DeviceSupport() {
    try {
      const JavaObject version = JavaBridge::Instance().FindClass("android.os.Build$VERSION");
      Supported = version.GetStatic<int32_t>("SDK_INT") > kLastUnsupportedApiLevel;
    } catch (const JavaError&) {
      Supported = false;
    }
  }

  bool Supported;
};

std::vector<std::string> AskWrapper(const JavaObject& wrapper, const std::string& hostName) {
  std::optional<std::string> answer;
  NoMainThreadRunner::Instance().Block(
      [&] { answer = wrapper.CallStatic<std::optional<std::string>>("getIPsV4ByHost", hostName); });
  if (!answer) throw JavaError("getIPsV4ByHost gave no answer for " + hostName);
  std::vector<std::string> addresses = Split(*answer, ";");
  std::erase(addresses, "");
  return addresses;
}

}  // namespace

bool Android::AndroidHttpDnsHelper::TryAttachToJvm() {
  try {
    return !Runtime::Current().IsMainThread() && JavaBridge::Instance().AttachCurrentThread();
  } catch (const JavaError&) {
    return false;
  }
}

Addresses Android::AndroidHttpDnsHelper::getIPsV4ByHost(const std::string& hostName) {
  // The bridge is held because a blocked look-up may outlive the runtime, and must still detach.
  const ScopeExit detach([bridge = JavaBridge::Instance().shared_from_this(), attached = TryAttachToJvm()] {
    if (attached) bridge->DetachCurrentThread();
  });
  const JavaObject wrapper = Runtime::Current().Get<WrapperClass>().Get();
  if (!wrapper) return std::nullopt;
  try {
    return AskWrapper(wrapper, hostName);
  } catch (const JavaError&) {
    Log::Exception(std::current_exception());
    return std::vector<std::string>();
  }
}

bool HttpDnsHelper::IsSupportedPDNS() { return Runtime::Current().Get<DeviceSupport>().Supported; }

Task<Addresses> HttpDnsHelper::getIPsV4ByHost(std::string hostName) {
  NoMainThreadRunner& runner = NoMainThreadRunner::Instance();
  runner.Init();
  Log::Info("getIPsV4ByHost 线程ID{}", gettid());
  return runner.RunAsync([hostName = std::move(hostName)] {
    Log::Info("线程ID{}", gettid());
    return Android::AndroidHttpDnsHelper::getIPsV4ByHost(hostName);
  });
}

}  // namespace SafeDns

Task<SafeDns::Addresses> SafeDNSResolver::Resolve(std::string domain) {
  const Task<SafeDns::Addresses> lookup = SafeDns::HttpDnsHelper::getIPsV4ByHost(std::move(domain));
  co_await WhenDone(lookup);
  co_await OnPool();  // the next look-up does not wait for whatever the caller does with this one
  const SafeDns::Addresses addresses = lookup.Exception() ? std::nullopt : lookup.Get();
  if (!addresses || addresses->empty()) co_return std::nullopt;
  Log::Info("Get ips:\n" + Join(*addresses, ","));
  co_return std::ranges::all_of(*addresses, Http::IsIPAddress) ? addresses : std::nullopt;
}

}  // namespace Tavimor
