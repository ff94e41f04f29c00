#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "sdkkit/crypt/encrypt_handler.h"
#include "sdkkit/files/file_util.h"

/// The kit's JSON texts and files, plain or encrypted. Usable from any thread. A type without a JSON form does not
/// compile, so no file is ever overwritten for one.
namespace ViviRor::Util::JsonUtil {
namespace Detail {

using Parser = std::function<void(std::string_view json)>;

void Load(const std::filesystem::path& filePath, const Parser& parse);
void LoadWithCrypt(const std::filesystem::path& filePath, std::string_view secret, const Parser& parse);

}  // namespace Detail

/// Always indented.
template <typename T>
std::string ToJson(const T& data) {
  return Json::Write(data, Json::kIndented);
}

/// The content of an encrypted file.
template <typename T>
std::string ToJsonWithCrypt(const T& data, std::string_view secret) {
  return EncryptHandler::Encrypt(ToJson(data), secret);
}

/// Nothing for a blank text and for null. Throws `Json::JsonError`.
template <typename T>
std::optional<T> ParseJson(std::string_view json) {
  return Json::Read<std::optional<T>>(json);
}

template <typename T>
void SaveJson(const T& obj, const std::filesystem::path& filePath) {
  FileUtil::WriteFile(filePath, ToJson(obj));
}

/// An empty file is logged and gives nothing. Throws `IoError` and `Json::JsonError`.
template <typename T>
std::optional<T> LoadJson(const std::filesystem::path& filePath) {
  std::optional<T> loaded;
  Detail::Load(filePath, [&](std::string_view json) { loaded = ParseJson<T>(json); });
  return loaded;
}

template <typename T>
void SaveJsonWithCrypt(const T& obj, const std::filesystem::path& filePath, std::string_view secret) {
  FileUtil::WriteFile(filePath, ToJsonWithCrypt(obj, secret));
}

/// Never throws. Every failure gives nothing and is logged, unless it is only that the file is missing.
template <typename T>
std::optional<T> LoadJsonWithCrypt(const std::filesystem::path& filePath, std::string_view secret) {
  std::optional<T> loaded;
  Detail::LoadWithCrypt(filePath, secret, [&](std::string_view json) { loaded = ParseJson<T>(json); });
  return loaded;
}

}  // namespace ViviRor::Util::JsonUtil
