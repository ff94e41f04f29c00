#include "sdkkit/config/engine_states.h"

#include "platform/runtime/runtime.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Config {
namespace {

struct EngineStateFile {
  const std::filesystem::path Path = Util::FileUtil::InternalPersistentPath() / "engine_state";
};

}  // namespace

EngineStates EngineStates::GetStates() {
  if (auto stored = Util::JsonUtil::LoadJsonWithCrypt<EngineStates>(SavePath(), SecretKey())) return std::move(*stored);
  EngineStates fresh;
  fresh.SaveStates();
  return fresh;
}

void EngineStates::SaveStates() const { Util::JsonUtil::SaveJsonWithCrypt(*this, SavePath(), SecretKey()); }

void EngineStates::ClearStates() {
  States.Clear();
  SaveStates();
}

const std::filesystem::path& EngineStates::SavePath() { return Runtime::Current().Get<EngineStateFile>().Path; }

const std::string& EngineStates::SecretKey() { return SdkConfigManager::secretKey(); }

}  // namespace ViviRor::Config
