#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/numbers.h"

namespace Tavimor {

/// A value for a placeholder of `Format`: a text, a number, or a truth value, which prints as "True" or "False".
class FormatArgument {
 public:
  FormatArgument(std::string_view text) : text_(text) {}
  FormatArgument(const char* text) : text_(text) {}
  FormatArgument(std::string text) : text_(std::move(text)) {}
  FormatArgument(bool value) : text_(BoolText(value)) {}
  FormatArgument(char) = delete;
  FormatArgument(std::integral auto value) : text_(std::to_string(value)), number_(value) {}
  FormatArgument(std::floating_point auto value) : text_(NumberText(value)), number_(value) {}

  /// The text in a placeholder's style. Only numbers have styles.
  std::string Text(std::string_view style) const;

 private:
  std::string text_;
  std::optional<long double> number_;  // wide enough for every 64-bit integer
};

std::string FormatWith(std::string_view format, std::initializer_list<FormatArgument> arguments);

/// Fills a format that is known only at run time, such as a translation; `fmt::format` serves those in the source.
/// A placeholder is `{index}`, `{index,width}` or either with `:style`, and `{{` and `}}` are single braces. A negative
/// width aligns left. The styles are `F2` (decimals), `D3` (digits) and zeros such as `0` or `00.0`; halves round away
/// from zero. Throws `FormatError` for a malformed placeholder and for an index without an argument.
template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return FormatWith(format, {FormatArgument(arguments)...});
}

}  // namespace Tavimor
