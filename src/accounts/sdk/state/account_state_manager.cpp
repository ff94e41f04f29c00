#include "accounts/sdk/state/account_state_manager.h"

#include <algorithm>

#include "accounts/sdk/login/login_errors.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/validation.h"
#include "base/async/waits.h"
#include "core/service/agent_adaptor.h"
#include "core/service/service_core.h"
#include "platform/http/client.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Sdk {
namespace {

using Core::TavimorServiceCore;
using Core::Errors::ApiException;
using UserAuthService::LoginReply;
using ViviRor::Config::PasswordAuthAccountType;
using ViviRor::Config::GrantTypesExtension::GetPasswordAuth;

constexpr Duration kProfileTimeLimit = 10s;

bool IsPhoneOrEmail(UniversalSdkType type) {
  return type == UniversalSdkType::Phone || type == UniversalSdkType::Email;
}

bool Covers(PasswordAuthAccountType allowed, UniversalSdkType phoneOrEmail) {
  using enum PasswordAuthAccountType;
  return allowed == PhoneAndEmail || allowed == (phoneOrEmail == UniversalSdkType::Phone ? Phone : Email);
}

}  // namespace

APIsClient::APIsClient(std::shared_ptr<TavimorServiceCore> core) : Core(std::move(core)) {
  const std::shared_ptr<Http::Client> http = Core->HttpClient();
  UserAuth = std::make_shared<UserAuthService::UserAuthClient>(http->BaseAddress(), http);
  UserProfile = std::make_shared<UserAuthService::UserProfileClient>(http->BaseAddress(), http);
}

Core::TavimorSdkHttpClient& APIsClient::Client() const { return *Core->Client; }

AccountStateManager& AccountStateManager::Instance() {
  if (AccountStateManager* manager = TryInstance()) return *manager;
  throw InvalidOperationError("The account SDK has not been bootstrapped.");
}

AccountStateManager* AccountStateManager::TryInstance() { return Runtime::Current().Find<AccountStateManager>(); }

AccountStateManager::AccountStateManager(std::shared_ptr<TavimorServiceCore> core,
                                         std::shared_ptr<ViviRor::Config::GameConfig> config)
    : Core(std::move(core)), Config(std::move(config)), Client(Core) {
  AdoptPasswordRules();
  State->UniqueId = Core->Context->UniqueId();
  if (const auto stored = Cache::GetSdkStateCache(*Core->Cache); stored && stored->Session) {
    State->Session = *stored->Session;
    if (!State->Session.Token.empty()) Core->Context->SetToken(State->Session.Token);
  }
  Log::Info("AccountStateManager initialized");
}

void AccountStateManager::AdoptPasswordRules() {
  const auto grant = GetPasswordAuth(Config->Distro.GrantTypes);
  if (!grant) return;
  const bool byPhone = grant->AllowRegister && grant->AllowRegister->AccountType == PasswordAuthAccountType::Phone;
  State->View = {.LoginPlaneType = grant->AllowLogin == PasswordAuthAccountType::Email ? LoginPlaneType::EmailOnly
                                                                                       : LoginPlaneType::PhoneOrEmail,
                 .RegisterPlaneType = byPhone ? RegisterPlaneType::Phone : RegisterPlaneType::Email,
                 .Closable = !grant->ForceLogin};
}

ViviRor::Agent::AgentHub& AccountStateManager::Hub() const { return *Core->AgentAdaptor->AgentHub; }

// Signing in and out

bool AccountStateManager::HasLoggedIn() const {
  return signed_in_ && signed_in_->User == State->User.Id && signed_in_->Token == State->Session.Token;
}

void AccountStateManager::Login(UniversalSdkType loginBy, const LoginReply& reply) {
  Login(reply, {.LoginBy = loginBy});
}

void AccountStateManager::Login(const LoginReply& reply, const GrantInfo& grantInfo) {
  Log::Info("call AccountStateManager.Login reply.NativeUser is null: {}", !reply.NativeUser);
  if (!reply.Session) throw FormatError("The reply lacks its session.");
  User user = User::From(reply);
  Session session = Session::From(*reply.Session);
  session.LoginBy = grantInfo.LoginBy;
  Core->Context->SetToken(session.Token);  // first, for it refuses a token that no header can hold
  try {
    Cache::SaveSdkStateCache(*Core->Cache, {user, session});
  } catch (const IoError&) {
    Core->Context->SetToken(State->Session.Token);  // the sign-in fails, so whoever was signed in stays so
    throw;
  }

  // Another user takes over without a logout: what was tied to the earlier one ends with that account.
  if (HasLoggedIn() && State->User.Id != user.Id) Events.OnAccountEnded();
  State->Status = LoginStatus::LoggedIn;
  State->User = std::move(user);
  State->Session = std::move(session);
  State->CurrentLoginType = grantInfo.LoginBy;
  signed_in_ = {State->User.Id, State->Session.Token};
  ListenForNativeLogout();
}

void AccountStateManager::Logout() {
  ExternalLogout();
  Events.OnLogoutAction(true);
}

void AccountStateManager::ExternalLogout() {
  const bool held = signed_in_ || !State->Session.Token.empty();
  // First, for a handler of the ending may sign in again. Nobody is left for a channel's logout to sign out.
  hears_native_logout_ = false;
  State->User = {};
  State->Session = {};
  State->Status = LoginStatus::UnLogin;
  signed_in_.reset();
  Core->Context->SetToken("");
  if (held) Events.OnAccountEnded();
  // The account has ended on this device whatever the disk says; only its stored copy may outlast it.
  try {
    Cache::ClearSdkStateCache(*Core->Cache);
  } catch (const IoError& error) {
    Log::Error("The stored session could not be forgotten, and stays until there is room: {}", error.what());
  }
}

void AccountStateManager::AskChannelLogout(const Ref<ViviRor::Agent::BaseAccountAgent>& agent, ChannelLogout how) {
  HearLogoutReports();
  ForgetLapsedLogoutRequests();
  const Ref<ViviRor::Agent::SdkAgent> asked = agent;
  const std::string& session = State->Session.Token;
  const Duration now = Runtime::Current().Clock().RealTime();
  const auto request = std::ranges::find_if(logout_requests_, [&](const LogoutRequest& pending) {
    return pending.Agent == asked && pending.Session == session;
  });
  // The agent may answer inside the call, so the request is in place before it.
  if (request == logout_requests_.end()) {
    logout_requests_.push_back({.Agent = asked, .Session = session, .How = how, .Due = now + kLogoutAnswerTime});
  } else {
    if (!session.empty() && now < request->Due) return;
    ++request->Unanswered;
    request->How = how;
    request->Due = now + kLogoutAnswerTime;
  }
  agent->callLogout("");
}

void AccountStateManager::ForgetLapsedLogoutRequests() {
  const std::string& held = State->Session.Token;
  const Duration now = Runtime::Current().Clock().RealTime();
  std::erase_if(logout_requests_, [&](const LogoutRequest& request) {
    return (held.empty() || request.Session != held) && now >= request.Due;
  });
}

void AccountStateManager::ListenForNativeLogout() {
  HearLogoutReports();
  hears_native_logout_ = true;
}

// The one listener of logout reports, so that a report goes either to the request that asked for it or to the channel's
// own logout, never to both.
void AccountStateManager::HearLogoutReports() {
  if (!logout_reports_)
    logout_reports_ = Hub().Callback().onLogout.Subscribe([this](const auto& agent) { OnLogoutReport(agent); });
}

void AccountStateManager::OnLogoutReport(const Ref<ViviRor::Agent::SdkAgent>& agent) {
  ForgetLapsedLogoutRequests();
  const std::string& held = State->Session.Token;
  // The answer to the request for the session held now, where there is one; else to the oldest, whose answer is due
  // first.
  auto request = std::ranges::find_if(logout_requests_, [&](const LogoutRequest& asked) {
    return asked.Agent == agent && !held.empty() && asked.Session == held;
  });
  if (request == logout_requests_.end()) request = std::ranges::find(logout_requests_, agent, &LogoutRequest::Agent);
  if (request == logout_requests_.end()) {
    if (hears_native_logout_) onAgentLogout();
    return;
  }
  const LogoutRequest answered = *request;
  if (--request->Unanswered == 0) logout_requests_.erase(request);
  // A session that was asked for may have ended meanwhile, and whoever signed in after it stays.
  if (held.empty() || answered.Session != held) return;
  if (answered.How == ChannelLogout::AsItsOwn) {
    if (hears_native_logout_) onAgentLogout();
    return;
  }
  ExternalLogout();
  if (answered.How != ChannelLogout::EndsAndAnnounces) return;
  Notices::HideLoading();
  Notices::Toasted(Notices::LogLogoutEnd());
}

void AccountStateManager::onAgentLogout() {
  Logout();
  Notices::Toast(Notices::LogLogoutEnd().Message);
  Notices::HideLoading();
}

// Renewal

Observable<bool> AccountStateManager::Renew() { return Renew(StoredSession().value_or(Session()).LoginBy); }

Observable<bool> AccountStateManager::Renew(UniversalSdkType loginType) {
  return Observable<bool>::FromTask(TryRenew(loginType));
}

Task<bool> AccountStateManager::TryRenew(UniversalSdkType loginType) {
  if (!CanRenew(loginType)) co_return false;
  try {
    CompleteRenewal(loginType, co_await FetchProfile());
    co_return true;
  } catch (const ApiException& error) {
    RecordBan(UserAuthExtensions::ToLoginFailure(std::current_exception()));
    ReportFailedRenewal(std::current_exception(), error.Result().Error, error.Result().Msg.value_or(""));
  } catch (const std::exception& error) {
    Log::Error(Describe(error));
    ReportFailedRenewal(std::current_exception());
  }
  co_return false;
}

std::optional<Session> AccountStateManager::StoredSession() const {
  const auto stored = Cache::GetSdkStateCache(*Core->Cache);
  return stored && stored->Session && !stored->Session->Token.empty() ? stored->Session : std::nullopt;
}

bool AccountStateManager::CanRenew(UniversalSdkType loginType) const {
  const std::optional<Session> session = StoredSession();
  return session && (session->LoginBy == loginType || (IsPhoneOrEmail(session->LoginBy) && IsPhoneOrEmail(loginType)));
}

Task<LoginReply> AccountStateManager::FetchProfile() const {
  const std::string session = State->Session.Token;
  Task<LoginReply> request = ObserveOnMainThread(Timeout(kProfileTimeLimit, [this](const CancellationToken& token) {
    return Client.UserProfile->GetUserProfileAsync({Config->GetAllGrantTypeKey()}, token);
  }));
  request.IgnoreError();
  co_await WhenDone(request);
  // The answer would bring back a user who has logged out, or pair one user with the token of another.
  if (State->Session.Token != session) throw CancelledError("The session ended while its profile was fetched.");
  co_return co_await std::move(request);
}

void AccountStateManager::CompleteRenewal(UniversalSdkType loginType, const LoginReply& reply) {
  State->User = User::From(reply);
  State->Status = LoginStatus::LoggedIn;
  signed_in_ = {State->User.Id, State->Session.Token};
  ListenForNativeLogout();
  const auto success = AccountGenericResult::Ok({.SdkType = State->Session.LoginBy, .IsRenew = true});
  Events.OnRenewResultAction(success);
  Events.OnLoginResultAction(success);
  State->CurrentLoginType = loginType;
}

void AccountStateManager::ReportFailedRenewal(std::exception_ptr error, int32_t code, std::string message) const {
  Events.OnRenewResultAction(AccountGenericResult::Err(
      {.Error = {.SdkType = State->Session.LoginBy, .IsRenew = true, .ErrCode = code, .ErrMsg = std::move(message)},
       .Exception = std::move(error)}));
}

void AccountStateManager::RecordBan(const LoginFailure& failure) {
  if (failure.Error != LoginErrorCode::PlayerHasBeenBanned) return;
  User banned = State->User;
  UserAuthExtensions::HandleBanInfo(banned, failure.Details);
  if (!HasLoggedIn() || banned.Id == State->User.Id) State->User = std::move(banned);
}

// What the distro accepts

bool AccountStateManager::AcceptLoginType(UniversalSdkType accountType) const {
  if (!IsPhoneOrEmail(accountType)) return HasGrantType(accountType);
  const auto grant = GetPasswordAuth(Config->Distro.GrantTypes);
  return grant && Covers(grant->AllowLogin, accountType);
}

bool AccountStateManager::AcceptRegisterType(UniversalSdkType accountType) const {
  if (!IsPhoneOrEmail(accountType)) return HasGrantType(accountType);
  const auto grant = GetPasswordAuth(Config->Distro.GrantTypes);
  return grant && grant->AllowRegister && Covers(grant->AllowRegister->AccountType, accountType);
}

bool AccountStateManager::HasGrantType(UniversalSdkType type) const {
  const auto& grants = Config->Distro.GrantTypes;
  return grants &&
         std::ranges::any_of(*grants, [type](const auto& grant) { return grant && grant->Type == EnumName(type); });
}

bool AccountStateManager::OnlyLoginByOAuth() const { return !GetPasswordAuth(Config->Distro.GrantTypes); }

UniversalSdkType AccountStateManager::MatchAccountTypeByAccount(std::string_view account) {
  if (RegexUtil::IsEmail(account)) return UniversalSdkType::Email;
  return RegexUtil::IsPhoneNumber(account) ? UniversalSdkType::Phone : UniversalSdkType::Unknown;
}

}  // namespace Tavimor::Services::Accounts::Sdk
