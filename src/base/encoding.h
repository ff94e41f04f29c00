#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes as text. A byte string is a `std::string`, here and everywhere.
namespace Tavimor {

enum class LetterCase { Lower, Upper };

std::string ToHex(std::string_view bytes, LetterCase letters = LetterCase::Lower);
/// Nothing unless `text` is pairs of hexadecimal digits, in either case.
std::optional<std::string> FromHex(std::string_view text);

/// The standard alphabet, padded, on one line.
std::string ToBase64(std::string_view bytes);
/// Skips blanks, tabs and line breaks. Throws `FormatError` for any other stray character and for wrong padding.
std::string FromBase64(std::string_view text);

}  // namespace Tavimor
