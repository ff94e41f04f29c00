#include "base/json/scalars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/core.h>

#include "base/text.h"

namespace Tavimor::Json::Detail {

template <typename T>
std::optional<T> IntegerFromText(std::string_view text) {
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  const std::string_view rest = text.substr(end - text.data());
  const bool whole = rest.empty() || (rest.starts_with(".0") && rest.find_first_not_of('0', 1) == rest.npos);
  return whole ? std::optional(value) : std::nullopt;
}

template <typename T>
std::optional<T> FloatFromText(std::string_view text) {
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc()) return value;
  if constexpr (std::is_same_v<T, float>) {
    // A double that is too close to zero for a float is reported as out of range too.
    if (const auto wide = FloatFromText<double>(text); wide && std::abs(*wide) < 1) return static_cast<float>(*wide);
  }
  return std::nullopt;
}

std::optional<bool> BoolFromText(std::string_view text) {
  if (text == "1" || EqualsIgnoreCase(text, "true")) return true;
  if (text == "0" || EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

template <typename T>
std::string FloatToText(T number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  std::string text = fmt::format("{}", number);
  std::ranges::replace(text, 'e', 'E');
  if (text.find_first_of(".E") == text.npos) text += ".0";
  return text;
}

template std::optional<int64_t> IntegerFromText(std::string_view);
template std::optional<uint64_t> IntegerFromText(std::string_view);
template std::optional<float> FloatFromText(std::string_view);
template std::optional<double> FloatFromText(std::string_view);
template std::string FloatToText(float);
template std::string FloatToText(double);

}  // namespace Tavimor::Json::Detail
