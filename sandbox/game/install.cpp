/*
 * Copies the packaged game into a folder, and publishes the update's files under the same version
 * that the returned configuration names.
 */
#include "game/install.h"

#include "base/files.h"

namespace Tavimor::Sandbox {

namespace fs = std::filesystem;

void CopySampleGame(const fs::path& package) {
  // Files already there are overwritten, but those that the package lacks stay.
  fs::copy(SAMPLE_GAME_FOLDER "/package", package, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

Boot::HotfixConfig PublishSampleUpdate(const Cdn& cdn) {
  const auto publish = [&](const std::string& name) {
    return cdn.Publish(SAMPLE_GAME_UPDATE, name, ReadFileBytes(SAMPLE_GAME_FOLDER "/cdn/" + name));
  };
  return {.AssetsUpdateInfo = {publish("content.zip")},
          .DllUpdateInfo = publish("ZellHotUpdate.dll.bytes"),
          .lastVersion = SAMPLE_GAME_UPDATE};
}

}  // namespace Tavimor::Sandbox
