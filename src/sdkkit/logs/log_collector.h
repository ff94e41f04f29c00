#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/duration.h"
#include "base/json/fields.h"
#include "platform/runtime/log.h"
#include "sdkkit/logs/logcat_listener.h"

namespace ViviRor::Util {

/// Sends the app's log to a server in batches: the device log where the Android side can read it, else the engine's.
/// One thread starts and stops it; the other methods are for any thread. Posts run on the pool and may outlive it.
class LogCollector {
 public:
  /// A new line starts a flush when the last began longer ago than this, or when more lines than this are queued.
  static constexpr Duration FLUSH_INTERVAL = 60s;
  static constexpr size_t FLUSH_LINES = 500;

  /// The server's answer to a batch. Any `err` but 0 is a refusal.
  struct LogPostResult {
    int err = 0;
    std::string msg;

    static constexpr auto JsonFields() {
      return Json::Fields(Json::Field("err", &LogPostResult::err), Json::Field("msg", &LogPostResult::msg));
    }
  };

  LogCollector();

  /// Stops first, so that what is queued goes out under the old session.
  void Start(std::string serverPostURL, std::string sessionID);
  /// Stops collecting, and flushes.
  void Stop();

  /// Queue a marker, a finished line, and a line of the engine's log.
  void Label(std::string_view text);
  void ReceivedLog(std::string line);
  void ReceivedEngineLog(std::string_view line, std::string_view stackTrace, LogLevel level);

  /// Returns at once. While a flush runs, and before the first `Start`, the lines stay queued.
  void Flush();

  static std::string_view LogTypeToString(LogLevel level);

 private:
  class Queue;

  std::shared_ptr<Queue> queue_;
  LogcatListener logcatListener;
  Subscription source_;
};

}  // namespace ViviRor::Util
