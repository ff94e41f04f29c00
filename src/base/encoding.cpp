#include "base/encoding.h"

#include <charconv>
#include <cstdint>

#include "base/error.h"

namespace Tavimor {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string ToHex(std::string_view bytes, LetterCase letters) {
  const char* digits = letters == LetterCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) text += {digits[byte >> 4], digits[byte & 0xF]};
  return text;
}

std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (; !text.empty(); text.remove_prefix(2)) {
    uint8_t byte = 0;
    if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) return std::nullopt;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string ToBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t bits = 0;
  int pending = 0;
  for (const unsigned char byte : bytes) {
    bits = bits << 8 | byte;
    for (pending += 8; pending >= 6; pending -= 6) text += kBase64Digits[bits >> (pending - 6) & 0x3F];
  }
  if (pending > 0) text += kBase64Digits[bits << (6 - pending) & 0x3F];
  text.resize((text.size() + 3) / 4 * 4, '=');
  return text;
}

// OpenSSL's decoders let misplaced padding pass, and callers tell a damaged text by this error.
std::string FromBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int pending = 0;
  size_t length = 0;
  size_t padding = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    ++length;
    if (c == '=') {
      ++padding;
      continue;
    }
    const size_t digit = kBase64Digits.find(c);
    if (digit == kBase64Digits.npos || padding > 0) throw FormatError("The text is not Base64: a stray character");
    bits = bits << 6 | static_cast<uint32_t>(digit);
    pending += 6;
    if (pending < 8) continue;
    pending -= 8;
    bytes += static_cast<char>(bits >> pending);
  }
  if (length % 4 != 0 || padding > 2) throw FormatError("The text is not Base64: wrong length or padding");
  return bytes;
}

}  // namespace Tavimor
