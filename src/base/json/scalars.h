#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The text forms of numbers and booleans, shared by dynamic values and the binder.
namespace Tavimor::Json::Detail {

/// A whole number within the range of `T` (`int64_t` or `uint64_t`), also when it is written as "3.0".
template <typename T>
std::optional<T> IntegerFromText(std::string_view text);

/// The nearest `float` or `double`; nothing when the number is beyond the type's range.
template <typename T>
std::optional<T> FloatFromText(std::string_view text);

/// "true" and "false" in any case, "1" and "0".
std::optional<bool> BoolFromText(std::string_view text);

/// The shortest text that reads back as the same `float` or `double`, with ".0" after a whole number. What JSON has no
/// number for is "NaN", "Infinity" or "-Infinity", and travels as a string.
template <typename T>
std::string FloatToText(T number);

}  // namespace Tavimor::Json::Detail
