#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/clients/clients.h"
#include "accounts/sdk/state/sdk_events.h"
#include "base/async/observable.h"
#include "base/duration.h"
#include "platform/scene/ref.h"
#include "sdkkit/config/game_config.h"

namespace Tavimor::Services::Core {
class TavimorSdkHttpClient;
class TavimorServiceCore;
}  // namespace Tavimor::Services::Core

namespace ViviRor::Agent {
class AgentHub;
class BaseAccountAgent;
class SdkAgent;
}  // namespace ViviRor::Agent

namespace Tavimor::Services::Accounts::Sdk {

/// The two account clients, on the core's shared HTTP client.
struct APIsClient {
  explicit APIsClient(std::shared_ptr<Services::Core::TavimorServiceCore> core);

  Services::Core::TavimorSdkHttpClient& Client() const;

  std::shared_ptr<Services::Core::TavimorServiceCore> Core;
  std::shared_ptr<UserAuthService::UserAuthClient> UserAuth;
  std::shared_ptr<UserAuthService::UserProfileClient> UserProfile;
};

/// The one holder of the account state: it records sign-ins, stores the session for the next start, and knows which
/// accounts the distro accepts. The SDK's bootstrap makes it. Main thread only.
class AccountStateManager : public std::enable_shared_from_this<AccountStateManager> {
 public:
  /// Before the bootstrap, the first throws `InvalidOperationError` and the second gives null.
  static AccountStateManager& Instance();
  static AccountStateManager* TryInstance();

  /// Restores a stored session's token. That authorises requests, but nobody is signed in until a renewal.
  AccountStateManager(std::shared_ptr<Services::Core::TavimorServiceCore> core,
                      std::shared_ptr<ViviRor::Config::GameConfig> config);

  /// Whether a user is signed in: from the sign-in or renewal that gave the state its user and session until an ending
  /// takes them. The status does not tell, for a registration sets it while the user who holds the session stays.
  bool HasLoggedIn() const;
  ViviRor::Agent::AgentHub& Hub() const;

  /// Records and stores a sign-in, and raises no event. An incomplete reply throws, and changes nothing.
  void Login(UniversalSdkType loginBy, const UserAuthService::LoginReply& reply);
  void Login(const UserAuthService::LoginReply& reply, const GrantInfo& grantInfo);
  /// Both forget the user and the session without telling the service, and no longer hear the channel's logout: an
  /// ending is raised once, whatever the channel answers afterwards, and only where a user or a session was held. Only
  /// the first raises `LogoutAction`.
  void Logout();
  void ExternalLogout();
  /// What the channel's answer to a logout that was asked of it does to the session that it was asked for.
  enum class ChannelLogout {
    /// What the channel's own logout does, if a sign-in or renewal waits for that.
    AsItsOwn,
    /// Ends the session without a logout event.
    Ends,
    /// As `Ends`, and then hides the loading window and toasts.
    EndsAndAnnounces,
  };
  /// Asks the channel's `agent` to log out, for the session held now, and leaves one logout report of the agent to this
  /// request: it does `how` to that session, if the session is held still, and nothing else. Neither another request
  /// nor the handler of the channel's own logout hears that report. For `kLogoutAnswerTime` a further request to the
  /// same agent for the same session asks nothing again and waits for the same report; one for another session, or for
  /// none, asks again, so that an answer the channel never gave holds back no later logout. Past that time the same
  /// session is asked again, and the latest request decides what the answer does; an answer to an earlier ask is still
  /// heard as one, so that the session ends once. A request for a session that is no longer held is forgotten once
  /// its time is up, and a later report is the channel's own logout again.
  void AskChannelLogout(const Ref<ViviRor::Agent::BaseAccountAgent>& agent, ChannelLogout how);
  /// How long the channel has to answer a logout that was asked of it.
  static constexpr Duration kLogoutAnswerTime = 10s;

  /// One attempt to renew the stored session, begun at once. A failure signs nobody out.
  Observable<bool> Renew();
  Observable<bool> Renew(UniversalSdkType loginType);

  bool AcceptLoginType(UniversalSdkType accountType) const;
  bool AcceptRegisterType(UniversalSdkType accountType) const;
  /// Whether the distro has no password accounts.
  bool OnlyLoginByOAuth() const;
  /// `Email`, `Phone`, or `Unknown` for any other text.
  static UniversalSdkType MatchAccountTypeByAccount(std::string_view account);

  // The steps of a renewal, which `AccountSdk::Renew` shares.

  /// The stored session, if it has a token.
  std::optional<Session> StoredSession() const;
  /// A session by e-mail and one by phone stand for each other.
  bool CanRenew(UniversalSdkType loginType) const;
  /// Ends on the main thread, after 10 s at the latest; with `CancelledError` if the session has changed meanwhile.
  Task<UserAuthService::LoginReply> FetchProfile() const;
  void CompleteRenewal(UniversalSdkType loginType, const UserAuthService::LoginReply& reply);
  void ReportFailedRenewal(std::exception_ptr error, int32_t code = 0, std::string message = {}) const;
  /// If `failure` is a ban, marks the user so, unless the ban is another's than the signed-in user's.
  void RecordBan(const LoginFailure& failure);

  const std::shared_ptr<Services::Core::TavimorServiceCore> Core;
  const std::shared_ptr<ViviRor::Config::GameConfig> Config;
  const std::shared_ptr<SdkState> State = std::make_shared<SdkState>();
  SdkEvents& Events = SdkEvents::Instance();
  APIsClient Client;

 private:
  Task<bool> TryRenew(UniversalSdkType loginType);
  void AdoptPasswordRules();
  bool HasGrantType(UniversalSdkType type) const;
  void ListenForNativeLogout();
  void HearLogoutReports();
  void OnLogoutReport(const Ref<ViviRor::Agent::SdkAgent>& agent);
  void onAgentLogout();

  /// The logouts that were asked of an agent for the session held at the ask (if any), which it has not all answered.
  struct LogoutRequest {
    Ref<ViviRor::Agent::SdkAgent> Agent;
    std::string Session;
    ChannelLogout How = ChannelLogout::AsItsOwn;
    /// How many asks wait for their answer.
    int Unanswered = 1;
    /// The real time by which the last ask's answer is due.
    Duration Due{};
  };
  /// Forgets the requests whose time is up, but for the session held now: its answer can only end it, as was asked.
  void ForgetLapsedLogoutRequests();
  /// In the order first asked.
  std::vector<LogoutRequest> logout_requests_;
  /// Whether a sign-in or renewal waits for the channel's own logout: from then until an ending.
  bool hears_native_logout_ = false;
  Subscription logout_reports_;
  /// The user and the session token of the last sign-in or renewal, until an ending.
  struct SignedIn {
    int64_t User = 0;
    std::string Token;
  };
  std::optional<SignedIn> signed_in_;
};

}  // namespace Tavimor::Services::Accounts::Sdk
