#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/core.h>

namespace Tavimor {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

/// One line of the log. The text is valid during the call that hands it over.
struct LogEntry {
  LogLevel Level = LogLevel::Info;
  std::string_view Text;
};

/// The engine log, usable from any thread. Lines go to the runtime's sink and listeners, or to standard error when
/// there is no runtime. A single argument is logged as it stands; with more, the first is a format (`{}` or `{0}`), and
/// booleans print as "True" and "False".
namespace Log {

void Write(LogLevel level, std::string_view text);
void WriteToStandardError(const LogEntry& entry);

namespace Detail {

inline std::string_view Printable(bool value) { return value ? "True" : "False"; }

template <typename T>
const T& Printable(const T& value) {
  return value;
}

template <typename... Args>
void WriteFormatted(LogLevel level, fmt::string_view format, const Args&... args) {
  Write(level, fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace Detail

/// Logs at one level.
template <LogLevel Level>
struct Writer {
  void operator()(std::string_view text) const { Write(Level, text); }

  template <typename First, typename... Rest>
  void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                  const Rest&... rest) const {
    Detail::WriteFormatted(Level, format, Detail::Printable(first), Detail::Printable(rest)...);
  }
};

inline constexpr Writer<LogLevel::Info> Info;
inline constexpr Writer<LogLevel::Warning> Warning;
inline constexpr Writer<LogLevel::Error> Error;

/// Logs an exception with its causes.
void Exception(const std::exception_ptr& error);

}  // namespace Log
}  // namespace Tavimor
