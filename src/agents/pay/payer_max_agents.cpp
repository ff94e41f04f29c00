/*
 * Sends each payment call either to the inherited Google Play code or to a web page.
 * `GlobalAggregationAgent` reads `isPayerMax` anew in each override, so `callSetExtra` has to pick
 * the route before the calls that depend on it. `PayerMaxPayAgent` stands apart from that switch
 * and shares no state with it.
 */
#include "agents/pay/payer_max_agents.h"

#include "agents/message_text.h"
#include "platform/device/device.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/logs/log_utils.h"

namespace ViviRor::Agent {
namespace {

using Util::LogUtils::ShowLog;

constexpr std::string_view kPayerMaxModule = "[中台] PayerMax";

/// Empty when the payment service sent none.
std::string RedirectUrl(const std::string& extra) {
  if (extra.empty()) {
    ShowLog(GlobalAggregationAgent::TAG, "服务器返回的重定向URL为空！！！");
    return {};
  }
  // An object without the member counts the same as an empty `extra`: `callPay` reports a failure
  // and opens nothing.
  std::string url = MemberText(ParseObject(extra), "redirectUrl").value_or("");
  Log::Info("redirectUrl: {}", url);
  return url;
}

}  // namespace

void GlobalAggregationAgent::callPay(const std::string& orderId, const std::string& productId,
                                     const std::string& productName, int32_t price, const std::string& extra) {
  if (!isPayerMax) return GooglePlayPayAgent::callPay(orderId, productId, productName, price, extra);
  const std::string url = RedirectUrl(extra);
  if (url.empty()) return Hub().Callback().OnPayFail(ParamPay(), *this);
  Device::Instance().OpenUrl(url);
}

void GlobalAggregationAgent::OnFocus(bool focused) {
  // The report is an empty `ParamPay`, so the receiver cannot tell from it which order is meant.
  if (focused && isPayerMax) Hub().Callback().OnPaySuccess(ParamPay(), *this);
}

void GlobalAggregationAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  // The web route makes no purchase in the store, so there is none to confirm there.
  if (!isPayerMax) GooglePlayPayAgent::callConfirmPaySuccess(thirdPartyOrderId);
}

Task<std::vector<ParamPay>> GlobalAggregationAgent::callGetHistoryOrders(std::string extra) {
  // A task that has already ended, so a caller that awaits it goes straight on with an empty list.
  return isPayerMax ? CompletedTask(std::vector<ParamPay>())
                    : GooglePlayPayAgent::callGetHistoryOrders(std::move(extra));
}

void GlobalAggregationAgent::callRequestProductInfo(std::vector<ProductRequestInfo> products) {
  if (!isPayerMax) GooglePlayPayAgent::callRequestProductInfo(std::move(products));
}

void GlobalAggregationAgent::recvInitProductInfos(const std::string& arg) {
  if (!isPayerMax) GooglePlayPayAgent::recvInitProductInfos(arg);
}

auto GlobalAggregationAgent::callGetMetaProductsInfo() -> Task<MetaResult> {
  // Reports success without any products, so the caller does not take the missing prices for a
  // failed request.
  return isPayerMax ? CompletedTask(MetaResult{.isOk = true}) : GooglePlayPayAgent::callGetMetaProductsInfo();
}

void PayerMaxPayAgent::callPay(const std::string&, const std::string&, const std::string&, int32_t,
                               const std::string& extra) {
  ShowLog(kPayerMaxModule, "callPay Extra:" + extra);
  Device::Instance().OpenUrl(Runtime::Current().Settings().PayerMaxPlaceholderUrl);
}

void PayerMaxPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  ShowLog(kPayerMaxModule, "callConfirmPaySuccess Extra:" + thirdPartyOrderId + " ");
}

}  // namespace ViviRor::Agent
