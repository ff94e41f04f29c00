#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavimor {

/// A 128-bit identifier, all zeros by default.
class Guid {
 public:
  /// A random one (version 4).
  static Guid NewGuid();

  /// Reads 32 hexadecimal digits in either case: bare, in groups of 8-4-4-4-12, or grouped and in braces.
  static std::optional<Guid> TryParse(std::string_view text);
  /// As `TryParse`, but throws `FormatError`.
  static Guid Parse(std::string_view text);

  bool IsEmpty() const { return *this == Guid(); }

  /// Lower case, in groups of 8-4-4-4-12.
  std::string ToString() const;
  /// Lower case, without hyphens.
  std::string ToCompactString() const;

  auto operator<=>(const Guid&) const = default;

 private:
  friend struct std::hash<Guid>;

  static Guid FromBytes(std::string_view bytes);
  std::string_view Bytes() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

  std::array<uint8_t, 16> bytes_{};  // in the order of the text
};

}  // namespace Tavimor

template <>
struct std::hash<Tavimor::Guid> {
  size_t operator()(const Tavimor::Guid& id) const { return std::hash<std::string_view>()(id.Bytes()); }
};
