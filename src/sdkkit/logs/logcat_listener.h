#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/event.h"
#include "platform/android/java_object.h"
#include "sdkkit/common.h"

namespace ViviRor::Util {

/// The device log, as the Android side's collector delivers it. One thread starts and stops it.
class LogcatListener {
 public:
  LogcatListener() = default;
  LogcatListener(const LogcatListener&) = delete;
  LogcatListener& operator=(const LogcatListener&) = delete;
  ~LogcatListener();

  /// False also in an app that has no such collector.
  bool canReadFromLogcat();

  void Start(const std::optional<std::string>& arguments = std::nullopt);
  void Stop();

  /// Raised for each line, on a thread of the Android side.
  Event<std::string>& logMessageReceivedThreaded() { return *lines_; }

 private:
  const Android::JavaObject& NativeObject();

  Android::JavaObject nativeObject;
  /// Java may hold its listener for longer than this object lives.
  std::shared_ptr<Event<std::string>> lines_ = std::make_shared<Event<std::string>>();
};

}  // namespace ViviRor::Util
