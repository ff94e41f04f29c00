#include "sdkkit/config/product_catalogue.h"

#include <algorithm>

#include "platform/runtime/runtime.h"

namespace ViviRor::Config {

ProductInfoIAP::ProductInfoIAP(std::string productId, std::string name, std::string currency)
    : id(std::move(productId)), displayName(std::move(name)), isoCurrencyCode(std::move(currency)) {}

ProductInfoIAP::ProductInfoIAP(std::string productId, int quantity) : id(std::move(productId)), count(quantity) {}

ProductInfoIAP::ProductInfoIAP(std::string productId, std::string name, int hundredths, ConsumeType type)
    : id(std::move(productId)), displayName(std::move(name)), consumeType(type), price(hundredths) {}

std::string ProductInfoIAP::PriceText() const {
  return IsValid() ? fmt::format("{}.{:02}", price / 100, price % 100) : "";
}

StoreManagerIAP& StoreManagerIAP::Instance() {
  auto& store = Runtime::Current().Get<StoreManagerIAP>();
  if (!std::exchange(store.adjusted_, true)) store.AdjustProducts();
  return store;
}

ProductInfoIAP* StoreManagerIAP::GetProduct(std::string_view id) {
  ProductInfoIAP* product = Find(&ProductInfoIAP::id, id);
  if (!product) Log::Error("IAP product not fount by id : {0}, products list count : {1}", id, products.size());
  return product;
}

ProductInfoIAP* StoreManagerIAP::GetProductByChannelId(std::string_view channelId) {
  ProductInfoIAP* product = Find(&ProductInfoIAP::channelId, channelId);
  if (!product)
    Log::Error("IAP product not fount by channelId : {0}, products list count : {1}", channelId, products.size());
  return product;
}

void StoreManagerIAP::ReplaceProducts(std::vector<ProductInfoIAP> productInfos, bool clearOldInfos) {
  if (clearOldInfos) products.clear();
  for (ProductInfoIAP& product : productInfos) {
    ProductInfoIAP* known = Find(&ProductInfoIAP::id, product.id);
    (known ? *known : products.emplace_back()) = std::move(product);
  }
}

void StoreManagerIAP::SetProductsInvalid() {
  for (ProductInfoIAP& product : products) product.price = ProductInfoIAP::kInvalidPrice;
}

ProductInfoIAP* StoreManagerIAP::Find(std::string ProductInfoIAP::* key, std::string_view value) {
  const auto found = std::ranges::find(products, value, key);
  return found == products.end() ? nullptr : &*found;
}

}  // namespace ViviRor::Config
