/*
 * Turns the service's replies into the plain `User` and `Session` values of the account state, and
 * keeps the stored sign-in and the guest ids in the game's cache. The conversions touch neither
 * the state nor the cache, so a caller must store their results itself.
 */
#include "accounts/sdk/state/sdk_state.h"

#include "base/json/json.h"
#include "core/libs/sdk_cache.h"

namespace Tavimor::Services::Accounts::Sdk {

using Core::Libs::SdkCache;

User User::From(const UserAuthService::LoginReply& loginReply) {
  // Checked before either is dereferenced below.
  if (!loginReply.User || !loginReply.Player) throw FormatError("The reply lacks its user or its player.");
  const UserAuthService::UserProfile& profile = *loginReply.User;
  // The UTC clock reading is kept and only relabelled: 12:00 UTC on a device at +08:00 becomes
  // 12:00+08:00, an instant eight hours earlier. Show it as a date, but do not compare it with
  // real instants.
  const DateTime created = DateTime::FromUnixSeconds(profile.CreatedAt);
  // `Banned` and `RemainingBanTime` are not set here, so each conversion starts as not banned.
  return {.Id = profile.Id,
          .CreatedAt = DateTime::FromTicks(created.Ticks(), Runtime::Current().Clock().ToLocal(created).Offset()),
          .AccountName = profile.AccountName,
          .Email = profile.Email,
          .Phone = profile.Phone,
          .IsEmailValidated = profile.IsEmailValidated,
          .GooglePlay = profile.GooglePlay,
          .Apple = profile.Apple,
          .AppleGameCenter = profile.AppleGameCenter,
          .NativeUserInfo = loginReply.NativeUser,
          .LegacyGateway = loginReply.LegacyGateway,
          .PlayerId = loginReply.Player->Id,
          .BetaAccess = loginReply.Player->BetaAccess,
          .IsNewUser = loginReply.IsNewUser};
}

User User::From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player,
                const std::optional<UserAuthService::LegacyGateway>& legacyGateway) {
  Log::Info("[nativeUserInfo] call StateManager.Login from login reply, nativeUserInfo is null");
  return From({.User = userProfile, .Player = player, .LegacyGateway = legacyGateway});
}

void ZonelessTimeConverter::Read(Json::Node node, DateTime& target) { node.Into(target); }

void ZonelessTimeConverter::Write(Json::Writer& writer, const DateTime& value) {
  // Converting to UTC first makes the offset zero, so the cut at the last `+` turns
  // 2024-01-02T03:04:05+00:00 into 2024-01-02T03:04:05. Without a `+`, `rfind` gives `npos` and
  // the whole text stays.
  const std::string text = value.ToUtc().ToIso8601();
  writer.String(text.substr(0, text.rfind('+')));
}

// `LoginBy` stays `Unknown`, for the session info is not asked for it; the caller has to fill it
// in.
Session Session::From(const UserAuthService::SessionInfoLite& sessionInfo) {
  return {.Token = sessionInfo.Token.value_or(""), .Expire = DateTime::FromUnixSeconds(sessionInfo.Expire)};
}

namespace Cache {

constexpr std::string_view kStateTag = "SdkStateCache";

std::optional<SdkStateCache> GetSdkStateCache(const SdkCache& cache) {
  try {
    return cache.GetObject<std::optional<SdkStateCache>>(kStateTag);
  } catch (const Json::JsonError&) {
    Log::Exception(std::current_exception());
    return std::nullopt;
  }
}

void SaveSdkStateCache(const SdkCache& cache, const SdkStateCache& sessionInfo) {
  cache.SaveObject(kStateTag, sessionInfo);
}

// Deletes the stored sign-in alone; the guest ids have keys of their own and stay.
void ClearSdkStateCache(const SdkCache& cache) { cache.Delete(kStateTag); }

// One id per distro: distro `7` has the key `GUEST_ID#7`.
std::string GuestIdCacheKey(const std::string& distroId) { return "GUEST_ID#" + distroId; }

std::string GetGuestId(const SdkCache& cache, const std::string& distroId) {
  return cache.GetString(GuestIdCacheKey(distroId));
}

void SaveGuestId(const SdkCache& cache, const std::string& distroId, const std::string& guestId) {
  cache.SetString(GuestIdCacheKey(distroId), guestId);
}

}  // namespace Cache
}  // namespace Tavimor::Services::Accounts::Sdk
