/*
 * Checks how a product prints its price and how the store merges new products into its list. A
 * game supplies its own store by deriving from StoreManagerIAP and providing it to the runtime.
 */
#include "sdkkit/config/product_catalogue.h"

#include <gmock/gmock.h>

#include "support/rows.h"
#include "support/test_runtime.h"

namespace ViviRor::Config {
namespace {

TEST(ProductCatalogue, PricesHaveTwoExactDecimals) {
  // Prices are whole hundredths, and the largest int has more digits than a float could keep. Zero
  // and less give no text.
  for (auto [price, text] :
       Testing::Rows<int, std::string>{{1999, "19.99"}, {5, "0.05"}, {INT32_MAX, "21474836.47"}, {0, ""}, {-1, ""}}) {
    EXPECT_EQ(ProductInfoIAP().SetPrice(price).PriceText(), text);
  }
}

TEST(ProductCatalogue, ReplacesProductsByIdAndKeepsTheirPlaces) {
  struct GameStore : StoreManagerIAP {
    void AdjustProducts() override { Instance().products.emplace_back("gem", 10); }
  };
  Testing::TestRuntime runtime;
  runtime->Provide<StoreManagerIAP>(std::make_shared<GameStore>());
  StoreManagerIAP& store = StoreManagerIAP::Instance();

  // With false the list is kept: the second "pass" takes the place of the first, which leaves gem
  // and pass.
  store.ReplaceProducts({{"pass", "Old", 100}, ProductInfoIAP("pass", "Pass", 600).SetChannelId("store.pass")}, false);
  EXPECT_EQ(store.GetProduct("gem")->count, 10);
  EXPECT_EQ(store.GetProductByChannelId("store.pass"), &store.products.at(1));
  EXPECT_FALSE(store.GetProduct("Gem"));
  EXPECT_TRUE(runtime.Log().Contains("IAP product not fount by id : Gem, products list count : 2"));

  store.SetProductsInvalid();
  EXPECT_FALSE(store.GetProduct("pass")->IsValid());
  // With true the old products go, and gem is not added again.
  store.ReplaceProducts({{"coin", 1}}, true);
  EXPECT_EQ(StoreManagerIAP::Instance().products.size(), 1U);
}

}  // namespace
}  // namespace ViviRor::Config
