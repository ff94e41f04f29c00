#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "accounts/clients/replies.h"
#include "accounts/sdk/common.h"
#include "base/date_time.h"

namespace Tavimor::Services::Core::Libs {
class SdkCache;
}

namespace Tavimor::Services::Accounts::Sdk {

BOOST_DEFINE_ENUM_CLASS(LoginStatus, UnLogin, LoggedIn, Logining, RegisteSuccess, Registing, ChangeAccountBind, Banned,
                        Invalid)
BOOST_DEFINE_ENUM_CLASS(LoginPlaneType, PhoneOrEmail, EmailOnly)
BOOST_DEFINE_ENUM_CLASS(RegisterPlaneType, Phone, Email)

/// How the login views behave.
struct SdkLoginView {
  Sdk::LoginPlaneType LoginPlaneType = Sdk::LoginPlaneType::PhoneOrEmail;
  Sdk::RegisterPlaneType RegisterPlaneType = Sdk::RegisterPlaneType::Phone;
  /// Whether the login window may be closed without signing in.
  bool Closable = true;
  /// The account of the last password sign-in, as it was typed.
  std::string LastLoginAccount;
};

/// Who is signed in. A plain value, whose JSON is part of the stored sign-in.
struct User {
  int64_t Id = 0;
  /// The UTC date and time of the account's creation, labelled with the device's offset.
  DateTime CreatedAt;
  std::optional<std::string> AccountName;
  std::optional<std::string> Email;
  std::optional<std::string> Phone;
  bool IsEmailValidated = false;
  std::optional<UserAuthService::GooglePlayProfile> GooglePlay;
  std::optional<UserAuthService::AppleProfile> Apple;
  UserAuthService::AppleGameCenterProfile AppleGameCenter;
  std::optional<UserAuthService::NativeUserInfo> NativeUserInfo;
  std::optional<UserAuthService::LegacyGateway> LegacyGateway;
  int64_t PlayerId = 0;
  bool BetaAccess = false;
  bool Banned = false;
  /// -1 for a ban whose end the service did not tell.
  int64_t RemainingBanTime = 0;
  bool IsNewUser = false;

  /// Throws `FormatError` for a reply without its user or its player.
  static User From(const UserAuthService::LoginReply& loginReply);
  static User From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player,
                   const std::optional<UserAuthService::LegacyGateway>& legacyGateway = {});

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("Id", &User::Id), Json::Field("CreatedAt", &User::CreatedAt),
        Json::Field("AccountName", &User::AccountName), Json::Field("Email", &User::Email),
        Json::Field("Phone", &User::Phone), Json::Field("IsEmailValidated", &User::IsEmailValidated),
        Json::Field("GooglePlay", &User::GooglePlay), Json::Field("Apple", &User::Apple),
        Json::Field("AppleGameCenter", &User::AppleGameCenter), Json::Field("NativeUserInfo", &User::NativeUserInfo),
        Json::Field("LegacyGateway", &User::LegacyGateway), Json::Field("PlayerId", &User::PlayerId),
        Json::Field("BetaAccess", &User::BetaAccess), Json::Field("Banned", &User::Banned),
        Json::Field("RemainingBanTime", &User::RemainingBanTime), Json::Field("IsNewUser", &User::IsNewUser));
  }
};

/// Writes a UTC time without an offset.
struct ZonelessTimeConverter {
  static void Read(Json::Node node, DateTime& target);
  static void Write(Json::Writer& writer, const DateTime& value);
};

struct Session {
  /// Empty when there is no session.
  std::string Token;
  DateTime Expire;
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;

  static Session From(const UserAuthService::SessionInfoLite& sessionInfo);

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("Token", &Session::Token),
                        Json::Field("Expire", &Session::Expire).With<ZonelessTimeConverter>(),
                        Json::Field("LoginBy", &Session::LoginBy));
  }
};

struct GrantInfo {
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;
  std::optional<std::string> OpenId;
};

/// The account state of the running game. There is one, which results share; it belongs to the main thread.
struct SdkState {
  std::string UniqueId;
  LoginStatus Status = LoginStatus::UnLogin;
  /// Of the last sign-in or renewal; a logout leaves it.
  UniversalSdkType CurrentLoginType = UniversalSdkType::Unknown;
  /// Both are empty while nobody is signed in, except that a stored session is here before its renewal.
  Sdk::User User;
  Sdk::Session Session;
  SdkLoginView View;
};

/// The stored sign-in.
struct SdkStateCache {
  std::optional<Sdk::User> User;
  std::optional<Sdk::Session> Session;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("User", &SdkStateCache::User), Json::Field("Session", &SdkStateCache::Session));
  }
};

/// The account SDK's entries in the game's cache.
namespace Cache {

/// A damaged entry is logged, and counts as none.
std::optional<SdkStateCache> GetSdkStateCache(const Core::Libs::SdkCache& cache);
void SaveSdkStateCache(const Core::Libs::SdkCache& cache, const SdkStateCache& sessionInfo);
void ClearSdkStateCache(const Core::Libs::SdkCache& cache);

std::string GuestIdCacheKey(const std::string& distroId);
/// Empty before the first guest sign-in.
std::string GetGuestId(const Core::Libs::SdkCache& cache, const std::string& distroId);
void SaveGuestId(const Core::Libs::SdkCache& cache, const std::string& distroId, const std::string& guestId);

}  // namespace Cache
}  // namespace Tavimor::Services::Accounts::Sdk
