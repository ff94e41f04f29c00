#include "base/format.h"

#include <cmath>
#include <cstdlib>

#include <fmt/core.h>

#include "base/error.h"
#include "base/text.h"

namespace Tavimor {
namespace {

struct NumberStyle {
  int Digits = 1;  // the fewest before the point
  int Decimals = 0;
};

NumberStyle ParseStyle(std::string_view style) {
  constexpr size_t kMaxZeros = 32;
  const std::string_view count = style.substr(1);
  if (const auto number = ParseInteger<uint8_t>(count); number || count.empty()) {
    if (StartsWithIgnoreCase(style, "F")) return {.Decimals = number.value_or(2)};
    if (StartsWithIgnoreCase(style, "D")) return {.Digits = number.value_or(1)};
  }
  const std::vector<std::string> zeros = Split(style, ".");
  if (zeros.size() > 2 || style.size() > kMaxZeros || style.find_first_not_of("0.") != style.npos) {
    throw FormatError(fmt::format("Unknown number style \"{}\"", style));
  }
  return {static_cast<int>(zeros[0].size()), zeros.size() > 1 ? static_cast<int>(zeros[1].size()) : 0};
}

std::string StyledNumber(long double value, NumberStyle style) {
  // Rounded here because fmt takes halves to the even neighbour.
  const long double scale = std::pow(10.0L, style.Decimals);
  const long double size = std::round(std::abs(value) * scale) / scale;
  const int width = style.Digits + (style.Decimals > 0 ? style.Decimals + 1 : 0);
  return fmt::format("{}{:0{}.{}f}", value < 0 && size > 0 ? "-" : "", size, width, style.Decimals);
}

std::optional<std::string> Fill(std::string_view placeholder, std::initializer_list<FormatArgument> arguments) {
  const std::string_view style = TakeSuffix(placeholder, placeholder.find(':')).value_or("");
  const auto width = ParseInteger<int16_t>(TakeSuffix(placeholder, placeholder.find(',')).value_or("0"));
  const auto index = ParseInteger<size_t>(placeholder);
  if (!width || !index || *index >= arguments.size()) return std::nullopt;

  const std::string text = arguments.begin()[*index].Text(style);
  const size_t length = Utf16Length(text);
  const std::string padding(std::max<size_t>(std::abs(*width), length) - length, ' ');
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArgument::Text(std::string_view style) const {
  if (style.empty() || !number_ || !std::isfinite(*number_)) return text_;
  return StyledNumber(*number_, ParseStyle(style));
}

std::string FormatWith(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string text;
  for (std::string_view rest = format;;) {
    const size_t brace = rest.find_first_of("{}");
    text += rest.substr(0, brace);
    if (brace == rest.npos) return text;
    rest.remove_prefix(brace);

    if (rest.starts_with("{{") || rest.starts_with("}}")) {
      text += rest.front();
      rest.remove_prefix(2);
      continue;
    }
    const size_t end = rest.find('}');
    const auto filled = end == 0 || end == rest.npos ? std::nullopt : Fill(rest.substr(1, end - 1), arguments);
    if (!filled)
      throw FormatError(fmt::format("The format \"{}\" does not fit {} arguments", format, arguments.size()));
    text += *filled;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace Tavimor
