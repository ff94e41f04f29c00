/*
 * Loads the build configuration on first demand: the file is read, decrypted and parsed once, and
 * the resulting object is kept in the runtime for later calls. The privacy switch is looked up in
 * that shared object, so asking for it may trigger the load.
 */
#include "ops/game_config_parse.h"

#include "base/files.h"
#include "base/numbers.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/crypt/crypt_util.h"

namespace Tavimor::GameConfigParse {
namespace {

namespace SdkConfigManager = ViviRor::Config::SdkConfigManager;

struct Loaded {
  std::optional<Json::Value> m_gameConfigJObject;
};

std::optional<Json::Value> Load() {
  std::string text = ReadFile(GameConfigPath());
  // An empty text means either an empty file or a package file that ReadFile could not read and
  // logged, so both lead on to the old name.
  if (text.empty()) text = ReadFile(GameConfigPathOld());
  if (!text.empty()) return Json::Parse(Decrypt(text)).AsObject();
  Log::Warning("在V2和V1的配置路径下都未读取到配置,请确认项目组是否接入viviror");
  return std::nullopt;
}

}  // namespace

std::filesystem::path GameConfigPath() { return SdkConfigManager::GameConfigPath(); }

std::filesystem::path GameConfigPathOld() { return Runtime::Current().Folders().Package / "abo.bytes"; }

const Json::Value* gameConfigJObject() {
  std::optional<Json::Value>& config = Runtime::Current().Get<Loaded>().m_gameConfigJObject;
  // Only a successful load is kept. While there is none, the next call tries both paths again and
  // warns again.
  if (!config) config = Load();
  return config ? &*config : nullptr;
}

bool GetPrivacySwitch() {
  if (const Json::Value* config = gameConfigJObject()) {
    // The value is read through its text, and a text that ParseBool does not accept counts as
    // false.
    return ParseBool((*config)["distro"]["additionalRules"]["showPrivacyPolicy"].ToString()).value_or(false);
  }
  Log::Info("V2和V1的配置不存在");
  return false;
}

std::string ReadFile(const std::filesystem::path& path) {
  try {
    return ReadFileText(path);
  } catch (const IoError& error) {
    if (!IsInsideFolder(path, Runtime::Current().Folders().Package)) throw;
    Log::Error(error.what());
    return {};
  }
}

std::string Decrypt(std::optional<std::string_view> ciphertext) {
  return ViviRor::Util::CryptUtil::DecryptDES(ciphertext, SdkConfigManager::secretKey());
}

std::string DecryptXor(std::string_view cypherText, std::string_view password) {
  return ViviRor::Util::XorCrypt::Decrypt(cypherText, password);
}

}  // namespace Tavimor::GameConfigParse
