#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// MD5 applied `hashTime` times, each round over the digest of the last, as text. For identifiers, not for secrets.
namespace Tavimor::Services::Core::MD5 {

/// Lower-case hexadecimal, padded on the left with zeros to at least 32 digits.
std::string GetHashFromBytes(std::string_view originBytes, int hashTime);
inline std::string GetHashFromString(std::string_view data, int hashTime) { return GetHashFromBytes(data, hashTime); }
/// Empty when there is no such file.
std::string GetHashFromFile(const std::filesystem::path& filePath, int hashTime);

/// Base64 without its last `padLeft` characters. Throws `ArgumentError` unless it has that many.
std::string GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft);
inline std::string GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return GetBase64HashFromBytes(data, hashTime, padLeft);
}

}  // namespace Tavimor::Services::Core::MD5
