#include "sdkkit/agent/pay_agents.h"

#include "base/text.h"
#include "platform/runtime/log.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/config/product_catalogue.h"

namespace ViviRor::Agent {

BasePayAgent::BasePayAgent() {
  Accept("callConfirmPaySuccess", &BasePayAgent::callConfirmPaySuccess);
  Accept("callSetExtra", &BasePayAgent::callSetExtra);
  Accept("callConsumeChannelOrder", &BasePayAgent::callConsumeChannelOrder);
  Accept("recvPaySuccess", &BasePayAgent::recvPaySuccess);
  Accept("recvPayFail", &BasePayAgent::recvPayFail);
  Accept("recvPayCancel", &BasePayAgent::recvPayCancel);
  Accept("recvPayUnknown", &BasePayAgent::recvPayUnknown);
  Accept("recvInitProductInfos", &BasePayAgent::recvInitProductInfos);
  Accept("recvProductInfoSuccess", &BasePayAgent::recvProductInfoSuccess);
  Accept("recvProductInfoFail", &BasePayAgent::recvProductInfoFail);
  Accept("recvHistoryOrders", &BasePayAgent::recvHistoryOrders);
  Accept("recvRestoreOrder", &BasePayAgent::recvRestoreOrder);
}

Task<BasePayAgent::PrePayResult> BasePayAgent::callPrePayInfo(PrePayExtraInfo) { return CompletedTask(PrePayResult()); }

void BasePayAgent::callRequestProductInfo(std::vector<ProductRequestInfo> products) {
  requestInfoCaches = std::move(products);
  recvInitProductInfos("");
}

std::vector<Config::ProductInfoIAP> BasePayAgent::ArgToProductInfos(const std::string&) { return {}; }

auto BasePayAgent::callGetMetaProductsInfo() -> Task<IResult<std::vector<MetaProductInfo>>> {
  return CompletedTask(IResult<std::vector<MetaProductInfo>>{.isOk = true});
}

Task<std::vector<ParamPay>> BasePayAgent::callGetHistoryOrders(std::string) {
  return CompletedTask(std::vector<ParamPay>());
}

void BasePayAgent::recvRestoreOrder(const std::string& arg) {
  Hub().Callback().OnRestoreSuccess(ConvertArgToPurchaseInfo(arg), *this);
}

void BasePayAgent::ReportPay(const std::string& arg, PayState state) {
  Hub().Callback().OnPay(ConvertArgToPurchaseInfo(arg), state, *this);
}

void AndroidPayAgent::callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
                              int32_t price, const std::string& extra) {
  Call("callPay", orderId, productId, productName, std::to_string(price), extra);
}

void AndroidPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  Call("callConfirmPaySuccess", thirdPartyOrderId);
}

std::optional<ParamPay> AndroidPayAgent::ConvertArgToPurchaseInfo(const std::string& arg) {
  const std::vector<std::string> parts = Split(arg, ";");
  ParamPay purchase{.orderId = parts[0]};
  if (parts.size() > 1) purchase.productId = parts[1];
  if (parts.size() > 2) purchase.extra = parts[2];
  return purchase;
}

void AndroidPayAgent::callRequestProductInfo(ConsumeType consumeType, const std::vector<std::string>& productIds) {
  Log::Info("callRequestProductInfo:{}", productIds.size());
  Call("callRequestProductInfo", std::to_string(static_cast<int>(consumeType)), Join(productIds, ","));
}

void AndroidPayAgent::recvInitProductInfos(const std::string&) {
  Log::Info("recvInitProductInfos with SdkInited : {}", SdkInited());
  if (!Linked() || !requestInfoCaches) return;
  for (const ConsumeType type : {ConsumeType::Consumable, ConsumeType::UnConsumable}) {
    std::vector<std::string> ids;
    for (const ProductRequestInfo& product : *requestInfoCaches) {
      if (product.consumeType == type) ids.push_back(product.id);
    }
    callRequestProductInfo(type, ids);
  }
}

void AndroidPayAgent::recvProductInfoFail(const std::string& arg) { Log::Error("onPayInfoFail: {}", arg); }

}  // namespace ViviRor::Agent
