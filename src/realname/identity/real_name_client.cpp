#include "realname/identity/real_name_client.h"

#include "realname/config_manager.h"
#include "realname/identity/source_policies.h"
#include "realname/identity/verification_policies.h"
#include "realname/service_call.h"
#include "sdkkit/ui/common_ui.h"

namespace Tavimor::RealName::Client {
namespace {

constexpr Duration kRetryPause = 2s;
constexpr Term kPassedByDefault{"realname/realname_pass_default", "实名检查通过"};
constexpr Term kPassedFromCache{"realname/realname_pass_cache", "实名检查通过"};

template <typename Policy>
Policy& Require(const std::shared_ptr<Policy>& policy) {
  if (!policy) throw InvalidOperationError("There is no real-name policy yet: call CheckStatus first.");
  return *policy;
}

template <typename Policy>
std::string ClassName(const Policy* policy) {
  return policy ? ShortTypeName(typeid(*policy)) : "";
}

}  // namespace

RealNameClient::RealNameClient(std::shared_ptr<Http::Client> httpClient, std::string baseUrl)
    : Client(std::make_shared<Idcheck::V1::IdcheckClient>(std::move(baseUrl), std::move(httpClient))) {}

Observable<CheckRealNameStatus> RealNameClient::CheckStatus(DateTime serverTime) {
  Log::Info("[MT] Login Success,Begin RealName Detect");
  const auto& config = Config::RealNameConfigManager::Instance();
  if (!config.IsRealNameEnabled()) {
    Log::Info("[MT] RealName Is Not Open,Default Pass RealName Detect");
    return Just(
        CheckRealNameStatus::Ok({"RealName Is Not Open,Default Pass RealName Detect", kPassedByDefault.Localized()}));
  }

  SetRealNameInfoSourcePolicy(config.GetRealNameInfoSourcePolicy(SessionLoginType()), false);
  SetRealNameVerificationPolicy(config.GetRealNameVerifyPolicy(SessionLoginType()), false);
  Log::Info("[MT] RealName Detect Server Time:{}", serverTime.ToIso8601());

  if (config.GetRealNameCacheDays() >= 1) {
    Log::Info("[MT] Get RealNameInfo From Cache");
    if (std::optional<RealNameInfo> cached = GetCachedRealNameInfo(SignedInUid())) {
      SetRunTimeRealNameInfo(std::move(cached));
      return Just(CheckRealNameStatus::Ok({"RealName Check Success", kPassedFromCache.Localized()}));
    }
    Log::Info("[MT] Get RealNameInfo From Cache Failed");
  }
  Log::Info("[MT] Start Get RealNameInfo From Server");
  return AttemptRealNameCheckWithRetry();
}

Observable<CheckRealNameStatus> RealNameClient::AttemptRealNameCheckWithRetry() {
  return Observable<CheckRealNameStatus>(
      [self = shared_from_this(), source = RealNameInfoSourcePolicy, query = GetRealNameInfo()](auto token) {
        return self->CheckWithRetry(source, query, token);
      });
}

Task<CheckRealNameStatus> RealNameClient::CheckWithRetry(SharedSourcePolicy source,
                                                         Observable<GetRealNameInfoResult> query,
                                                         CancellationToken token) {
  for (;;) {
    const GetRealNameInfoResult found = co_await BehindLoadingWindow(WithCancellation(query.Start(token), token));
    if (found.IsOk()) {
      Log::Info("[MT] Get RealNameInfo From Server Success");
      co_return Adopt(source, found.Data);
    }
    if (found.Error.StatusCode == kNoIdentity) co_return co_await CheckByForm(source, token);

    Log::Error("[MT] Get RealNameInfo From Server Failed, Error:{}", found.Error.RawMessage);
    co_await ShowRetryDialogAsObservable(found.Error).Start(token);
    Log::Info("[MT] Get RealNameInfo From Server Failed, And Click Retry Button, Do Retry");
    co_await BehindLoadingWindow(Delay(kRetryPause, token));
  }
}

Task<CheckRealNameStatus> RealNameClient::CheckByForm(SharedSourcePolicy source, CancellationToken token) {
  const SetRealName result = co_await ObserveOnMainThread(StartSetRealNameObservable().Start(token));
  if (!result.IsOk()) {
    Log::Info("[MT] Set RealNameInfo Failed, Error:{}", result.Error.RawMessage);
    co_return CheckRealNameStatus::Err(result.Error);
  }
  Log::Info("[MT] Set RealNameInfo Success");
  co_return Adopt(source, result.Data.RealNameInfo);
}

CheckRealNameStatus RealNameClient::Adopt(const SharedSourcePolicy& source, const RealNameInfo& info) {
  // A late reply about an earlier user must not replace the identity of the present one.
  if (info.Uid == SignedInUid()) SetRunTimeRealNameInfo(info);
  source->SetCacheRealNameInfo(info);
  return CheckRealNameStatus::Ok({});
}

Observable<> RealNameClient::ShowRetryDialogAsObservable(const GetRealNameInfoError& error) const {
  return Observable<>([message = error.LocalizationMessage](const CancellationToken& token) {
    const CompletionSource<> pressed;
    ViviRor::CommonUIUtils::ShowWindowOneButton("错误", message, "重试", [pressed] { pressed.TrySetResult(); });
    return WithCancellation(pressed.GetTask(), token);
  });
}

const RealNameInfo& RealNameClient::RequireRealNameInfo() const {
  if (!_currentRealNameInfo) throw InvalidOperationError("There is no identity yet: no real-name check has succeeded.");
  return *_currentRealNameInfo;
}

void RealNameClient::SetRunTimeRealNameInfo(std::optional<RealNameInfo> info) {
  Log::Info("[MT] Set RunTimeRealNameInfo");
  _currentRealNameInfo = std::move(info);
}

void RealNameClient::SetRealNameInfoSourcePolicy(SharedSourcePolicy policy, bool isForce) {
  Log::Info("[MT] Set RealNameInfoSourcePolicy {0}, isForce:{1}", ClassName(policy.get()), isForce);
  IsForceRealNameInfoSourcePolicy = isForce;
  RealNameInfoSourcePolicy = std::move(policy);
}

void RealNameClient::SetRealNameVerificationPolicy(SharedVerificationPolicy policy, bool isForce) {
  Log::Info("[MT] Set SetRealNameVerificationPolicy {0}, isForce:{1}", ClassName(policy.get()), isForce);
  IsForceRealNameVerificationPolicy = isForce;
  RealNameVerificationPolicy = std::move(policy);
}

Observable<GetRealNameInfoResult> RealNameClient::GetRealNameInfo(bool) {
  return Require(RealNameInfoSourcePolicy).GetRealNameInfo(*this);
}

Observable<SetRealName> RealNameClient::SetRealNameInfo(const std::string& name, const std::string& idCard,
                                                        const std::string& type) {
  return Require(RealNameVerificationPolicy).VerifyRealNameInfo(*this, name, idCard, type, "");
}

Observable<SetRealName> RealNameClient::StartSetRealNameObservable() {
  return Require(RealNameVerificationPolicy).StartSetRealNameViewObservable(*this);
}

std::optional<RealNameInfo> RealNameClient::GetCachedRealNameInfo(const std::string& uid) const {
  return Require(RealNameInfoSourcePolicy).GetCachedRealNameInfo(uid, false);
}

void RealNameClient::SetCacheRealNameInfo(const RealNameInfo& info) const {
  Require(RealNameInfoSourcePolicy).SetCacheRealNameInfo(info);
}

}  // namespace Tavimor::RealName::Client
