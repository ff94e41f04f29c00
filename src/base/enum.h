#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>

// An enum gets its names from `BOOST_DESCRIBE_ENUM(Colour, Red, Green)` beside it, or from `BOOST_DESCRIBE_NESTED_ENUM`
// inside its class. Those take 52 members; list more with `BOOST_DESCRIBE_ENUM_BEGIN`, `_ENTRY` and `_END`.
// An enum may hold any number, also one that has no name.
namespace Tavimor {

template <typename E>
concept NamedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

struct EnumMember {
  std::string_view Name;
  int64_t Value;
};

/// How a text is compared with a name. An exact match always comes first.
enum class NameMatch { Exact, IgnoreCase };

namespace Detail {

template <template <typename...> typename List, typename... Members>
constexpr std::array<EnumMember, sizeof...(Members)> ListEnumMembers(List<Members...>) {
  return {EnumMember{Members::name, static_cast<int64_t>(Members::value)}...};
}

template <typename E>
inline constexpr auto kEnumMembers = ListEnumMembers(boost::describe::describe_enumerators<E>());

const EnumMember* FindEnumMember(std::span<const EnumMember> members, int64_t value);
std::string EnumText(std::span<const EnumMember> members, int64_t value);
std::optional<int64_t> EnumNumber(std::span<const EnumMember> members, std::string_view text, NameMatch match);

/// Nothing when `number` is beyond the underlying type of `E`.
template <typename E>
std::optional<E> EnumFromNumber(std::optional<int64_t> number) {
  if (!number || static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(*number)) != *number) return std::nullopt;
  return static_cast<E>(*number);
}

}  // namespace Detail

/// In the order in which they were described.
template <NamedEnum E>
constexpr std::span<const EnumMember> EnumMembers() {
  return Detail::kEnumMembers<E>;
}

template <NamedEnum E>
bool HasEnumName(E value) {
  return Detail::FindEnumMember(EnumMembers<E>(), static_cast<int64_t>(value)) != nullptr;
}

/// The member's name, or the decimal number of a value that has none.
template <NamedEnum E>
std::string EnumName(E value) {
  return Detail::EnumText(EnumMembers<E>(), static_cast<int64_t>(value));
}

/// Reads a member's name or a decimal number, with optional white space around it.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, NameMatch match = NameMatch::Exact) {
  return Detail::EnumFromNumber<E>(Detail::EnumNumber(EnumMembers<E>(), text, match));
}

}  // namespace Tavimor
