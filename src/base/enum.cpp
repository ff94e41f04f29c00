#include "base/enum.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace Tavimor::Detail {

const EnumMember* FindEnumMember(std::span<const EnumMember> members, int64_t value) {
  const auto found = std::ranges::find(members, value, &EnumMember::Value);
  return found == members.end() ? nullptr : &*found;
}

std::string EnumText(std::span<const EnumMember> members, int64_t value) {
  const EnumMember* member = FindEnumMember(members, value);
  return member ? std::string(member->Name) : std::to_string(value);
}

std::optional<int64_t> EnumNumber(std::span<const EnumMember> members, std::string_view text, NameMatch match) {
  text = Trim(text);
  auto found = std::ranges::find(members, text, &EnumMember::Name);
  if (found == members.end() && match == NameMatch::IgnoreCase) {
    found =
        std::ranges::find_if(members, [&](const EnumMember& member) { return EqualsIgnoreCase(member.Name, text); });
  }
  return found == members.end() ? ParseInteger<int64_t>(text) : found->Value;
}

}  // namespace Tavimor::Detail
