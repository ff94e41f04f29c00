#include "backend/account_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

#include <fmt/core.h>

#include "accounts/clients/error_codes.h"
#include "accounts/clients/replies.h"
#include "accounts/clients/requests.h"
#include "backend/json_endpoint.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json/json.h"

namespace Tavimor::Sandbox {
namespace {

using namespace Services::UserAuthService;
using UpdateError = UpdatePasswordAuthInfoErrorKind;

constexpr int64_t kFirstUserId = 1001;
constexpr int64_t kPlayerIdOffset = 500'000;
constexpr int64_t kSessionSeconds = 7 * 24 * 3600;
constexpr Json::Options kWireFormat{.Int64AsString = true};

struct Account {
  UserProfile Profile;
  std::string PasswordDigest;
  /// By channel; a guest's is its guest id.
  std::map<UniversalSdkType, std::string> Identities;
  std::optional<int64_t> BanSecondsLeft;
  /// Withdraws the pending deletion.
  Text DeactivationToken;
};

struct Session {
  int64_t UserId = 0;
  UniversalSdkType LoginBy{};
};

struct GuestCredential {
  std::string GuestId;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("guestId", &GuestCredential::GuestId)); }
};

int64_t UnixNow() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }
std::string NewSecret() { return ToHex(SecureRandomBytes(16)); }
std::string DigestOf(const Text& password) { return Sha256(password.value_or("")); }

std::string BearerToken(const Request& request) {
  constexpr std::string_view kScheme = "Bearer ";
  const std::string header(request.Headers.Get("Authorization").value_or(""));
  return header.starts_with(kScheme) ? header.substr(kScheme.size()) : "";
}

std::string ChannelIdOf(const Text& credential) {
  Require(!credential.value_or("").empty(), LoginErrorKind::Unauthenticated);
  const Json::Value payload = Json::TryParse(*credential).value_or(Json::Value());
  if (!payload["uid"].IsNull()) return payload["uid"].ToString();
  return ToHex(Md5(payload["identityToken"].IsNull() ? *credential : payload["identityToken"].ToString()));
}

}  // namespace

class AccountService::State : public std::enable_shared_from_this<State> {
 public:
  void Mount(Server& server) {
    Serve(server, "/UserAuth/Login", &State::Login);
    Serve(server, "/UserAuth/Password", &State::LoginWithPassword);
    Serve(server, "/UserAuth/GooglePlayLogin", &State::LoginWithGoogle);
    Serve(server, "/UserAuth/GooglePlay", &State::LoginWithGoogle);
    Serve(server, "/UserAuth/RegisterByPhone", &State::RegisterByPhone);
    Serve(server, "/UserAuth/RegisterByEmail", &State::RegisterByEmail);
    Serve(server, "/UserAuth/SendVerificationCode", &State::SendCode);
    Serve(server, "/UserAuth/ValidateVerificationCode", &State::ValidateCode);
    Serve(server, "/UserAuth/ResetPasswordByEmail", &State::ResetByEmail);
    Serve(server, "/UserAuth/ResetPasswordByPhone", &State::ResetByPhone);
    Serve(server, "/UserAuth/CancelDeactivationRequest", &State::CancelDeactivation);
    Serve(server, "/UserProfile/Logout", &State::Logout);
    Serve(server, "/UserProfile/GetUserProfile", &State::GetProfile);
    Serve(server, "/UserProfile/UpdatePasswordAuthInfo", &State::UpdateAccount);
    Serve(server, "/UserProfile/Inspect", &State::Inspect);
    Serve(server, "/UserProfile/InspectWithGooglePlay", &State::InspectGoogle);
    Serve(server, "/UserProfile/InspectWithAppleId", &State::InspectApple);
    Serve(server, "/UserProfile/Bind", &State::Bind);
    Serve(server, "/UserProfile/BindingWithGooglePlay", &State::BindGoogle);
    Serve(server, "/UserProfile/BindingWithAppleId", &State::BindApple);
  }

  /// Finds or makes the account of this name.
  Account& SetPassword(const std::string& name, std::string digest) {
    Account* known = Named(name);
    Account& account = known ? *known : NewAccount();
    const bool byEmail = Contains(name, "@");
    (byEmail ? account.Profile.Email : account.Profile.Phone) = name;
    account.Profile.IsEmailValidated |= byEmail;
    account.PasswordDigest = std::move(digest);
    return account;
  }

  std::mutex Mutex;
  std::map<int64_t, Account> Accounts;
  OrderedMap<std::string, Session> Sessions;
  /// By phone number or e-mail address: the last code, and the password that a mail's link would set.
  OrderedMap<std::string, std::string> Codes;
  OrderedMap<std::string, std::string> MailedPasswords;
  Event<std::string, std::string> CodeSent;
  Event<int64_t, std::string> SessionOpened;

 private:
  using Token = const std::string&;
  using NoContent = LogoutReply;

  template <typename Answer, typename Body>
  void Serve(Server& server, std::string path, Answer (State::*endpoint)(const Body&, Token)) {
    server.On(std::move(path), [self = shared_from_this(), endpoint](const Request& request) {
      const std::lock_guard lock(self->Mutex);
      return AnswerJson<Body>(request, kWireFormat,
                              [&](const Body& body) { return (*self.*endpoint)(body, BearerToken(request)); });
    });
  }

  // Accounts and sessions

  Account& NewAccount() {
    const int64_t id = kFirstUserId + std::ssize(Accounts);
    return Accounts[id] = {.Profile = {.Id = id, .CreatedAt = UnixNow()}};
  }

  Account* FindAccount(const std::function<bool(const Account&)>& matches) {
    const auto found = std::ranges::find_if(Accounts, [&](const auto& entry) { return matches(entry.second); });
    return found == Accounts.end() ? nullptr : &found->second;
  }

  Account* Named(const Text& name) {
    return FindAccount([&](const Account& a) { return name && (a.Profile.Email == name || a.Profile.Phone == name); });
  }

  Account* OwnerOf(UniversalSdkType channel, const std::string& id) {
    return FindAccount(
        [&](const Account& a) { return a.Identities.contains(channel) && a.Identities.at(channel) == id; });
  }

  static void AddIdentity(Account& account, UniversalSdkType channel, const std::string& id) {
    account.Identities[channel] = id;
    if (channel == UniversalSdkType::Google) account.Profile.GooglePlay = {id};
    if (channel == UniversalSdkType::Apple) account.Profile.Apple = {id};
  }

  Account& Caller(Token token) {
    if (!Sessions.Contains(token)) throw Refusal(LoginErrorKind::Unauthenticated, {}, 401);
    return Accounts.at(Sessions.At(token).UserId);
  }

  /// Refuses an account that is banned or being deleted.
  static LoginReply Admit(const Account& account, UniversalSdkType loginBy) {
    if (account.BanSecondsLeft) {
      throw Refusal(LoginErrorKind::PlayerHasBeenBanned, {{"uid", std::to_string(account.Profile.Id)},
                                                          {"timeLeft", std::to_string(*account.BanSecondsLeft)}});
    }
    if (account.DeactivationToken) {
      throw Refusal(LoginErrorKind::AccountDeactivating, {{"cancelDeactivationToken", account.DeactivationToken}});
    }
    LoginReply reply{.User = account.Profile, .Player = Player{.Id = PlayerOf(account.Profile.Id)}};
    if (account.Identities.contains(loginBy))
      reply.NativeUser = {.Type = loginBy, .Id = account.Identities.at(loginBy)};
    return reply;
  }

  LoginReply OpenSession(const Account& account, UniversalSdkType loginBy, bool isNewUser) {
    LoginReply reply = Admit(account, loginBy);
    reply.Session = {account.Profile.Id, NewSecret(), UnixNow() + kSessionSeconds};
    reply.IsNewUser = isNewUser;
    Sessions.Set(*reply.Session->Token, {account.Profile.Id, loginBy});
    SessionOpened.Raise(account.Profile.Id, *reply.Session->Token);
    return reply;
  }

  bool IsCode(const Text& name, const Text& code) const {
    const std::string* sent = Codes.Find(name.value_or(""));
    return sent && *sent == code;
  }

  /// A code serves once.
  bool SpendCode(const Text& name, const Text& code) { return IsCode(name, code) && Codes.Remove(*name); }

  // Signing in

  LoginReply Login(const LoginArgs& args, Token token) {
    if (args.Account) return LoginWithPassword({.Account = args.Account, .Password = args.Password}, token);
    if (args.LoginType != UniversalSdkType::Guest) return LoginAs(args.LoginType, ChannelIdOf(args.Credential));
    const std::string guestId = Json::Read<GuestCredential>(args.Credential.value_or("{}")).GuestId;
    return LoginAs(UniversalSdkType::Guest, guestId.empty() ? NewSecret() : guestId);
  }

  LoginReply LoginWithPassword(const PasswordLogin& args, Token) {
    const Account* account = Named(args.Account);
    Require(account, LoginErrorKind::UserNotExists);
    Require(account->PasswordDigest == DigestOf(args.Password), LoginErrorKind::Unauthenticated);
    return OpenSession(*account, UniversalSdkType::AccountName, false);
  }

  LoginReply LoginWithGoogle(const GooglePlayLoginArgs& args, Token) {
    return LoginAs(UniversalSdkType::Google, ChannelIdOf(Json::Write(args)));
  }

  LoginReply LoginAs(UniversalSdkType channel, const std::string& id) {
    if (const Account* known = OwnerOf(channel, id)) return OpenSession(*known, channel, false);
    Account& account = NewAccount();
    AddIdentity(account, channel, id);
    return OpenSession(account, channel, true);
  }

  NoContent CancelDeactivation(const CancelDeactivationRequestArgs& args, Token) {
    Account* account = FindAccount([&](const Account& a) { return a.DeactivationToken == args.DeactivationToken; });
    Require(account && args.DeactivationToken, LoginErrorKind::InvalidArgument);
    account->DeactivationToken.reset();
    return {};
  }

  // Password accounts

  NoContent SendCode(const SendVerificationCodeArgs& args, Token) {
    Require(args.Account.has_value(), SendVerificationCodeErrorCode::InvalidArgument);
    Codes.Set(*args.Account, fmt::format("{:06}", std::hash<std::string>()(NewSecret()) % 1'000'000));
    CodeSent.Raise(*args.Account, Codes.At(*args.Account));
    return {};
  }

  NoContent ValidateCode(const VerifyCodeArgs& args, Token) {
    Require(IsCode(args.Account, args.Code), ValidateVerificationCodeErrorCode::InvalidArgument);
    return {};
  }

  LoginReply RegisterByPhone(const RegisterByPhoneArgs& args, Token) {
    Require(!Named(args.Phone), RegisterErrorCode::UserAlreadyExists);
    Require(SpendCode(args.Phone, args.Verification_code), RegisterErrorCode::InvalidArgument);
    return OpenSession(SetPassword(*args.Phone, DigestOf(args.Password)), UniversalSdkType::Phone, true);
  }

  NoContent RegisterByEmail(const RegisterByEmailArgs& args, Token) {
    Require(args.Email.has_value(), RegisterErrorCode::InvalidArgument);
    Require(!Named(args.Email), RegisterErrorCode::UserAlreadyExists);
    MailedPasswords.Set(*args.Email, DigestOf(args.Password));
    return {};
  }

  NoContent ResetByEmail(const ResetPasswordByEmailArgs& args, Token) {
    Require(Named(args.Email), ResetPasswordErrCode::UserNotExists);
    MailedPasswords.Set(*args.Email, DigestOf(args.Password));
    return {};
  }

  NoContent ResetByPhone(const ResetPasswordByPhoneArgs& args, Token) {
    Require(Named(args.Phone), ResetPasswordErrCode::UserNotExists);
    Require(SpendCode(args.Phone, args.Code), ResetPasswordErrCode::Unauthenticated);
    SetPassword(*args.Phone, DigestOf(args.Password));
    return {};
  }

  // The signed-in account

  LogoutReply Logout(const NoContent&, Token token) {
    Caller(token);
    Sessions.Remove(token);
    return {};
  }

  LoginReply GetProfile(const GetUserProfileWhereInput&, Token token) {
    const Account& account = Caller(token);
    return Admit(account, Sessions.At(token).LoginBy);
  }

  /// The code may have gone to the new name, or to one that the account has.
  LoginReply UpdateAccount(const EditUserProfileArgs& args, Token token) {
    Account& account = Caller(token);
    const auto update = args.UpdateInput.value_or(PasswordAuthUpdateInput());
    const auto proof = args.DoubleCheck.value_or(DoubleCheckOption());
    const Text name = update.Phone ? update.Phone : update.Email;
    Require(name.has_value(), UpdateError::InvalidAccountType);
    Require(account.PasswordDigest == DigestOf(proof.Password), UpdateError::ValidateFailedPasswordNotCorrect);
    Require(!Named(name), UpdateError::ValidateFailedAccountAlreadyTaken);
    const auto received = [&](const Text& inbox) { return SpendCode(inbox, proof.VerificationCode); };
    Require(received(name) || received(account.Profile.Phone) || received(account.Profile.Email),
            UpdateError::VerificationCodeNotValid);
    (update.Phone ? account.Profile.Phone : account.Profile.Email) = name;
    return GetProfile({}, token);
  }

  /// Whether the identity is still free to be bound.
  InspectResult Inspect(const InspectArgs& args, Token token) {
    Caller(token);
    return {!OwnerOf(args.InspectType, ChannelIdOf(args.Credential))};
  }

  InspectResult InspectGoogle(const GooglePlayLoginArgs& args, Token token) {
    return Inspect({UniversalSdkType::Google, Json::Write(args)}, token);
  }

  InspectResult InspectApple(const AppleLogin& args, Token token) {
    return Inspect({UniversalSdkType::Apple, Json::Write(args)}, token);
  }

  UserProfile Bind(const BindArgs& args, Token token) {
    Require(Inspect({args.BindType, args.Credential}, token).Ok, BindErrorKind::AlreadyExists);
    AddIdentity(Caller(token), args.BindType, ChannelIdOf(args.Credential));
    return Caller(token).Profile;
  }

  GooglePlayProfile BindGoogle(const GooglePlayLoginArgs& args, Token token) {
    return *Bind({UniversalSdkType::Google, Json::Write(args)}, token).GooglePlay;
  }

  AppleProfile BindApple(const AppleLogin& args, Token token) {
    return *Bind({UniversalSdkType::Apple, Json::Write(args)}, token).Apple;
  }
};

AccountService::AccountService(Server& server) : state_(std::make_shared<State>()) { state_->Mount(server); }

int64_t AccountService::AddAccount(const std::string& account, const std::string& password) const {
  const std::lock_guard lock(state_->Mutex);
  return state_->SetPassword(account, DigestOf(password)).Profile.Id;
}

std::string AccountService::CodeSentTo(const std::string& account) const {
  const std::lock_guard lock(state_->Mutex);
  return state_->Codes.ValueOr(account, "");
}

bool AccountService::ConfirmMail(const std::string& email) const {
  const std::lock_guard lock(state_->Mutex);
  if (const std::string* digest = state_->MailedPasswords.Find(email)) state_->SetPassword(email, *digest);
  return state_->MailedPasswords.Remove(email);
}

std::optional<int64_t> AccountService::UserOf(const Request& request) const {
  return UserOfToken(BearerToken(request));
}

std::optional<int64_t> AccountService::UserOfToken(const std::string& token) const {
  const std::lock_guard lock(state_->Mutex);
  const Session* session = state_->Sessions.Find(token);
  return session ? std::optional(session->UserId) : std::nullopt;
}

int64_t AccountService::PlayerOf(int64_t userId) { return userId + kPlayerIdOffset; }

Event<std::string, std::string>& AccountService::CodeSent() const { return state_->CodeSent; }

Event<int64_t, std::string>& AccountService::SessionOpened() const { return state_->SessionOpened; }

void AccountService::Ban(int64_t userId, int64_t secondsLeft) const {
  const std::lock_guard lock(state_->Mutex);
  state_->Accounts.at(userId).BanSecondsLeft = secondsLeft;
}

void AccountService::RequestDeletion(int64_t userId) const {
  const std::lock_guard lock(state_->Mutex);
  state_->Accounts.at(userId).DeactivationToken = NewSecret();
}

}  // namespace Tavimor::Sandbox
