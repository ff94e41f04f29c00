#include "core/service/config_manager.h"

#include "base/files.h"
#include "base/json/json.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Core {
namespace {

std::string ReadTextAsset(std::string_view name) {
  const std::filesystem::path& package = Runtime::Current().Folders().Package;
  for (const char* extension : {"", ".json", ".txt", ".bytes"}) {
    const std::filesystem::path file = package / (std::string(name) + extension);
    if (IsInsideFolder(file, package) && FileExists(file)) return ReadFileText(file);
  }
  throw FileNotFoundError(fmt::format("The package has no text asset \"{}\".", name));
}

}  // namespace

std::shared_ptr<ViviRor::Config::GameConfig> ConfigManager::From(std::string_view src) {
  try {
    auto config = Json::Read<std::shared_ptr<ViviRor::Config::GameConfig>>(ReadTextAsset(src));
    Log::Info("[game-config][dynamic-object] {}", src);
    return config;
  } catch (const std::exception&) {
    Log::Error("game config parse failed");
    Log::Exception(std::current_exception());
    return nullptr;
  }
}

}  // namespace Tavimor::Services::Core
