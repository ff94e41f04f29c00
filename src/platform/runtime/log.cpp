/*
 * Passes each line to the `Logged` listeners of the current runtime, on the calling thread;
 * without a runtime it falls back to standard error. A listener that throws costs only itself: its
 * exception goes to standard error, and the next listener still gets the line.
 */
#include "platform/runtime/log.h"

#include <cstdio>

#include "base/error.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      break;
  }
  return "Exception";
}

void Log::Write(LogLevel level, std::string_view text) {
  const LogEntry entry{.Level = level, .Text = text};
  const Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return WriteToStandardError(entry);
  runtime->Logged.ForEach([&](const auto& listener) {
    try {
      listener(entry);
    } catch (...) {  // logging this the usual way would call the same listener again
      WriteToStandardError({.Level = LogLevel::Exception, .Text = Describe(std::current_exception())});
    }
  });
}

void Log::WriteToStandardError(const LogEntry& entry) {
  // Formatted whole and written in one call, so that lines from several threads do not run into
  // each other.
  const std::string line = fmt::format("[{}] {}\n", LogLevelName(entry.Level), entry.Text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::Exception(const std::exception_ptr& error) { Write(LogLevel::Exception, Describe(error)); }

}  // namespace Tavimor
