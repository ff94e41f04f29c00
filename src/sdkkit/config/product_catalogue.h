#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/fields.h"
#include "sdkkit/agent/pay_agents.h"

namespace ViviRor::Config {

/// An in-app product as a store describes it.
struct ProductInfoIAP {
  using ConsumeType = Agent::BasePayAgent::ConsumeType;
  static constexpr int kInvalidPrice = -1;

  /// The game's id of the product, and the store's.
  std::string id;
  std::string channelId;
  std::string displayName;
  int count = 0;
  ConsumeType consumeType = ConsumeType::Consumable;
  /// In hundredths of the currency's unit.
  int price = 0;
  std::string isoCurrencyCode;

  ProductInfoIAP() = default;
  ProductInfoIAP(std::string productId, std::string name, std::string currency);
  ProductInfoIAP(std::string productId, int quantity);
  ProductInfoIAP(std::string productId, std::string name, int hundredths, ConsumeType type = ConsumeType::Consumable);

  bool Consumable() const { return consumeType == ConsumeType::Consumable; }
  bool IsValid() const { return price > 0; }
  /// "19.99" in every locale; empty without a valid price.
  std::string PriceText() const;

  ProductInfoIAP& SetId(std::string value) { return Set(id, std::move(value)); }
  ProductInfoIAP& SetChannelId(std::string value) { return Set(channelId, std::move(value)); }
  ProductInfoIAP& SetDisplayName(std::string value) { return Set(displayName, std::move(value)); }
  ProductInfoIAP& SetCount(int value) { return Set(count, value); }
  ProductInfoIAP& SetConsumable(ConsumeType value) { return Set(consumeType, value); }
  ProductInfoIAP& SetPrice(int value) { return Set(price, value); }

  static constexpr auto JsonFields() {
    using Self = ProductInfoIAP;
    return Json::Fields(Json::Field("id", &Self::id), Json::Field("channelId", &Self::channelId),
                        Json::Field("displayName", &Self::displayName), Json::Field("count", &Self::count),
                        Json::Field("consumeType", &Self::consumeType), Json::Field("price", &Self::price),
                        Json::Field("isoCurrencyCode", &Self::isoCurrencyCode),
                        Json::Computed("Consumable", &Self::Consumable), Json::Computed("IsValid", &Self::IsValid),
                        Json::Computed("PriceText", &Self::PriceText));
  }

 private:
  template <typename T>
  ProductInfoIAP& Set(T& member, T value) {
    member = std::move(value);
    return *this;
  }
};

/// The products that a pay agent has fetched from its store. Main thread only.
class StoreManagerIAP {
 public:
  /// A game with a class of its own provides that to the runtime before the first use.
  static StoreManagerIAP& Instance();

  virtual ~StoreManagerIAP() = default;

  /// The first match, valid until `products` changes. Null, with an error in the log, when there is none.
  ProductInfoIAP* GetProduct(std::string_view id);
  ProductInfoIAP* GetProductByChannelId(std::string_view channelId);

  /// Each takes the place of the product with its id, or is appended.
  void ReplaceProducts(std::vector<ProductInfoIAP> productInfos, bool clearOldInfos);
  void SetProductsInvalid();

  std::vector<ProductInfoIAP> products;

 protected:
  /// Called once, by the first `Instance()`, to add or change products.
  virtual void AdjustProducts() {}

 private:
  ProductInfoIAP* Find(std::string ProductInfoIAP::* key, std::string_view value);

  bool adjusted_ = false;
};

}  // namespace ViviRor::Config
