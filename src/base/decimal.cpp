#include "base/decimal.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/core.h>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"

namespace Tavimor {
namespace {

using Units = __int128;

constexpr int kDigits = 18;
constexpr int kWideDigits = 38;

constexpr Units PowerOfTen(int64_t exponent) { return exponent == 0 ? 1 : 10 * PowerOfTen(exponent - 1); }

bool Fits(Units units) { return units > -PowerOfTen(kDigits) && units < PowerOfTen(kDigits); }

/// `units` without its last `digits` digits, ties to even.
Units RoundOff(Units units, int64_t digits) {
  if (digits == 0) return units;
  if (digits > kWideDigits) return 0;
  if (units < 0) return -RoundOff(-units, digits);
  const Units divisor = PowerOfTen(digits);
  const Units kept = units / divisor;
  const Units rest = units % divisor;
  const bool up = rest > divisor / 2 || (rest == divisor / 2 && kept % 2 == 1);
  return up ? kept + 1 : kept;
}

}  // namespace

/// An intermediate result, before it is rounded to fit.
struct Decimal::Wide {
  Units Value;
  int64_t Scale;

  static Units AtScale(Decimal number, int scale) { return number.units_ * PowerOfTen(scale - number.scale_); }

  static Wide FromDigits(std::string_view digits, int64_t scale) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const std::string_view head = digits.substr(0, kWideDigits - 1);
    Units value = 0;
    for (const char digit : head) value = value * 10 + (digit - '0');
    // One more digit stands for all the rest: it only has to tell a tie from what lies above it.
    const bool more = digits.find_first_not_of('0', head.size()) != digits.npos;
    if (head.size() == digits.size()) return {value, scale};
    return {value * 10 + (more ? 1 : 0), scale - static_cast<int64_t>(digits.size() - head.size() - 1)};
  }

  std::optional<Decimal> TryNarrow() const {
    if (Scale < 0) {
      if (!Fits(Value) || (Value != 0 && Scale < -kDigits)) return std::nullopt;
      return Wide{Value == 0 ? Value : Value * PowerOfTen(-Scale), 0}.TryNarrow();
    }
    int64_t dropped = std::max<int64_t>(Scale - kDigits, 0);
    while (!Fits(RoundOff(Value, dropped))) ++dropped;
    if (dropped > Scale) return std::nullopt;
    Decimal number;
    number.units_ = static_cast<int64_t>(RoundOff(Value, dropped));
    number.scale_ = static_cast<int>(Scale - dropped);
    return number;
  }

  Decimal Narrow() const {
    if (const auto number = TryNarrow()) return *number;
    throw ArgumentError("The number is too large for a decimal.");
  }
};

Decimal::Decimal(int64_t units, int scale) : Decimal(Wide{units, scale}.Narrow()) {}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  text = BareNumber(text);
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const auto exponent = ParseInteger(TakeSuffix(text, text.find_first_of("eE")).value_or("0"));
  const std::string_view fraction = TakeSuffix(text, text.find('.')).value_or("");
  const std::string digits = std::string(text).append(fraction);
  if (!exponent || digits.empty() || digits.find_first_not_of("0123456789") != digits.npos) return std::nullopt;

  const auto number = Wide::FromDigits(digits, std::ssize(fraction) - int64_t{*exponent}).TryNarrow();
  return number && negative ? -*number : number;
}

Decimal Decimal::Parse(std::string_view text) {
  if (const auto number = TryParse(text)) return *number;
  throw FormatError("The text is not a decimal number.");
}

Decimal Decimal::Round(int decimals) const {
  if (decimals >= scale_) return *this;
  return Wide{RoundOff(units_, int64_t{scale_} - decimals), decimals}.Narrow();
}

int64_t Decimal::ToInt64() const { return static_cast<int64_t>(units_ / PowerOfTen(scale_)); }
double Decimal::ToDouble() const { return ParseDouble(ToString()).value(); }

std::string Decimal::ToString() const {
  std::string text = fmt::format("{}{:0{}}", units_ < 0 ? "-" : "", std::abs(units_), scale_ + 1);
  if (scale_ > 0) text.insert(text.end() - scale_, '.');
  return text;
}

Decimal Decimal::operator+(Decimal other) const {
  const int scale = std::max(scale_, other.scale_);
  return Wide{Wide::AtScale(*this, scale) + Wide::AtScale(other, scale), scale}.Narrow();
}

Decimal Decimal::operator*(Decimal other) const {
  return Wide{Units{units_} * other.units_, scale_ + other.scale_}.Narrow();
}

std::weak_ordering Decimal::operator<=>(const Decimal& other) const {
  return Wide::AtScale(*this, kDigits) <=> Wide::AtScale(other, kDigits);
}

}  // namespace Tavimor
