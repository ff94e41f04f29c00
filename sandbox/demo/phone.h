#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "backend/backend.h"
#include "backend/child_process.h"
#include "sdkkit/config/game_config.h"

namespace Tavimor::Sandbox {

/// The build configuration of the sample game.
ViviRor::Config::GameConfig SampleGameConfig();

/// A player's phone with the sample game installed: a folder, on which `tavimor-host` is started again and again. It
/// belongs to the thread that made it, in a process without a runtime.
class Phone {
 public:
  static constexpr const char* kNumber = "13800138000";

  Phone(std::filesystem::path folder, const Backend& backend,
        const ViviRor::Config::GameConfig& config = SampleGameConfig());

  /// The host takes the device's language from the terminal's; this one keeps the device in English.
  static constexpr const char* kEnglish = "LC_ALL=C.UTF-8";

  /// Without a script the host takes the terminal's commands. `output` and `environment` are as for `ChildProcess`.
  std::unique_ptr<ChildProcess> Start(const std::optional<std::filesystem::path>& script,
                                      const std::filesystem::path& output = {},
                                      std::vector<std::string> environment = {kEnglish}) const;

  /// For the host's command `sms`. The codes that the back-end sends to `kNumber` arrive by themselves.
  void ReceiveSms(std::string_view text) const;

  std::filesystem::path Package() const { return folder_ / "package"; }
  std::filesystem::path SettingsFile() const { return folder_ / "settings.json"; }
  /// The app's persistent data folder.
  std::filesystem::path Files() const { return Data() / "files"; }
  std::filesystem::path LogFile() const { return Data() / "log.txt"; }

 private:
  std::filesystem::path Data() const { return folder_ / "data"; }

  std::filesystem::path folder_;
  Subscription codes_;
};

}  // namespace Tavimor::Sandbox
