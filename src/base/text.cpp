#include "base/text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <iterator>

#include <utf8.h>

#include "base/error.h"

namespace Tavimor {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kFirstLeadSurrogate = 0xD800;
constexpr char16_t kFirstTrailSurrogate = 0xDC00;

bool IsLeadSurrogate(char32_t unit) { return unit >= kFirstLeadSurrogate && unit < kFirstTrailSurrogate; }
bool IsTrailSurrogate(char32_t unit) { return unit >= kFirstTrailSurrogate && unit <= 0xDFFF; }
size_t Utf16Units(char32_t character) { return character < kFirstSupplementary ? 1 : 2; }
void Append(std::string& text, char32_t character) { utf8::unchecked::append(character, std::back_inserter(text)); }

// Removes the first character of a non-empty text. Of a malformed sequence it removes the longest start that could have
// become a character, as Unicode recommends, so that a damaged byte never swallows its sound neighbour.
char32_t TakeCharacter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;

  const int trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // The range of the second byte rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  char32_t character = lead & (0x3F >> trailing);
  for (int i = 0; i < trailing; ++i, low = 0x80, high = 0xBF) {
    const unsigned byte = text.empty() ? 0 : static_cast<unsigned char>(text.front());
    if (byte < low || byte > high) return kReplacement;
    character = character << 6 | (byte & 0x3F);
    text.remove_prefix(1);
  }
  return character;
}

template <typename Function>
std::string MapCharacters(std::string_view text, Function map) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) Append(result, map(TakeCharacter(text)));
  return result;
}

std::string DecodeUtf16(std::string_view bytes, bool big_endian) {
  std::u16string units;
  for (; bytes.size() >= 2; bytes.remove_prefix(2)) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[!big_endian]) << 8 |
                                   static_cast<unsigned char>(bytes[big_endian]));
  }
  if (!bytes.empty()) units += kReplacement;
  return ToUtf8(units);
}

// Knows the case of every script, whatever locale the app has chosen for the process.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (!locale) throw NotSupportedError("The system lacks the C.UTF-8 locale");
  return locale;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::u16string ToUtf16(std::string_view text) {
  std::u16string units(text.size(), u'\0');
  units.resize(ToUtf16(text, units.data()));
  return units;
}

size_t ToUtf16(std::string_view text, char16_t* units) {
  // Most texts are plain ASCII, and this loop has no branch to keep the compiler from widening many bytes at once.
  unsigned char all_bits = 0;
  for (size_t i = 0; i < text.size(); ++i) all_bits |= units[i] = static_cast<unsigned char>(text[i]);
  if (all_bits < 0x80) return text.size();

  size_t count = 0;
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    if (character < kFirstSupplementary) {
      units[count++] = static_cast<char16_t>(character);
    } else {
      units[count++] = static_cast<char16_t>(kFirstLeadSurrogate + ((character - kFirstSupplementary) >> 10));
      units[count++] = static_cast<char16_t>(kFirstTrailSurrogate + (character & 0x3FF));
    }
  }
  return count;
}

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (IsLeadSurrogate(character) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
      character = kFirstSupplementary + ((character - kFirstLeadSurrogate) << 10) + (text[++i] - kFirstTrailSurrogate);
    }
    result += ToUtf8(character);
  }
  return result;
}

std::string ToUtf8(char32_t character) {
  const bool valid = character <= U'\U0010FFFF' && !IsLeadSurrogate(character) && !IsTrailSurrogate(character);
  std::string text;
  Append(text, valid ? character : kReplacement);
  return text;
}

std::u32string ToCodePoints(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  return characters;
}

std::string ReplaceInvalidUtf8(std::string_view bytes) {
  if (utf8::is_valid(bytes.begin(), bytes.end())) return std::string(bytes);
  return MapCharacters(bytes, [](char32_t character) { return character; });
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  return ReplaceInvalidUtf8(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  while (!text.empty()) units += Utf16Units(TakeCharacter(text));
  return units;
}

std::string_view Utf16Prefix(std::string_view text, size_t units) {
  for (std::string_view rest = text; !rest.empty();) {
    const size_t taken = text.size() - rest.size();
    const size_t needed = Utf16Units(TakeCharacter(rest));
    if (needed > units) return text.substr(0, taken);
    units -= needed;
  }
  return text;
}

bool IsWhiteSpace(char32_t character) {
  constexpr std::u32string_view kScattered = U" \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
  return (character >= U'\t' && character <= U'\r') || (character >= U'\u2000' && character <= U'\u200A') ||
         kScattered.find(character) != kScattered.npos;
}

bool IsBlank(std::string_view text) { return TrimStart(text).empty(); }

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::string_view TrimStart(std::string_view text) {
  for (std::string_view rest = text; !rest.empty() && IsWhiteSpace(TakeCharacter(rest));) text = rest;
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  size_t end = 0;
  for (std::string_view rest = text; !rest.empty();) {
    if (!IsWhiteSpace(TakeCharacter(rest))) end = text.size() - rest.size();
  }
  return text.substr(0, end);
}

std::string ToLower(std::string_view text) {
  return MapCharacters(text, [locale = UnicodeLocale()](char32_t character) { return towlower_l(character, locale); });
}

std::string ToUpper(std::string_view text) {
  return MapCharacters(text, [locale = UnicodeLocale()](char32_t character) { return towupper_l(character, locale); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view start) {
  return EqualsIgnoreCase(text.substr(0, start.size()), start);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  for (size_t end = 0; !separator.empty() && (end = text.find(separator)) != text.npos;) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

std::optional<std::string_view> TakeSuffix(std::string_view& text, size_t position) {
  if (position == text.npos) return std::nullopt;
  const std::string_view suffix = text.substr(position + 1);
  text = text.substr(0, position);
  return suffix;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return Join(Split(text, from), to);
}

}  // namespace Tavimor
