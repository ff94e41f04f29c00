#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/event.h"
#include "base/json/common.h"
#include "boot/common.h"
#include "core/service/service_core.h"
#include "ops/clients/agreement_client.h"
#include "platform/device/system_language.h"

namespace Generated::TavimorSdkClient {

/// The one object through which the launcher and the game module reach every service. The launcher bootstraps it, and
/// the game adds the integrations that it needs. It lives as long as the runtime; use it on the main thread.
class TavimorService : public std::enable_shared_from_this<TavimorService> {
 public:
  static constexpr Duration kRequestTimeout = 10s;

  /// Makes the facade from the app's build configuration, and waits for the channel's agents. A later call ignores its
  /// arguments and gives the same facade at once, unless that wait failed: then it waits again.
  static Task<std::shared_ptr<TavimorService>> Bootstrap(SystemLanguage language);
  /// The same from a configuration that is packed as plain JSON.
  static Task<std::shared_ptr<TavimorService>> Bootstrap(std::string src, SystemLanguage language);

  /// Throws `InvalidOperationError` before the first bootstrap.
  static TavimorService& GetSdk();

  /// Gives the game's own JSON the conventions of the account service.
  static void AddEssentialConverters(Json::Options& settings);

  /// Changes the language of the requests and of the SDK's windows.
  TavimorService& SwitchCoreLanguage(SystemLanguage language);

  /// Replaces a default header of every client's requests.
  void AddContext(std::string_view name, std::string_view value);

  /// Sets `Agreement`.
  TavimorService& AddAgreementIntegration();

  std::string Endpoint;
  const std::shared_ptr<ViviRor::Config::GameConfig> Config;
  const std::shared_ptr<Services::Core::TavimorServiceCore> Core;
  std::shared_ptr<Tavimor::Agreement::V1::AgreementClient> Agreement;

  /// The account has signed in on another device.
  Event<> OnMultiLogin;
  /// The back-end has pushed a new item, a gift code's attachments, or a mail's.
  Event<> OnPayload;
  Event<> OnGiftCodeAttachments;
  Event<> OnMailAttachments;

 private:
  using ConfigSource = std::function<std::shared_ptr<ViviRor::Config::GameConfig>()>;

  TavimorService(std::string endpoint, std::shared_ptr<ViviRor::Config::GameConfig> config, std::string language);

  static Task<std::shared_ptr<TavimorService>> BootstrapFrom(ConfigSource config, SystemLanguage language);

  const std::shared_ptr<Http::Client> _httpClient;
  std::string _realNameGateWay;
  Task<> initialization_;
};

}  // namespace Generated::TavimorSdkClient
