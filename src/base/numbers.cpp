/*
 * Converts numbers and booleans to and from text with `std::from_chars` and `std::to_chars`, which
 * ignore the locale. Parsing trims the text first and then requires all the rest to be read.
 */
#include "base/numbers.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace Tavimor {
namespace {

template <typename Real>
std::optional<Real> ParseReal(std::string_view text) {
  text = BareNumber(text);
  Real value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // `std::from_chars` accepts "inf" and "nan", hence the finite check; "12abc" fails because the
  // end is not reached.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename Real>
std::string ShortestText(Real value, Real first_with_exponent) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  const Real size = std::abs(value);
  // Zero is below 1e-4 but still plain. As a `double`, 0.0001 stays "0.0001", while 0.00001
  // becomes "1E-05".
  const bool plain = size == 0 || (size >= static_cast<Real>(1e-4) && size < first_with_exponent);
  char text[32];
  char* end =
      std::to_chars(text, std::end(text), value, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
  std::replace(text, end, 'e', 'E');
  return {text, end};
}

}  // namespace

std::string_view BareNumber(std::string_view text) {
  text = Trim(text);
  // "+-5" keeps its plus so that parsing fails; stripped, it would read as -5.
  return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  for (const bool value : {true, false}) {
    if (EqualsIgnoreCase(Trim(text), BoolText(value))) return value;
  }
  return std::nullopt;
}

std::string NumberText(double value) { return ShortestText(value, 1e15); }

// The lower limit makes 12345678 "1.2345678E+07" as a `float`, but "12345678" as a `double`.
std::string NumberText(float value) { return ShortestText(value, 1e7f); }

}  // namespace Tavimor
