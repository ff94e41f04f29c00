#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavimor {

/// An exact decimal number of up to 18 digits, for prices. It remembers its scale: 6.90 equals 6.9 and prints as
/// "6.90". Digits that do not fit are rounded off, ties to even; a whole part that does not fit throws `ArgumentError`.
class Decimal {
 public:
  constexpr Decimal() = default;
  /// `Decimal(1999, 2)` is 19.99.
  Decimal(int64_t units, int scale = 0);
  /// A binary fraction is not the price it looks like: parse the text.
  Decimal(std::floating_point auto, int = 0) = delete;

  /// Reads digits with an optional sign, point and exponent, and white space around them.
  static std::optional<Decimal> TryParse(std::string_view text);
  /// As `TryParse`, but throws `FormatError`.
  static Decimal Parse(std::string_view text);

  /// At most `decimals` digits after the point; none are added.
  Decimal Round(int decimals) const;
  /// Drops the fraction.
  int64_t ToInt64() const;
  double ToDouble() const;
  std::string ToString() const;

  Decimal operator-() const { return {-units_, scale_}; }
  Decimal operator+(Decimal other) const;
  Decimal operator-(Decimal other) const { return *this + -other; }
  Decimal operator*(Decimal other) const;

  std::weak_ordering operator<=>(const Decimal& other) const;
  bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

 private:
  struct Wide;

  int64_t units_ = 0;
  int scale_ = 0;
};

}  // namespace Tavimor
