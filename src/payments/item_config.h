#pragma once

#include <string>

#include "base/json/fields.h"

namespace Tavimor::Services::Accounts::Features {

/// Links a SKU or an order to a product of the store and to a prop of the game. A plain value.
struct GenericItemConfig {
  std::string ProductId;
  std::string PropId;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("productId", &GenericItemConfig::ProductId),
                        Json::Field("propId", &GenericItemConfig::PropId));
  }
};

}  // namespace Tavimor::Services::Accounts::Features
