#include "base/guid.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace Tavimor {
namespace {

constexpr size_t kByteCount = 16;
constexpr size_t kGroupedLength = 36;
constexpr std::array<size_t, 4> kHyphens = {8, 13, 18, 23};

bool IsGrouped(std::string_view text) {
  return text.size() == kGroupedLength && std::ranges::all_of(kHyphens, [&](size_t at) { return text[at] == '-'; });
}

}  // namespace

Guid Guid::FromBytes(std::string_view bytes) {
  Guid id;
  std::ranges::copy(bytes, id.bytes_.begin());
  return id;
}

Guid Guid::NewGuid() {
  Guid id = FromBytes(SecureRandomBytes(kByteCount));
  id.bytes_[6] = (id.bytes_[6] & 0x0F) | 0x40;  // the version
  id.bytes_[8] = (id.bytes_[8] & 0x3F) | 0x80;  // the variant
  return id;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  text = Trim(text);
  if (text.size() == kGroupedLength + 2 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, kGroupedLength);
  }
  const auto bytes = IsGrouped(text) ? FromHex(ReplaceAll(text, "-", "")) : FromHex(text);
  if (!bytes || bytes->size() != kByteCount) return std::nullopt;
  return FromBytes(*bytes);
}

Guid Guid::Parse(std::string_view text) {
  if (const auto id = TryParse(text)) return *id;
  throw FormatError("The text is not a GUID.");
}

std::string Guid::ToString() const {
  std::string text = ToCompactString();
  for (const size_t at : kHyphens) text.insert(at, 1, '-');
  return text;
}

std::string Guid::ToCompactString() const { return ToHex(Bytes()); }

}  // namespace Tavimor
