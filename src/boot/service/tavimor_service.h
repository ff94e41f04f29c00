#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/sdk/account_sdk_config.h"
#include "base/async/task.h"
#include "base/event.h"
#include "base/json/common.h"
#include "boot/common.h"
#include "core/service/service_core.h"
#include "ops/clients/agreement_client.h"
#include "platform/device/system_language.h"

// A game includes the headers of the integrations that it uses.
namespace Tavimor {
namespace Infra::Messaging {
class MessagingClient;
}
namespace Marrowglen::Game::V1 {
class GiftCodeClient;
class MailBoxClient;
class PayClient;
class PlayerDataClient;
}  // namespace Marrowglen::Game::V1
namespace Mqtt {
enum class DisconnectReason : uint8_t;
}
namespace RealName::Client {
class AntiAddictionClient;
class RealNameClient;
}  // namespace RealName::Client
namespace Services::Accounts {
class AccountSdk;
namespace Features {
class Mail;
class Payment;
}  // namespace Features
}  // namespace Services::Accounts
}  // namespace Tavimor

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

  // Each integration makes new objects, which replace those of an earlier call.

  /// Sets `Agreement`.
  TavimorService& AddAgreementIntegration();
  /// Sets the game server's four clients.
  TavimorService& AddGameIntegration();
  /// Sets `Accounts`. What `buildOptions` changes in the configuration holds for all its users.
  TavimorService& AddAccountsIntegration(const Services::Accounts::AccountSdkConfigBuilder::Edit& buildOptions = {});
  /// Sets `Payment`, which needs the accounts' integration before it.
  TavimorService& AddPaymentIntegration(bool disableLoadingScreen);
  /// Sets `Mail`.
  TavimorService& AddMailIntegration();
  /// Sets `RealName` and `AntiAddiction`, and tells `ServerTimePoller` where to ask. The game still has to initialise
  /// that clock: until then it stands still, and no limit on play is ever reached.
  TavimorService& AddRealNameIntegration();
  /// Sets `MessagingClient`, which from the next sign-in on follows the user and raises the four events below. Throws
  /// `FormatError` when the game's id is no 32-bit number.
  TavimorService& AddMessagingIntegration();

  std::string Endpoint;
  const std::shared_ptr<ViviRor::Config::GameConfig> Config;
  const std::shared_ptr<Services::Core::TavimorServiceCore> Core;
  std::shared_ptr<Tavimor::Agreement::V1::AgreementClient> Agreement;
  std::shared_ptr<Marrowglen::Game::V1::PlayerDataClient> PlayerDataClient;
  std::shared_ptr<Marrowglen::Game::V1::PayClient> PaymentClient;
  std::shared_ptr<Marrowglen::Game::V1::MailBoxClient> MailClient;
  std::shared_ptr<Marrowglen::Game::V1::GiftCodeClient> GiftCodeClient;
  std::shared_ptr<Services::Accounts::AccountSdk> Accounts;
  std::shared_ptr<Services::Accounts::Features::Payment> Payment;
  std::shared_ptr<Services::Accounts::Features::Mail> Mail;
  std::shared_ptr<Tavimor::RealName::Client::RealNameClient> RealName;
  std::shared_ptr<Tavimor::RealName::Client::AntiAddictionClient> AntiAddiction;
  std::shared_ptr<Infra::Messaging::MessagingClient> MessagingClient;

  /// The account has signed in on another device. Raised on the main thread.
  Event<> OnMultiLogin;
  /// The back-end has pushed a new item, a gift code's attachments, or a mail's: ask the game server what it is. Raised
  /// on the receiving thread, so a handler that touches the scene moves to the main thread first.
  Event<> OnPayload;
  Event<> OnGiftCodeAttachments;
  Event<> OnMailAttachments;

 private:
  using ConfigSource = std::function<std::shared_ptr<ViviRor::Config::GameConfig>()>;

  TavimorService(std::string endpoint, std::shared_ptr<ViviRor::Config::GameConfig> config, std::string language);

  static Task<std::shared_ptr<TavimorService>> BootstrapFrom(ConfigSource config, SystemLanguage language);

  void MessagingClient_OnDisConnect(Mqtt::DisconnectReason reason, bool wasConnected);
  void MessagingClient_Login(bool succeeded);
  void MessagingClient_AccountChange();
  void MessagingClient_Logout();
  /// Also drops the receivers, and keeps a connect that is under way from subscribing.
  void EndUsersConnection();
  Task<> ConnectToMessageBroker();
  void OnMailboxClaimAttachments(const std::string& message) const;
  void OnGiftCodeClaimAttachments(const std::string& message) const;
  void Payload_OnReceiveStringMessage(const std::string& message) const;

  const std::shared_ptr<Http::Client> _httpClient;
  std::string _realNameGateWay;
  Task<> initialization_;
  std::vector<Subscription> account_events_;
  /// Counts sign-ins and logouts, so that a connect can tell whether it has been overtaken.
  uint64_t account_changes_ = 0;
};

}  // namespace Generated::TavimorSdkClient
