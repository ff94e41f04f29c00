#include "base/json/scalars.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "base/text.h"

namespace Tavimor::Json::Detail {

template <typename T>
std::optional<T> IntegerFromText(std::string_view text) {
  // Bare digits are most of a large reply, so they skip the search for white space and a fraction.
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;

  const auto fraction = TakeSuffix(text, text.find('.'));
  return fraction.value_or("").find_first_not_of('0') == text.npos ? ParseInteger<T>(text) : std::nullopt;
}

template <typename T>
std::optional<T> FloatFromText(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<T>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
  if constexpr (std::is_same_v<T, float>) {
    if (const auto value = ParseFloat(text)) return value;
  }
  // For a float, what remains is either too large, or so small that it becomes zero.
  const auto wide = ParseDouble(text);
  if (!wide || std::abs(*wide) > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(*wide);
}

std::optional<bool> BoolFromText(std::string_view text) {
  return text == "1" || text == "0" ? text == "1" : ParseBool(text);
}

template <typename T>
std::string FloatToText(T number) {
  std::string text = NumberText(number);
  if (std::isfinite(number) && text.find_first_of(".E") == text.npos) text += ".0";
  return text;
}

template std::optional<int64_t> IntegerFromText(std::string_view);
template std::optional<uint64_t> IntegerFromText(std::string_view);
template std::optional<float> FloatFromText(std::string_view);
template std::optional<double> FloatFromText(std::string_view);
template std::string FloatToText(float);
template std::string FloatToText(double);

}  // namespace Tavimor::Json::Detail
