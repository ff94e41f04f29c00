/*
 * Turns the package's optional JSON file into a settings object; a missing file gives nothing,
 * while a read error reaches the caller.
 */
#include "ops/privacy/privacy_config.h"

#include "base/files.h"
#include "base/json/json.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Privacy {

std::optional<PrivacyConfig> PrivacyConfig::GetConfig() {
  const std::filesystem::path file = Runtime::Current().Folders().Package / "PrivacyConfig.json";
  return FileExists(file) ? Json::Read<std::optional<PrivacyConfig>>(ReadFileText(file)) : std::nullopt;
}

}  // namespace Tavimor::Privacy
