/*
 * Collects log entries under one mutex and answers questions about them. The counting methods work
 * on a copy from Lines(), so the lock is held only while copying and logging threads are not held
 * up by the search.
 */
#include "support/log_capture.h"

#include <algorithm>

namespace Tavimor::Testing {

void LogCapture::Add(const LogEntry& entry) {
  const std::lock_guard lock(mutex_);
  lines_.emplace_back(entry.Level, entry.Text);
}

void LogCapture::Clear() {
  const std::lock_guard lock(mutex_);
  lines_.clear();
}

// Takes no lock itself: Lines() does, and the mutex is not recursive.
int LogCapture::Count(std::string_view text) const {
  const auto holds_text = [text](const std::string& line) { return line.find(text) != std::string::npos; };
  return static_cast<int>(std::ranges::count_if(Lines(), holds_text));
}

// For "42", the line "id=42," counts and "1425" does not. A line counts once, however often it
// holds the value.
int LogCapture::CountValue(std::string_view value) const {
  const auto is_alphanumeric = [](char c) {
    // Setting bit 0x20 folds upper case onto lower, so 'A' (0x41) is tested as 'a' (0x61).
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  const auto holds_value = [&](std::string_view line) {
    // An empty value would otherwise be found at position 0 of any line.
    if (value.empty()) return false;
    // An occurrence inside a longer run does not settle the line: in "1425 42" the search goes on
    // from position 1 and accepts the one at 5.
    for (size_t at = line.find(value); at != std::string_view::npos; at = line.find(value, at + 1)) {
      const size_t end = at + value.size();
      // Only an end that is a letter or a digit could be part of a longer run.
      const bool bounded = (at == 0 || !is_alphanumeric(value.front()) || !is_alphanumeric(line[at - 1])) &&
                           (end == line.size() || !is_alphanumeric(value.back()) || !is_alphanumeric(line[end]));
      if (bounded) return true;
    }
    return false;
  };
  return static_cast<int>(std::ranges::count_if(Lines(), holds_value));
}

std::vector<std::string> LogCapture::Lines() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& [level, text] : lines_) texts.push_back(text);
  return texts;
}

std::vector<std::string> LogCapture::Lines(LogLevel wanted) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& [level, text] : lines_) {
    if (level == wanted) texts.push_back(text);
  }
  return texts;
}

std::string LogCapture::Text() const {
  const std::lock_guard lock(mutex_);
  std::string all;
  for (const auto& [level, text] : lines_) all += fmt::format("[{}] {}\n", LogLevelName(level), text);
  return all;
}

}  // namespace Tavimor::Testing
