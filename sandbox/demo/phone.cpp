/*
 * Prepares a folder on which the host can be started repeatedly, and starts it there as a child
 * process. The constructor works in order: folders and package first, then the settings once the
 * back-end is connected to them, then the game configuration, encrypted with a key from those
 * settings. Later, the phone reaches a running host through the file `sms.txt` in the data folder.
 */
#include "demo/phone.h"

#include "base/files.h"
#include "base/json/json.h"
#include "game/install.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace Tavimor::Sandbox {

namespace fs = std::filesystem;
using namespace ViviRor::Config;

GameConfig SampleGameConfig() {
  GameConfig config{.Id = "1001",
                    .Name = "Marrowglen",
                    .Version = "1.0.0",
                    .Distro = {.Id = "sandbox", .Name = "Official", .AdditionalRules = AdditionalRules()}};
  config.Distro.AdditionalRules->ShowPrivacyPolicy = true;
  config.Distro.BuildConfig.specialAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::XiaoMiSpecial};

  // Phone is the one account type allowed here, and the relation tables below have an entry for it
  // alone, so a change to one concerns the others.
  const auto password = std::make_shared<PasswordAuthGrantType>();
  password->AllowLogin = PasswordAuthAccountType::Phone;
  password->AllowRegister = AllowRegister{.AccountType = PasswordAuthAccountType::Phone};
  config.Distro.GrantTypes = GrantTypeList{password};
  config.Distro.Profiles.emplace();
  config.Distro.RealNameChannelConfig = {
      .isEnabled = true,
      .relationConfig = {
          {UniversalSdkType::Phone, RealNameSourcePolicy::TavimorServer, RealNameCheckPolicy::TavimorServerChina}}};
  config.Distro.AntiAddictionChannelConfig = {
      .isEnabled = true, .relationConfig = {{UniversalSdkType::Phone, AntiAddictionCheckPolicy::TavimorChinaMainland}}};

  config.Distro.PayTypes = {std::make_shared<NativePaymentType>("GooglePlay")};
  auto& store = config.Distro.BuildConfig.payAgentConfigs.emplace_back();
  store.engineAgent = EnginePayAgent::GooglePlayPayAgent;
  store.universalType = config.GetDefaultPayTypeKey();
  store.androidAgentInfo = {AndroidAgentType::GooglePlayPay};
  return config;
}

Phone::Phone(fs::path folder, const Backend& backend, const GameConfig& config) : folder_(std::move(folder)) {
  CreateFolders(Package());
  CreateFolders(Data());
  CopySampleGame(Package());
  // The callback holds `this`, so the phone must stay at its address while the subscription lives.
  // Codes for other accounts are ignored.
  codes_ = backend.Accounts.CodeSent().Subscribe([this](const std::string& account, const std::string& code) {
    if (account == kNumber) ReceiveSms(code);
  });

  BuildSettings settings = DefaultSettings();
  backend.Connect(settings);
  WriteSettings(settings, SettingsFile());

  // As the packaging tool does it, with the keys of the settings.
  const Runtime tool(settings, {.Folders = {.Package = Package()}});
  // The path is asked for without a folder, so the runtime above must exist by now; it ends with
  // the constructor.
  ReplaceFile(SdkConfigManager::GameConfigPath(),
              ViviRor::Util::JsonUtil::ToJsonWithCrypt(config, settings.ConfigurationKey));
}

// There is one file and no queue: a message that the host has not read yet is replaced by the
// next.
void Phone::ReceiveSms(std::string_view text) const { ReplaceFile(Data() / "sms.txt", text); }

std::unique_ptr<ChildProcess> Phone::Start(const std::optional<fs::path>& script, const fs::path& output,
                                           std::vector<std::string> environment) const {
  // The host reads its arguments in pairs of flag and value, so `--script` is added together with
  // its path or not at all.
  std::vector<std::string> command{TAVIMOR_HOST, "--package",  Package(),     "--data",
                                   Data(),       "--settings", SettingsFile()};
  if (script) command.insert(command.end(), {"--script", *script});
  return std::make_unique<ChildProcess>(std::move(command), output, std::move(environment));
}

}  // namespace Tavimor::Sandbox
