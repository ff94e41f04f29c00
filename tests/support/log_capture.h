#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

namespace Tavimor::Testing {

/// Keeps what was logged, from any thread.
class LogCapture {
 public:
  void Add(const LogEntry& entry);
  void Clear();

  /// The number of lines that hold `text`.
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  /// The number of lines that hold `value` as a value of its own: not inside a longer run of ASCII letters and digits,
  /// such as a thread's number. An end of `value` that is no letter or digit stands on its own.
  int CountValue(std::string_view value) const;

  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(LogLevel level) const;

  /// Every line with its level, for a failure message.
  std::string Text() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace Tavimor::Testing
