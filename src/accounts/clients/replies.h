#pragma once

#include <cstdint>

#include "accounts/clients/common.h"
#include "base/json/fields.h"

// The replies of the account service. Plain values; times are Unix seconds.
namespace Tavimor::Services::UserAuthService {

/// Without an id, no Google identity is bound.
struct GooglePlayProfile {
  Text OpenId;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("openId", &GooglePlayProfile::OpenId).OmitAbsent());
  }
};

/// Without a subject, no Apple identity is bound.
struct AppleProfile {
  Text Sub;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("sub", &AppleProfile::Sub).OmitAbsent()); }
};

struct BilibiliProfile {
  Text OpenId;
  Text Username;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("openId", &BilibiliProfile::OpenId).OmitAbsent(),
                        Json::Field("username", &BilibiliProfile::Username).OmitAbsent());
  }
};

struct ShangYouProfile {
  Text ShangYouUid;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("shangYouUid", &ShangYouProfile::ShangYouUid).OmitAbsent());
  }
};

struct AppleGameCenterProfile {
  Text PlayerId;
  Text TeamPlayerId;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("playerId", &AppleGameCenterProfile::PlayerId).NotNull(),
                        Json::Field("teamPlayId", &AppleGameCenterProfile::TeamPlayerId).NotNull());
  }
};

/// The account as the service knows it.
struct UserProfile {
  AppleGameCenterProfile AppleGameCenter;
  int64_t Id = 0;
  int64_t CreatedAt = 0;
  int64_t DeactivatedAt = 0;
  Text AccountName;
  Text Email;
  Text Phone;
  bool IsEmailValidated = false;
  std::optional<GooglePlayProfile> GooglePlay;
  std::optional<AppleProfile> Apple;
  std::optional<BilibiliProfile> Bilibili;
  std::optional<ShangYouProfile> ShangYou;

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("appleGameCenter", &UserProfile::AppleGameCenter), Json::Field("id", &UserProfile::Id),
        Json::Field("createdAt", &UserProfile::CreatedAt), Json::Field("deactivatedAt", &UserProfile::DeactivatedAt),
        Json::Field("accountName", &UserProfile::AccountName).OmitAbsent(),
        Json::Field("email", &UserProfile::Email).OmitAbsent(), Json::Field("phone", &UserProfile::Phone).OmitAbsent(),
        Json::Field("isEmailValidated", &UserProfile::IsEmailValidated),
        Json::Field("googlePlay", &UserProfile::GooglePlay).OmitAbsent(),
        Json::Field("apple", &UserProfile::Apple).OmitAbsent(),
        Json::Field("bilibili", &UserProfile::Bilibili).OmitAbsent(),
        Json::Field("shangYou", &UserProfile::ShangYou).OmitAbsent());
  }
};

/// The session that a sign-in opens. Its token is the bearer token of later calls.
struct SessionInfoLite {
  int64_t Uid = 0;
  Text Token;
  int64_t Expire = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("uid", &SessionInfoLite::Uid),
                        Json::Field("token", &SessionInfoLite::Token).OmitAbsent(),
                        Json::Field("expire", &SessionInfoLite::Expire));
  }
};

struct Player {
  int64_t Id = 0;
  Text Status;
  bool BetaAccess = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &Player::Id), Json::Field("status", &Player::Status).OmitAbsent(),
                        Json::Field("betaAccess", &Player::BetaAccess));
  }
};

/// Who the user is at the channel of the sign-in. For a guest, `Id` is the guest id.
struct NativeUserInfo {
  UniversalSdkType Type{};
  Text Id;
  Text Name;
  Text Extra;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("type", &NativeUserInfo::Type), Json::Field("id", &NativeUserInfo::Id).OmitAbsent(),
                        Json::Field("name", &NativeUserInfo::Name).OmitAbsent(),
                        Json::Field("extra", &NativeUserInfo::Extra).OmitAbsent());
  }
};

struct LegacyGateway {
  Text Host;
  Text Token;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("host", &LegacyGateway::Host).OmitAbsent(),
                        Json::Field("token", &LegacyGateway::Token).OmitAbsent());
  }
};

/// The outcome of a sign-in or of a profile fetch.
struct LoginReply {
  std::optional<SessionInfoLite> Session;
  std::optional<UserProfile> User;
  std::optional<NativeUserInfo> NativeUser;
  std::optional<UserAuthService::Player> Player;
  bool IsNewUser = false;
  std::optional<UserAuthService::LegacyGateway> LegacyGateway;

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("session", &LoginReply::Session).OmitAbsent(), Json::Field("user", &LoginReply::User).OmitAbsent(),
        Json::Field("nativeUser", &LoginReply::NativeUser).OmitAbsent(),
        Json::Field("player", &LoginReply::Player).OmitAbsent(), Json::Field("isNewUser", &LoginReply::IsNewUser),
        Json::Field("legacyGateway", &LoginReply::LegacyGateway).OmitAbsent());
  }
};

/// The service's verdict on a channel identity.
struct InspectResult {
  bool Ok = false;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("ok", &InspectResult::Ok)); }
};

struct LogoutReply {
  static constexpr auto JsonFields() { return Json::Fields(); }
};

}  // namespace Tavimor::Services::UserAuthService
