// The payment feature's purchase, from the permission check to the hand-over.
#include "accounts/sdk/hooks/common_ui_util.h"
#include "accounts/sdk/login/login_errors.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "base/json/json.h"
#include "base/numbers.h"
#include "payments/payment.h"
#include "payments/steps.h"
#include "platform/device/device.h"
#include "platform/runtime/log.h"
#include "realname/state_manager.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Features {
namespace {

namespace Errors = Core::Errors;
using Tavimor::Payment::V1::PurchaseRequest;
using ViviRor::Agent::PayState;
using ViviRor::Agent::SdkCallback;
using Kind = PurchaseErrorKind;

constexpr float kLoadingSeconds = 30;
constexpr int kClaimAttempts = 15;
constexpr Duration kClaimRetryPause = 2s;

/// What the pay agent reported.
struct PayEvent {
  ParamPay Report;
  PayState State{};
};

Ref<Node> ShowLoadingCloudSaveParent() {
  Ref<Node> parent = AccountSdkController::ShowLoadingCloudSaveParent();
  if (!parent) throw InvalidOperationError("先初始化 AccountsUI");
  return parent;
}

int64_t ParseOrderId(const std::optional<std::string>& text) {
  if (const auto id = ParseInteger<int64_t>(text.value_or(""))) return *id;
  throw FormatError("The order id is not a 64-bit decimal number.");
}

Kind CreationErrorKind(int32_t code) {
  switch (code) {
    case Errors::INVALID_INPUT:
      return Kind::InvalidArguments;
    case Errors::NOT_FOUND:
      return Kind::SkuNotFound;
    case Errors::ALREADY_EXISTS:
      return Kind::OrderAlreadyClaimed;
    default:
      return Kind::UnKnowError;
  }
}

/// A pre-pay text may report a payment that was made earlier and is still unclaimed. Nothing when it does not.
std::optional<NativePurchaseResult> EarlierPayment(const std::string& prePayText) {
  if (prePayText.empty()) return std::nullopt;
  const Json::Value prePay = Json::TryParse(prePayText).value_or(Json::Value());
  if (!prePay.IsObject()) Log::Error(prePayText);
  const std::string member = prePay["ParamPay"].ToString();
  if (member.empty()) return std::nullopt;

  std::string printable;  // never the member itself, which holds the purchase token
  try {
    ParamPay report = Json::Read<ParamPay>(member);
    printable = report.ToString();
    const Order order{.Id = ParseOrderId(report.orderId)};
    Log::Info("[中台] PrePay直接Claim：{0}, orderid:{1}", printable, order.Id);
    return NativePurchaseResult::Ok({order, std::move(report)});
  } catch (const FormatError& error) {
    // The reader's message may quote the text.
    const std::string reason = printable.empty() ? FullTypeName(typeid(error)) : Describe(error);
    Log::Info("[中台] PrePay直接Claim失败：{0}, orderid:{1} Exception:{2}", printable, 0, reason);
    return NativePurchaseResult::Err({Kind::NativePayFailure});
  }
}

std::string ProductIdOf(const Order& order) {
  try {
    return Json::Read<GenericItemConfig>(order.Payload.value_or("")).ProductId;
  } catch (const Json::JsonError&) {
    throw FormatError("ProductId not found in payload", std::current_exception());
  }
}

void OnPayCallback(const CompletionSource<PayEvent>& channel, const PayEvent& event, bool isTheSameAgent) {
  Log::Info("receive agent callback");
  Log::Info("agent onPayCallback receive: {0}", event.Report.ToString());
  Log::Info("is the some agent: {0}", isTheSameAgent);
  if (!isTheSameAgent) return;
  Log::Info("call on next");
  if (channel.TrySetResult(event)) Log::Info("call on completed");
}

NativePurchaseResult ToResult(Order order, const PayEvent& event) {
  const ParamPay& report = event.Report;
  Log::Info("receive subject");
  Log::Info("{{ Item1 = {}, orderId = {}, Item2 = {}, isTheSameAgent = True }}", report.ToString(),
            report.orderId.value_or(""), EnumName(event.State));
  switch (event.State) {
    case PayState::Success:
      // The store may have settled an older order in place of the new one.
      if (!report.orderId.value_or("").empty()) order.Id = ParseOrderId(report.orderId);
      return NativePurchaseResult::Ok({std::move(order), report});
    case PayState::Fail:
      return NativePurchaseResult::Err(
          {.Error = Kind::NativePayFailure,
           .Details = OrderedMap<std::string, std::string>{{"Reason", report.extra.value_or("")}}});
    case PayState::Cancel:
      return NativePurchaseResult::Err({Kind::Cancelled});
    default:
      return NativePurchaseResult::Err({Kind::UnKnowError});
  }
}

// These two give the end of the purchase, or nothing if the claim is worth another attempt.

std::optional<PurchaseResult> JudgeFailure(const Failure<ClaimOrderErrorKind>& failure) {
  Log::Info("ClaimOrder.MapErr: {}", failure.ToString());
  switch (failure.Error) {
    case ClaimOrderErrorKind::OrderAlreadyClaimed:
      return PurchaseResult::Err({.Error = Kind::OrderAlreadyClaimed, .Exception = failure.Exception});
    case ClaimOrderErrorKind::InvalidArguments:
      return PurchaseResult::Err({.Error = Kind::InvalidArguments, .Exception = failure.Exception});
    default:
      return std::nullopt;
  }
}

std::optional<PurchaseResult> JudgeOrder(int64_t paidOrderId, const Order& order) {
  Log::Info("ClaimOrder.AndThen: {}", paidOrderId);
  switch (order.Status) {
    case OrderStatus::Claimed:
      return PurchaseResult::Ok(order);
    case OrderStatus::Expired:
      return PurchaseResult::Err({Kind::OrderHasBeenExpired});
    case OrderStatus::New:
    case OrderStatus::Placed:
    case OrderStatus::Paid:
      return std::nullopt;
    default:
      throw ArgumentError("The status of the claimed order is out of range: " + EnumName(order.Status));
  }
}

}  // namespace

Observable<PurchaseResult> Payment::Purchase(Guid skuId, int32_t quantity, double price) {
  return Observable<PurchaseResult>([=, self = shared_from_this()](CancellationToken token) {
    return self->PurchaseIfAllowed(skuId, quantity, price, std::move(token));
  });
}

Observable<PurchaseResult> Payment::Purchase(Guid skuId, int32_t quantity) {
  return Observable<PurchaseResult>([=, self = shared_from_this()](CancellationToken token) {
    return self->PurchaseAndCloseLoading(skuId, quantity, std::move(token));
  });
}

Task<PurchaseResult> Payment::PurchaseIfAllowed(Guid skuId, int32_t quantity, double price, CancellationToken token) {
  Log::Info("[MT] Start Purchase: skuid:{0}, quantity:{1},price: {2}", skuId.ToString(), quantity, NumberText(price));
  const CheckCanPurchase allowed =
      co_await Step(RealNameStateManager::Instance().CanPurchase(price).Start(token), token);
  Log::Info("canPurchase:{}", allowed.IsOk());
  if (!allowed.IsOk()) {
    co_return PurchaseResult::Err(
        {.Error = Kind::AntiaddictionLimit, .Description = allowed.Error.LocalizationMessage});
  }
  co_return co_await PurchaseAndCloseLoading(skuId, quantity, token);
}

Task<PurchaseResult> Payment::PurchaseAndCloseLoading(Guid skuId, int32_t quantity, CancellationToken token) {
  const Task<PurchaseResult> purchase = RunPurchase(skuId, quantity, token);
  co_await WhenDone(purchase);
  if (!State.DisableLoadingScreen) CommonUiUtil::HideLoadingWindow(ShowLoadingCloudSaveParent());
  co_return co_await purchase;
}

Task<PurchaseResult> Payment::RunPurchase(Guid skuId, int32_t quantity, CancellationToken token) {
  const PrePayOutcome prePay = co_await PreparePayExtraInfo(skuId, token);
  ShowLoadingOrOfflineNotice();
  if (!prePay.IsOk()) co_return PurchaseResult::Err(prePay.Error);

  const NativePurchaseResult paid = co_await Pay({skuId, quantity, prePay.Data}, token);
  if (!paid.IsOk()) co_return PurchaseResult::Err(paid.Error);

  const auto& [order, report] = paid.Data;
  const PurchaseResult claimed = co_await ClaimWithRetries(order.Id, report.extra, token);
  if (claimed.IsOk()) HandOver(claimed.Data);
  co_return claimed;
}

Task<Payment::PrePayOutcome> Payment::PreparePayExtraInfo(Guid skuId, CancellationToken token) {
  if (!co_await EnsurePaymentModuleReady(token)) co_return PrePayOutcome::Err({Kind::PaymentModuleNotReady});
  const PayAgent::PrePayResult answer = co_await Step(GetPayAgent()->callPrePayInfo({.SkuId = skuId}), token);
  if (answer.PayWayOptionType != PayAgent::PayWayOptionType::Cancel) co_return PrePayOutcome::Ok(answer.Extra);
  Log::Info("[中台] 打印PrePay Fail Reason{}", answer.Extra.value_or(""));
  co_return PrePayOutcome::Err({Kind::Cancelled});
}

void Payment::ShowLoadingOrOfflineNotice() const {
  if (!Device::Instance().IsNetworkReachable()) {
    CommonUiUtil::ShowMsg(ShowLoadingCloudSaveParent(),
                          LoginErrorCodeExtension::Localize(LoginErrorCode::InternalError));
  } else if (!State.DisableLoadingScreen) {
    CommonUiUtil::ShowLoadingWindow(ShowLoadingCloudSaveParent(), kLoadingSeconds);
  }
}

Task<NativePurchaseResult> Payment::Pay(PurchaseRequest request, CancellationToken token) {
  if (auto earlier = EarlierPayment(request.Extra.value_or(""))) co_return std::move(*earlier);

  const PurchaseResult created = co_await Step(OrUnknownError(CreateOrder(request)), token);
  Tavimor::Payment::V1::GenericLoginResultExtensions::ShowUINotification(created, "");
  if (!created.IsOk()) co_return NativePurchaseResult::Err(created.Error);
  co_return co_await CallNativePurchase(created.Data, token);
}

Task<PurchaseResult> Payment::CreateOrder(PurchaseRequest request) {
  const auto reply = co_await Core::FromHttpRequest<Errors::ApiException>(Client.PurchaseAsync(request));
  if (!reply.IsOk()) {
    co_return co_await PaymentErrorResponseExtension::ToObservablePurchaseErr(
        reply.Error, CreationErrorKind(reply.Error->Result().Error));
  }
  if (!reply.Data.Order) throw FormatError("The reply to the purchase holds no order.");
  co_return PurchaseResult::Ok(*reply.Data.Order);
}

Task<NativePurchaseResult> Payment::CallNativePurchase(Order order, CancellationToken token) {
  Log::Info("CallNativePurchase");
  const Ref<PayAgent> agent = FindPayAgent();
  if (!agent) throw MissingError("invalid agent");

  const CompletionSource<PayEvent> channel;  // before the call, which may answer at once
  const Subscription listening = _adaptor.AgentHub->Callback().onPay.Subscribe(
      [channel, called = SdkCallback::Sender(agent)](const auto& report, PayState state, const auto& sender) {
        OnPayCallback(channel, {report.value_or(ParamPay()), state}, sender == called);
      });

  const std::string productId = ProductIdOf(order);
  Log::Info("call pay {0}, payload: {1}", order.Id, *order.Payload);
  agent->callPay(std::to_string(order.Id), productId, order.Sku_name.value_or(""), order.Charged,
                 order.Extra.value_or(""));
  Log::Info("call pay {0} finished, payload: {1}", order.Id, *order.Payload);

  const PayEvent event = co_await Step(channel.GetTask(), token);
  try {
    co_return ToResult(std::move(order), event);
  } catch (const FormatError&) {
    Log::Exception(std::current_exception());
    Log::Error("call native purchase failed");
    co_return NativePurchaseResult::Err({Kind::UnKnowError});
  }
}

// The service may hear from the store some time after the player has paid.
Task<PurchaseResult> Payment::ClaimWithRetries(int64_t orderId, std::optional<std::string> extra,
                                               CancellationToken token) {
  for (int attempt = 1;; ++attempt) {
    const ClaimOrderResult claim = co_await Step(ClaimOrder(orderId, extra).Start(), token);
    if (auto end = claim.IsOk() ? JudgeOrder(orderId, claim.Data) : JudgeFailure(claim.Error))
      co_return std::move(*end);

    const QueryOrderRetryError retry(QueryOrderRetryConditionKind::OrderNotClaimable);
    Log::Warning("claimOrder retrying... {}", retry.what());
    if (attempt == kClaimAttempts) throw retry;
    co_await Delay(kClaimRetryPause, token);
  }
}

void Payment::HandOver(const Order& order) const {
  Log::Info("ClaimOrder.AndThen.AndThen: {}", order.Id);
  orders_.UpsertOrderInCache(order);
  Log::Info("OnPurchaseResolved: {}", order.Id);
  if (const auto resolved = OnPurchaseResolved) resolved(order);  // a copy, for it may replace itself
  Log::Info("OnPurchaseResolved.Invoked: {}", order.Id);
}

}  // namespace Tavimor::Services::Accounts::Features
