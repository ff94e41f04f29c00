#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and truth values as text, the same in every language and region.
namespace Tavimor {

/// `text` without the white space around it and without a plus sign: what `std::from_chars` can read.
std::string_view BareNumber(std::string_view text);

/// Decimal digits with an optional sign, and white space around them. Nothing for anything else, and for a value that
/// `T` cannot hold.
template <std::integral T = int32_t>
std::optional<T> ParseInteger(std::string_view text) {
  text = BareNumber(text);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// As `ParseInteger`, with an optional fraction and exponent. The result is finite.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// "true" or "false" in any letter case, with optional white space around it.
std::optional<bool> ParseBool(std::string_view text);

/// The shortest text that reads back as the same value: "6", "0.1", "1E+15", "1E-05", "NaN", "-Infinity".
std::string NumberText(double value);
std::string NumberText(float value);

constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace Tavimor
