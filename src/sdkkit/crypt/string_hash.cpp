#include "sdkkit/crypt/string_hash.h"

#include <array>

#include "base/text.h"

namespace ViviRor::Utils::StringHash {
namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;

constexpr auto kTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < table.size(); ++i) {
    uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit) entry = (entry << 1) ^ ((entry >> 31) * kPolynomial);
    table[i] = entry;
  }
  return table;
}();

uint32_t HashLowBytes(const auto& units) {
  uint32_t hash = 0;
  for (const uint32_t unit : units) hash = kTable[(unit ^ hash) & 0xFF] ^ (hash >> 8);
  return hash;
}

}  // namespace

uint32_t Hash(std::span<const uint8_t> bytes) { return HashLowBytes(bytes); }

uint32_t Hash(std::string_view text) { return HashLowBytes(ToUtf16(text)); }

}  // namespace ViviRor::Utils::StringHash
