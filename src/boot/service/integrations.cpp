// What the game module adds to the facade.

#include "accounts/sdk/account_sdk.h"
#include "base/async/waits.h"
#include "base/format.h"
#include "base/url.h"
#include "boot/game_config.h"
#include "boot/service/tavimor_service.h"
#include "gameapi/clients.h"
#include "messaging/messaging_client.h"
#include "payments/mail/mail.h"
#include "payments/payment.h"
#include "platform/http/client.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "realname/identity/real_name_client.h"
#include "realname/limits/anti_addiction_client.h"
#include "realname/server_time_poller.h"

namespace Generated::TavimorSdkClient {

using namespace Services::Accounts;

TavimorService& TavimorService::AddGameIntegration() {
  namespace Game = Marrowglen::Game::V1;
  // The four clients share the facade's HTTP client, and with it the timeout and the default
  // headers that AddContext sets.
  PlayerDataClient = std::make_shared<Game::PlayerDataClient>(Endpoint, _httpClient);
  PaymentClient = std::make_shared<Game::PayClient>(Endpoint, _httpClient);
  MailClient = std::make_shared<Game::MailBoxClient>(Endpoint, _httpClient);
  GiftCodeClient = std::make_shared<Game::GiftCodeClient>(Endpoint, _httpClient);
  return *this;
}

TavimorService& TavimorService::AddAccountsIntegration(const AccountSdkConfigBuilder::Edit& buildOptions) {
  Accounts =
      AccountSdk::Bootstrap({Core, buildOptions ? AccountSdkConfigBuilder::Build(Config, buildOptions) : Config});
  return *this;
}

TavimorService& TavimorService::AddPaymentIntegration(bool disableLoadingScreen) {
  Payment = std::make_shared<Features::Payment>(_httpClient, disableLoadingScreen);
  return *this;
}

TavimorService& TavimorService::AddMailIntegration() {
  Mail = std::make_shared<Features::Mail>(_httpClient);
  return *this;
}

TavimorService& TavimorService::AddRealNameIntegration() {
  const BuildSettings& settings = Runtime::Current().Settings();
  // An address that cannot be parsed counts as an empty host.
  const std::string host = Url::Parse(_httpClient->BaseAddress()).value_or(Url()).Host;
  // The constructor has already set the gateway from RealNameGateway, so this only replaces it for
  // an internal host. It must come before the client below, which is given the gateway when it is
  // made.
  if (IsInDomain(host, settings.InternalDomain)) _realNameGateWay = settings.InternalRealNameGateway;
  Log::Info("[MT] Detected the current game gateway as: {}, automatically adjusting the real-name gateway to: {}.",
            host, _realNameGateWay);

  RealName = std::make_shared<RealName::Client::RealNameClient>(_httpClient, _realNameGateWay);
  AntiAddiction = std::make_shared<RealName::Client::AntiAddictionClient>(RealName);
  // The function holds its own share of Core and not the facade, so it does not depend on `this`.
  RealName::Utils::ServerTimePoller::SetAutoSyncServerTimeFunc(
      [core = Core] { return core->GetUtcDateTimeFromRemoteServer(); });
  return *this;
}

// Push messages. The handlers may hold `this`, for the runtime ends every thread before it lets go of the facade.

TavimorService& TavimorService::AddMessagingIntegration() {
  // Checked before anything is replaced: an id that is no number leaves the earlier client and its
  // subscriptions as they were.
  const std::optional<int32_t> gameId = ParseInteger(Config->Id);
  if (!gameId) throw FormatError(fmt::format("The game id \"{}\" is no 32-bit number.", Config->Id));
  const BuildSettings& settings = Runtime::Current().Settings();
  const bool live = Boot::GameBuildConfig::Instance().EndPointType == Boot::GameBuildConfig::kLiveServers;
  MessagingClient =
      Infra::Messaging::MessagingClient::Create(*gameId, live ? settings.BrokerHost : settings.IntranetBrokerHost);

  MessagingClient->OnConnectionSuccess.Add([] { Log::Info("MessagingClient_OnConnect"); });
  MessagingClient->OnDisConnect.Add(std::bind_front(&TavimorService::MessagingClient_OnDisConnect, this));
  SdkEvents& events = SdkEvents::Instance();
  // Lets go of an earlier call's subscriptions, so that one sign-in does not start two connects.
  account_events_.clear();
  // A failed login changes nothing here: the present connection stays. An account change, in
  // contrast, always ends it.
  account_events_.push_back(
      events.LoginResultAction.Subscribe([this](const auto& result) { MessagingClient_Login(result.IsOk()); }));
  account_events_.push_back(events.LogoutAction.Subscribe([this](bool) { MessagingClient_Logout(); }));
  // An account can end without a logout event, and its user's messages must not reach whoever plays next.
  account_events_.push_back(events.AccountEnded.Subscribe([this] { EndUsersConnection(); }));
  account_events_.push_back(events.OnAccountChange.Subscribe([this](const auto&) { MessagingClient_AccountChange(); }));
  return *this;
}

// Only an administrative disconnect of a connection that was up counts as a sign-in elsewhere;
// other reasons are just logged. The event is posted because its listeners are promised the main
// thread.
void TavimorService::MessagingClient_OnDisConnect(Mqtt::DisconnectReason reason, bool wasConnected) {
  Log::Info("{}{}", EnumName(reason), wasConnected);
  if (reason == Mqtt::DisconnectReason::AdministrativeAction && wasConnected) {
    Runtime::Current().PostToMainThread([this] { OnMultiLogin.Raise(); });
  }
}

void TavimorService::MessagingClient_Login(bool succeeded) {
  // Nobody awaits the task, so the event's other work does not wait for the broker.
  if (succeeded) ConnectToMessageBroker();
}

/// Also after one that failed: nobody is signed in then, and the earlier user's connection must end.
void TavimorService::MessagingClient_AccountChange() { ConnectToMessageBroker(); }

void TavimorService::MessagingClient_Logout() {
  Log::Error("MessagingClient_Logout");
  EndUsersConnection();
}

// Raising the count is what stops a connect that is still waiting. If that one took number 4, it
// finds 5 when it resumes and returns before it subscribes to anything.
void TavimorService::EndUsersConnection() {
  ++account_changes_;
  MessagingClient->Disconnect();
}

Task<> TavimorService::ConnectToMessageBroker() {
  // Each connect takes a number of its own. When two overlap, say 7 and then 8, the first finds 8
  // after its wait and leaves the subscribing to the second.
  const uint64_t change = ++account_changes_;
  // Keeps this client alive through the wait, even if AddMessagingIntegration puts another in the
  // member meanwhile.
  const auto client = MessagingClient;
  // Always, for a connection that the broker has ended still has the receivers of its user.
  client->Disconnect();

  // Tested after the disconnect, so the earlier user's connection is gone even when this throws.
  if (!Accounts || !Accounts->StateManager->HasLoggedIn()) {
    throw InvalidOperationError("Nobody is signed in, so push messages stay off.");
  }
  // A copy, because the account's state can change during the wait, and the topics must carry the
  // same user id as the connection.
  const SdkState state = *Accounts->StateManager->State;
  // Back on the main thread before the count is compared, for it is a plain integer without a
  // lock.
  co_await ObserveOnMainThread(client->ConnectAsUser(state.User.Id, state.Session.Token));
  if (change != account_changes_) co_return;

  // Puts the user's id into the topic: for user 42, the gift code topic ends in "gift-code/42".
  // The outer lambda may capture by reference because it is only called here; the receiver
  // outlives this coroutine, so it captures `this` and the handler by value.
  const auto listen = [&](std::string_view topic, auto handler) {
    client->OpenSubscribingConnection(
        Format(topic, state.User.Id),
        [this, handler](const std::string& message, const auto&) { (this->*handler)(message); });
  };
  listen("marrowglen/mailbox-attachments/{0}", &TavimorService::OnMailboxClaimAttachments);
  listen("marrowglen/gift-code/{0}", &TavimorService::OnGiftCodeClaimAttachments);
  listen("marrowglen/new-item/{0}", &TavimorService::Payload_OnReceiveStringMessage);
}

// The text of the message goes to the log only. The event carries none of it, and the same holds
// for the two handlers below.
void TavimorService::OnMailboxClaimAttachments(const std::string& message) const {
  Log::Info("receive mail attachments {}", message);
  OnMailAttachments.Raise();
}

void TavimorService::OnGiftCodeClaimAttachments(const std::string& message) const {
  Log::Info("receive GiftCode attachments {}", message);
  OnGiftCodeAttachments.Raise();
}

void TavimorService::Payload_OnReceiveStringMessage(const std::string& message) const {
  OnPayload.Raise();
  Log::Info("receive Payload {}", message);
}

}  // namespace Generated::TavimorSdkClient
