/*
 * Turns a caught service error into an observable of a failed result, so that callers get a value
 * to inspect and not an exception. The purchase and claim versions share one template and differ
 * only in their outcome and kind. Apart from that, a purchase refused because the order was
 * already claimed is shown to the player as a message.
 */
#include "payments/results.h"

#include "accounts/sdk/hooks/common_ui_util.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"

namespace Tavimor::Services::Accounts::Features::PaymentErrorResponseExtension {
namespace {

template <typename Outcome, typename Kind>
Observable<Outcome> Failed(const ServiceError& e, Kind kind) {
  // The task is complete from the start. The original exception travels along with the kind, so
  // its details are not lost.
  return Observable<Outcome>::FromTask(CompletedTask(Outcome::Err({.Error = kind, .Exception = e.Pointer()})));
}

}  // namespace

Observable<PurchaseResult> ToObservablePurchaseErr(const ServiceError& e, PurchaseErrorKind errorKind) {
  return Failed<PurchaseResult>(e, errorKind);
}

Observable<ClaimOrderResult> ToObservableClaimOrderErr(const ServiceError& e, ClaimOrderErrorKind errorKind) {
  return Failed<ClaimOrderResult>(e, errorKind);
}

}  // namespace Tavimor::Services::Accounts::Features::PaymentErrorResponseExtension

namespace Tavimor::Payment::V1::GenericLoginResultExtensions {

using namespace Services::Accounts;

std::pair<bool, std::string> ShowUINotification(const Services::Accounts::Features::PurchaseResult& result,
                                                const std::string& /*payment*/) {
  using Services::Accounts::Features::PurchaseErrorKind;
  // The error is read only once the result is known to be a failure.
  if (!result.IsOk() && result.Error.Error == PurchaseErrorKind::OrderAlreadyClaimed) {
    CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), ErrorCodeText(LegacyErrCode::Owned));
  }
  return {false, ""};
}

}  // namespace Tavimor::Payment::V1::GenericLoginResultExtensions
