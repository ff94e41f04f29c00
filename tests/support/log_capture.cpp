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

int LogCapture::Count(std::string_view text) const {
  const auto holds_text = [text](const std::string& line) { return line.find(text) != std::string::npos; };
  return static_cast<int>(std::ranges::count_if(Lines(), holds_text));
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
