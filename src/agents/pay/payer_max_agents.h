#pragma once

#include "agents/pay/google_play_pay_agent.h"

namespace ViviRor::Agent {

/// Sells through Google Play, or through PayerMax's web page. The page tells the game nothing, so on that route each
/// return to the game counts as a success, and the claim at the payment service finds out the truth. Main thread only.
class GlobalAggregationAgent : public GooglePlayPayAgent {
 public:
  static constexpr std::string_view TAG = "GlobalAggregationAgent";

  bool isPayerMax = false;

  /// Picks the route: any pay type but "GooglePlay" is PayerMax.
  void callSetExtra(const std::string& payType) override { isPayerMax = payType != "GooglePlay"; }

  /// For PayerMax, `extra` is a JSON object with the page's "redirectUrl". Without one the payment fails at once.
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName, int32_t price,
               const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra) override;

  using GooglePlayPayAgent::callRequestProductInfo;
  void callRequestProductInfo(std::vector<ProductRequestInfo> products) override;
  void recvInitProductInfos(const std::string& arg) override;
  Task<MetaResult> callGetMetaProductsInfo() override;

 private:
  void OnFocus(bool focused) override;
};

/// PayerMax without an Android side: it only logs, and opens the placeholder page of the build settings.
class PayerMaxPayAgent : public BasePayAgent {
 public:
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName, int32_t price,
               const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string&) override { return std::nullopt; }
  void recvInitProductInfos(const std::string&) override {}
};

}  // namespace ViviRor::Agent
