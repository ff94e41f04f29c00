#include "core/md5.h"

#include <fmt/core.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"

namespace Tavimor::Services::Core::MD5 {
namespace {

std::string Digest(std::string_view bytes, int rounds) {
  std::string digest(bytes);
  for (int round = 0; round < rounds; ++round) digest = Md5(digest);
  return digest;
}

}  // namespace

std::string GetHashFromBytes(std::string_view originBytes, int hashTime) {
  return fmt::format("{:0>32}", ToHex(Digest(originBytes, hashTime)));
}

std::string GetHashFromFile(const std::filesystem::path& filePath, int hashTime) {
  return FileExists(filePath) ? GetHashFromBytes(ReadFileBytes(filePath), hashTime) : "";
}

std::string GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft) {
  const std::string text = ToBase64(Digest(bytes, hashTime));
  if (padLeft < 0 || padLeft > std::ssize(text)) throw ArgumentError("padLeft lies outside the Base64 text.");
  return text.substr(0, text.size() - padLeft);
}

}  // namespace Tavimor::Services::Core::MD5
