#include "sdkkit/logs/logcat_listener.h"

#include "platform/android/java_bridge.h"
#include "platform/runtime/log.h"

namespace ViviRor::Util {

LogcatListener::~LogcatListener() {
  try {
    Stop();
  } catch (const Error&) {
    Log::Exception(std::current_exception());
  }
}

bool LogcatListener::canReadFromLogcat() {
  try {
    return NativeObject().Call<bool>("canReadFromLogcat");
  } catch (const Android::JavaError& error) {
    Log::Info("The device log cannot be read: {}", error.what());
    return false;
  }
}

void LogcatListener::Start(const std::optional<std::string>& arguments) {
  const auto forward = [weak = std::weak_ptr(lines_)](std::string_view method,
                                                      const Android::JavaValue::Array& values) {
    const auto lines = weak.lock();
    if (lines && method == "OnLogReceived") lines->Raise(values.at(0).As<std::string>());
  };
  const Android::JavaObject proxy =
      Android::JavaBridge::Instance().NewProxy("com.tavimor.logcollector.LogListener", forward);
  NativeObject().Call("Start", proxy, arguments);
}

void LogcatListener::Stop() {
  if (nativeObject) nativeObject.Call("Stop");
}

const Android::JavaObject& LogcatListener::NativeObject() {
  if (!nativeObject)
    nativeObject = Android::JavaBridge::Instance().FindClass("com.tavimor.logcollector.LogCollector").New();
  return nativeObject;
}

}  // namespace ViviRor::Util
