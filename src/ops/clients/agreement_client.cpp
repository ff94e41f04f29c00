/*
 * Passes the game's consent calls straight on to the one `PrivacyViewManager` and keeps no state
 * of its own; only `Setup` adds something, by turning an exception into a result.
 */
#include "ops/clients/agreement_client.h"

#include "ops/privacy/privacy_view_manager.h"
#include "platform/runtime/log.h"

namespace Tavimor::Agreement::V1 {

using Privacy::PrivacyResult;
using Privacy::PrivacyViewManager;

Task<PrivacyResult> AgreementClient::Setup() {
  try {
    // The wait has to happen inside the `try`: if the task were handed on unawaited, a failure
    // that arrives later would reach the caller and not the `catch` below.
    co_return co_await PrivacyViewManager::Instance().InitWithCommonHttpClient();
  } catch (const std::exception& error) {
    Log::Exception(std::current_exception());
    co_return PrivacyResult{false, Describe(error)};
  }
}

void AgreementClient::ShowPopWindow(int sortingOrder, std::function<void()> cb) {
  PrivacyViewManager::Instance().ShowPopWindow(sortingOrder, cb);
}

void AgreementClient::ShowPrivacyPage(int sortingOrder, std::function<void()> cb) {
  PrivacyViewManager::Instance().ShowPrivacyPage(sortingOrder, std::move(cb));
}

void AgreementClient::SetHyperLinkColor(Color color) { PrivacyViewManager::Instance().SetHyperLinkColor(color); }

void AgreementClient::SetRetryTimes(int times, std::function<void()> cb) {
  PrivacyViewManager::Instance().SetRetryTimes(times, std::move(cb));
}

std::optional<Json::Value> AgreementClient::GetPrivacyJson() {
  return PrivacyViewManager::Instance().GetAssetJObject();
}

void AgreementClient::IsNeedLoading(bool isNeedLoading) { PrivacyViewManager::Instance().IsNeedLoading(isNeedLoading); }

}  // namespace Tavimor::Agreement::V1
