#include "realname/identity/source_policies.h"

#include "realname/cache_manager.h"
#include "realname/config_manager.h"
#include "realname/identity/real_name_client.h"
#include "realname/server_time_poller.h"
#include "realname/service_call.h"
#include "realname/utils.h"

namespace Tavimor::RealName::RealNameInfoSourcePolicy {
namespace {

using Config::RealNameCacheManager;
using Idcheck::V1::IdcheckClient;
using Idcheck::V1::ValidateStatus;
using Outcome = GetRealNameInfoResult;

constexpr Term kPending{"realname/pending", "实名信息正在校验中"};
constexpr Term kRejected{"realname/reject", "获取实名信息失败，实名信息校验未通过"};
constexpr Term kUnknownStatus{"realname/unknown_error", "获取实名信息失败，未知错误"};
constexpr FailureTexts kFailures{"[MT] GetRealNameInfoError Fail ",
                                 {"realname/unknown_error_get_realname_info", "获取实名信息失败，未知错误"}};

Outcome IdentityOf(const std::string& uid, const Idcheck::V1::GetIdentityResponse& reply) {
  const auto& user = UserOf(reply);
  switch (user.Status) {
    case ValidateStatus::PASS:
    case ValidateStatus::PERMISSIVE:
      return Outcome::Ok({.Uid = uid, .Name = user.Name, .Gender = user.Gender, .BirthDateUnixTime = user.Birthday});
    case ValidateStatus::PENDING:
      return Outcome::Err({Pending, "Pending", kPending.Localized()});
    case ValidateStatus::REJECT:
      return Outcome::Err({Reject, "Reject", kRejected.Localized()});
    default:
      return Outcome::Err({UnkonwnError, "UnkonwnError", kUnknownStatus.Localized()});
  }
}

Outcome IdentityOf(const std::string& uid, const Idcheck::V1::GetIdentityVNResponse& reply) {
  const auto& user = reply.User;
  if (!user) return Outcome::Err({kNoIdentity, "RealNameInfo not found", ""});
  return Outcome::Ok(
      {.Uid = uid, .Name = user->FullName, .IdCardNumber = user->IdentifyNumber, .BirthDateUnixTime = user->Birthday});
}

template <typename Endpoint>
Task<Outcome> Fetch(std::shared_ptr<IdcheckClient> service, Endpoint endpoint) {
  const std::string uid = SignedInUid();  // the reply is about this user, whoever is signed in when it comes
  try {
    co_return IdentityOf(uid,
                         co_await AskService([&](CancellationToken token) { return (*service.*endpoint)(token); }));
  } catch (const std::exception&) {
    co_return Outcome::Err(MapFailure(std::current_exception(), kFailures));
  }
}

void Save(const RealNameInfoSourcePolicy& policy, const RealNameInfo& info, DataFrom from,
          std::optional<std::string> extra) {
  const RealNameCacheDataItem entry{.Version = RealNameCacheManager::Version,
                                    .Tag = policy.Tag(),
                                    .DataFrom = from,
                                    .BirthDay = info.BirthDateUnixTime,
                                    .Name = info.Name,
                                    .Uid = info.Uid,
                                    .LastUpdateTime = Utils::ServerNow().ToUnixSeconds(),
                                    .Extra = std::move(extra)};
  RealNameCacheManager::Instance().SaveRealNameCacheData(entry, policy.RealNameCachePath());
}

bool IsExpired(const RealNameCacheDataItem& entry) {
  const DateTime saved = DateTime::FromUnixSeconds(entry.LastUpdateTime);
  Log::Info("[MT] Get RealNameInfo From Cache,  Lastest Update Time:{0}", saved.ToIso8601());
  const int32_t days = Config::RealNameConfigManager::Instance().GetRealNameCacheDays();
  const bool expired = Utils::RealNameUtils::IsExpired(Utils::ServerNow(), saved, days);
  Log::Info("[MT] Get RealNameInfo From Cache , Is Expried:{0}", expired);
  return expired;
}

}  // namespace

std::filesystem::path RealNameInfoSourcePolicy::RealNameCachePath() const {
  return RealNameCacheManager::PathOf("RealName", Tag());
}

Observable<Outcome> RealNameInfoSourcePolicy_TavimorServer::GetRealNameInfo(Client::RealNameClient& realnameClient) {
  return Observable<Outcome>(
      [service = realnameClient.Client](auto) { return Fetch(service, &IdcheckClient::GetIdentityAsync); });
}

void RealNameInfoSourcePolicy_TavimorServer::SetCacheRealNameInfo(const RealNameInfo& realNameInfo) {
  Save(*this, realNameInfo, DataFrom::TavimorServer, std::nullopt);
}

std::optional<RealNameInfo> RealNameInfoSourcePolicy_TavimorServer::GetCachedRealNameInfo(const std::string& uid,
                                                                                          bool useExpired) {
  const auto none = [](std::string_view reason) {
    Log::Info("[MT] RealNameInfoSourcePolicy_TavimorServer GetCachedRealNameInfo {}", reason);
    return std::nullopt;
  };
  const auto entry = RealNameCacheManager::Instance().LoadRealNameCacheDataByUid(uid, RealNameCachePath());
  if (!entry) return none("cacheData is null");
  if (!RealNameCacheManager::IsCompatible(entry->Version)) return none("Failed,Cache version is incompatible.");
  if (IsExpired(*entry) && !useExpired) return none("Failed,Cache is expired.");
  return RealNameInfo{
      .Uid = entry->Uid, .Name = entry->Name, .BirthDateUnixTime = entry->BirthDay, .DateFrom = entry->DataFrom};
}

Observable<Outcome> RealNameInfoSourcePolicy_Vietnam::GetRealNameInfo(Client::RealNameClient& realnameClient) {
  return Observable<Outcome>(
      [service = realnameClient.Client](auto) { return Fetch(service, &IdcheckClient::GetIdentityVNAsync); });
}

void RealNameInfoSourcePolicy_Vietnam::SetCacheRealNameInfo(const RealNameInfo& realNameInfo) {
  Save(*this, realNameInfo, DataFrom::Local, realNameInfo.Extra);
}

Observable<Outcome> RealNameInfoSourcePolicy_Channel::GetRealNameInfo(Client::RealNameClient&) { NotImplemented(); }

void RealNameInfoSourcePolicy_Channel::SetCacheRealNameInfo(const RealNameInfo&) { NotImplemented(); }

std::optional<RealNameInfo> RealNameInfoSourcePolicy_Channel::GetCachedRealNameInfo(const std::string&, bool) {
  NotImplemented();
}

}  // namespace Tavimor::RealName::RealNameInfoSourcePolicy
