#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/guid.h"
#include "sdkkit/agent/params.h"
#include "sdkkit/agent/sdk_agent.h"

namespace ViviRor::Config {
struct ProductInfoIAP;
}

namespace ViviRor::Agent {

/// Marks an interface that agents may have beside their role; `AgentHub::GetInterfaces` finds those that do.
class ISdkAgent {
 public:
  virtual ~ISdkAgent() = default;
};

/// A pay agent that can restore the store's purchases.
class ISdkRestore : public ISdkAgent {
 public:
  virtual void callRestoreAllUnConsumeProducts(const std::string& extra) = 0;
  virtual void callRestoreOrder(const ParamPay& order) = 0;
};

/// The role that runs purchases through a channel's payment SDK, and reports each outcome as `SdkCallback::onPay`. Main
/// thread only.
class BasePayAgent : public SdkAgent {
 public:
  enum class ConsumeType { Consumable, UnConsumable, Subscription };

  /// Whether the user chose a way to pay, or closed the chooser.
  enum class PayWayOptionType { Select, Cancel };

  struct ProductRequestInfo {
    /// The store's id of the product.
    std::string id;
    ConsumeType consumeType = ConsumeType::Consumable;
    Guid skuId;
  };

  struct PrePayExtraInfo {
    std::string ProductId;
    Guid SkuId;
  };

  struct PrePayResult {
    /// What the channel adds to the order that the payment service creates.
    std::optional<std::string> Extra;
    BasePayAgent::PayWayOptionType PayWayOptionType = BasePayAgent::PayWayOptionType::Select;
  };

  /// A product's price as the store states it.
  struct MetaProductInfo {
    std::string id;
    std::string price;
    std::string isoCurrencyCode;
  };

  template <typename T>
  struct IResult {
    bool isOk = false;
    std::string extra;
    std::optional<T> Data;
  };

  /// A store purchase that is kept until the payment service has granted it.
  struct CacheOrderInfo {
    std::optional<std::string> ProductId;
    std::optional<std::string> ThirdPartyOrderId;
    std::optional<std::string> PurchaseToken;
    std::optional<std::string> OrderId;
    DateTime Created_at;
    std::optional<std::string> Extra;

    static constexpr auto JsonFields() {
      using Self = CacheOrderInfo;
      return Json::Fields(Json::Field("ProductId", &Self::ProductId),
                          Json::Field("ThirdPartyOrderId", &Self::ThirdPartyOrderId),
                          Json::Field("PurchaseToken", &Self::PurchaseToken), Json::Field("OrderId", &Self::OrderId),
                          Json::Field("Created_at", &Self::Created_at), Json::Field("Extra", &Self::Extra));
    }
  };

  struct PingppExtra {
    std::optional<std::string> Channel;
    std::optional<std::string> ClientIp;

    static constexpr auto JsonFields() {
      return Json::Fields(Json::Field("Channel", &PingppExtra::Channel),
                          Json::Field("ClientIp", &PingppExtra::ClientIp));
    }
  };

  /// What a channel agent writes into `ParamPay::extra` when a purchase fails.
  struct PurchaseFailDetail {
    std::optional<std::string> Reason;
    int32_t ErrorCode = 0;

    static constexpr auto JsonFields() {
      return Json::Fields(Json::Field("Reason", &PurchaseFailDetail::Reason),
                          Json::Field("ErrorCode", &PurchaseFailDetail::ErrorCode));
    }
  };

  // Buying.
  virtual Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info);
  virtual void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
                       int32_t price, const std::string& extra) = 0;
  /// The payment service has granted the channel's order.
  virtual void callConfirmPaySuccess(const std::string& thirdPartyOrderId) = 0;
  virtual void recvPaySuccess(const std::string& arg) { ReportPay(arg, PayState::Success); }
  virtual void recvPayFail(const std::string& arg) { ReportPay(arg, PayState::Fail); }
  virtual void recvPayCancel(const std::string& arg) { ReportPay(arg, PayState::Cancel); }
  virtual void recvPayUnknown(const std::string& arg) { ReportPay(arg, PayState::Unknown); }
  /// Reads the argument of those four messages, and of `recvRestoreOrder`.
  virtual std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) = 0;
  virtual std::string GetExtraData() { return {}; }
  virtual void callSetExtra(const std::string& /*extra*/) {}

  // The store's products.
  /// Keeps the list, and has `recvInitProductInfos` ask for it.
  virtual void callRequestProductInfo(std::vector<ProductRequestInfo> products);
  virtual void callRequestProductInfo(ConsumeType /*consumeType*/, const std::vector<std::string>& /*productIds*/) {}
  /// The store is ready for product queries.
  virtual void recvInitProductInfos(const std::string& arg) = 0;
  virtual void recvProductInfoSuccess(const std::string& /*arg*/) {}
  virtual void recvProductInfoFail(const std::string& /*arg*/) {}
  /// Reads the argument of `recvProductInfoSuccess`.
  virtual std::vector<Config::ProductInfoIAP> ArgToProductInfos(const std::string& arg);
  virtual Task<IResult<std::vector<MetaProductInfo>>> callGetMetaProductsInfo();

  // Orders of earlier runs.
  virtual Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra);
  virtual void recvHistoryOrders(const std::string& /*extra*/) {}
  virtual void callShowHistoryOrder(const std::vector<std::string>& /*records*/) {}
  virtual void recvRestoreOrder(const std::string& arg);
  virtual void callConsumeAllOrders() {}
  virtual void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& /*orders*/) {}
  virtual void callConsumeChannelOrder(const std::string& /*thirdOrderId*/) {}

 protected:
  BasePayAgent();

  /// The products that were asked for last.
  std::optional<std::vector<ProductRequestInfo>> requestInfoCaches;

 private:
  void ReportPay(const std::string& arg, PayState state);
};

/// Forwards to the linked pay agent of the Android side, whose messages read "order id;product id;extra".
class AndroidPayAgent : public BasePayAgent {
 public:
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName, int32_t price,
               const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) override;

  using BasePayAgent::callRequestProductInfo;
  void callRequestProductInfo(ConsumeType consumeType, const std::vector<std::string>& productIds) override;
  /// Asks for the consumable and the lasting products of the kept list, once linked. Subscriptions are never asked for.
  void recvInitProductInfos(const std::string& arg) override;
  void recvProductInfoFail(const std::string& arg) override;
};

/// Stands in when the configuration names no pay agent.
class EmptyPayAgent : public BasePayAgent {
 public:
  bool SdkInited() const override { return true; }
  void callPay(const std::string&, const std::string&, const std::string&, int32_t, const std::string&) override {}
  void callConfirmPaySuccess(const std::string&) override {}
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string&) override { return std::nullopt; }
  void recvInitProductInfos(const std::string&) override {}
};

}  // namespace ViviRor::Agent
