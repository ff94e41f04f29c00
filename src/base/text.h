#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8. No function here fails on a malformed sequence: it counts as one U+FFFD.
namespace Tavimor {

// Encodings

std::u16string ToUtf16(std::string_view text);
/// Writes to `units`, which has room for `text.size()` of them, and returns how many it wrote.
size_t ToUtf16(std::string_view text, char16_t* units);
/// A surrogate without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(char32_t character);
std::u32string ToCodePoints(std::string_view text);

/// `bytes` with U+FFFD in the place of each malformed sequence.
std::string ReplaceInvalidUtf8(std::string_view bytes);
/// The text of a file or a message: UTF-8, or the UTF-16 that a byte-order mark names. The mark is dropped.
std::string DecodeText(std::string_view bytes);

size_t Utf16Length(std::string_view text);
/// The longest start of `text` that has at most `units` UTF-16 units and splits no character.
std::string_view Utf16Prefix(std::string_view text, size_t units);

// White space, as Unicode defines it

bool IsWhiteSpace(char32_t character);
/// Whether `text` is empty or all white space.
bool IsBlank(std::string_view text);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

// Letter case, the same in every language

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
/// For keys, header names and other identifiers: only the case of ASCII letters is ignored.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view start);

// Pieces

inline bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

/// The pieces between separators, empty ones included: there is always at least one.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

/// Cuts `text` at the one-byte separator at `position` and returns what followed it. Nothing for `npos`.
std::optional<std::string_view> TakeSuffix(std::string_view& text, size_t position);

template <typename Texts = std::vector<std::string_view>>
std::string Join(const Texts& pieces, std::string_view separator) {
  std::string text;
  std::string_view gap;
  for (const auto& piece : pieces) {
    text.append(gap).append(piece);
    gap = separator;
  }
  return text;
}

/// Replaces every `from`, left to right, and never inside a replacement. An empty `from` matches nowhere.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace Tavimor
