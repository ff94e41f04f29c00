#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "sdkkit/agent/pay_agents.h"

namespace ViviRor::Agent {

/// The pay agent of Google Play builds, whose messages are JSON. It also fetches the store's prices, collects the
/// purchases that are not consumed yet, and keeps handed-over orders in a file until they are confirmed. Main thread
/// only.
class GooglePlayPayAgent : public AndroidPayAgent, public ISdkRestore {
 public:
  using MetaResult = IResult<std::vector<MetaProductInfo>>;

  struct GoogleSkuMeta {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string isoCurrencyCode;
    std::string localizedDescription;
    Decimal localizedPrice;

    static constexpr auto JsonFields() {
      using Self = GoogleSkuMeta;
      return Json::Fields(Json::Field("localizedPriceString", &Self::localizedPriceString),
                          Json::Field("localizedTitle", &Self::localizedTitle),
                          Json::Field("isoCurrencyCode", &Self::isoCurrencyCode),
                          Json::Field("localizedDescription", &Self::localizedDescription),
                          Json::Field("localizedPrice", &Self::localizedPrice));
    }
  };

  /// A product as the Android side sends it.
  struct GoogleSkuInfo {
    std::string id;
    std::string skuType;
    std::optional<GoogleSkuMeta> metadata;
    bool availableToPurchase = false;
    std::string transactionID;
    std::string receipt;
    /// Marks the element that ends the list, which is no product.
    bool isFinish = false;

    /// Needs the `metadata`. What the price has beyond hundredths is dropped.
    Config::ProductInfoIAP ToProductInfoIAP() const;

    static constexpr auto JsonFields() {
      using Self = GoogleSkuInfo;
      return Json::Fields(Json::Field("id", &Self::id), Json::Field("skuType", &Self::skuType),
                          Json::Field("metadata", &Self::metadata),
                          Json::Field("availableToPurchase", &Self::availableToPurchase),
                          Json::Field("transactionID", &Self::transactionID), Json::Field("receipt", &Self::receipt),
                          Json::Field("isFinish", &Self::isFinish));
    }
  };

  struct OrderCaches {
    std::vector<CacheOrderInfo> orderList;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field("orderList", &OrderCaches::orderList)); }
  };

  GooglePlayPayAgent();

  // Buying.
  void callSetVarnekUserId(const std::string& userId);
  void callSetVarnekPlayerId(const std::string& playerId);
  /// Nothing for an empty argument.
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) override;
  /// A purchase that belongs to no order of the payment service is a failure, and an empty argument is `Unknown`.
  void recvPaySuccess(const std::string& arg) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  void callConsumeChannelOrder(const std::string& thirdOrderId) override { callConfirmPaySuccess(thirdOrderId); }

  // The store's products.
  bool callHasFetchProductFinish() const;
  /// The prices of the products of the last `callRequestProductInfo`. Requests that overlap get the same answer.
  Task<MetaResult> callGetMetaProductsInfo() override;
  void recvProductInfoSuccess(const std::string& answer) override;
  void recvSdkNotInit();

  // Purchases that are not consumed yet.
  /// False while the Android side is sending a history.
  bool callHasFetchPurchaseFinish() const;
  void callSetHasFetchPurchaseFinish(bool finished);
  /// While a history is being sent, this is the previous request; without one it fails with `InvalidOperationError`.
  Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra) override;
  /// The orders and the marker that counts them come in any order, and in any number of batches.
  void recvHistoryOrders(const std::string& batch) override;
  void callRestoreAllUnConsumeProducts(const std::string& extra) override;
  void callRestoreOrder(const ParamPay& /*order*/) override {}
  void recvRestoreOrder(const std::string& arg) override;

  // The order cache.
  static std::filesystem::path GameConfigPath();
  static const std::string& secretKey();
  /// Nothing when the file is missing or unreadable.
  static std::optional<OrderCaches> LoadOrderCaches();
  static void SaveOrderCache(const OrderCaches& caches);
  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override;
  static void RemoveOrderFromPendingKeychain(const std::string& thirdPartyOrderId);

 private:
  /// What has arrived of one history.
  struct History {
    std::vector<ParamPay> resultOrderList;
    /// Out of reach until the marker has come.
    int32_t needWaitPurchaseCount = std::numeric_limits<int32_t>::max();
    int32_t currentWait = 0;
  };

  MetaResult KnownProducts() const;
  void ReadHistoryBatch(const std::string& batch);

  History history_;
  std::optional<CompletionSource<std::vector<ParamPay>>> recvHistoryOrderTask;
};

}  // namespace ViviRor::Agent
