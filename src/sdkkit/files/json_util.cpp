#include "sdkkit/files/json_util.h"

#include "base/files.h"
#include "platform/runtime/log.h"

namespace ViviRor::Util::JsonUtil::Detail {
namespace {

void ParseUnlessEmpty(const std::filesystem::path& filePath, std::string_view json, const Parser& parse) {
  if (json.empty()) return Log::Error("File content is empty:{0}", filePath.string());
  parse(json);
}

}  // namespace

void Load(const std::filesystem::path& filePath, const Parser& parse) {
  ParseUnlessEmpty(filePath, FileUtil::ReadFile(filePath), parse);
}

void LoadWithCrypt(const std::filesystem::path& filePath, std::string_view secret, const Parser& parse) {
  try {
    ParseUnlessEmpty(filePath, EncryptHandler::Decrypt(FileUtil::ReadFile(filePath), secret), parse);
  } catch (const FileNotFoundError&) {
    return;  // usual before the first save
  } catch (const std::exception& error) {
    Log::Error(Describe(error));
  }
}

}  // namespace ViviRor::Util::JsonUtil::Detail
