#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/date_time.h"
#include "base/guid.h"
#include "base/json/fields.h"

// The bodies of the payment service, as plain values.
namespace Tavimor::Payment::V1 {

// Only the service moves an order through these.
BOOST_DEFINE_ENUM_CLASS(OrderStatus, New, Placed, Paid, Claimed, Expired, Canceled, Refunded)
BOOST_DEFINE_ENUM_CLASS(SKUType, OneTime, Consumable, Subscription)

/// The channel that sells a SKU. The numbers are the service's, and not those of the configuration's pay types.
enum class PayType {
  PingXX = 1,
  HuluXia,
  Steam,
  _4399,
  ShangYou,
  GooglePlay,
  AppleIAP,
  BiliBili,
  _233,
  XiaoMi,
  MoMoYu,
  HeZi4399,
  UC,
  _7723,
  ByteDance,
  KuaiShou,
  BaiDu,
  PayerMax,
  UPay,
  HuaWeiOVS
};
BOOST_DESCRIBE_ENUM(PayType, PingXX, HuluXia, Steam, _4399, ShangYou, GooglePlay, AppleIAP, BiliBili, _233, XiaoMi,
                    MoMoYu, HeZi4399, UC, _7723, ByteDance, KuaiShou, BaiDu, PayerMax, UPay, HuaWeiOVS)

/// The service's own codes in an error body, beside the common ones.
enum class PaymentErrorCodes { OrderClosed = 20001, OrderNotClaimable, OrderAlreadyClaimed, PurchaseNeedLogin };
BOOST_DESCRIBE_ENUM(PaymentErrorCodes, OrderClosed, OrderNotClaimable, OrderAlreadyClaimed, PurchaseNeedLogin)

/// One purchase of one player. The order cache stores it in this form too.
struct Order {
  int64_t Id = 0;
  DateTime Created_at;
  Guid Sku_id;
  std::optional<std::string> Sku_name;
  SKUType Sku_type{};
  int64_t Player_id = 0;
  std::string Currency;
  /// In the currency's smallest unit.
  int32_t Charged = 0;
  OrderStatus Status{};
  /// For the channel's pay call.
  std::optional<std::string> Extra;
  /// Names the goods: a `GenericItemConfig` as JSON.
  std::optional<std::string> Payload;
  /// The store's own id of the purchase.
  std::optional<std::string> Third_party_order_id;

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("id", &Order::Id).Required(), Json::Field("created_at", &Order::Created_at).Required(),
        Json::Field("sku_id", &Order::Sku_id), Json::Field("sku_name", &Order::Sku_name).OmitAbsent(),
        Json::Field("sku_type", &Order::Sku_type), Json::Field("player_id", &Order::Player_id).Required(),
        Json::Field("currency", &Order::Currency).Required(), Json::Field("charged", &Order::Charged).Required(),
        Json::Field("status", &Order::Status).Required(), Json::Field("extra", &Order::Extra).OmitAbsent(),
        Json::Field("payload", &Order::Payload).OmitAbsent(),
        Json::Field("third_party_order_id", &Order::Third_party_order_id).OmitAbsent());
  }
};

/// An entry of the catalogue.
struct SKU {
  Guid Id;
  SKUType Type{};
  std::string Name;
  std::string Desc;
  int32_t Price = 0;
  /// The price to show.
  std::string Loc_price;
  /// A `GenericItemConfig` as JSON.
  std::optional<std::string> Item_config;
  PayType Pay_type{};

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("id", &SKU::Id).Required(), Json::Field("type", &SKU::Type).Required(),
        Json::Field("name", &SKU::Name).Required(), Json::Field("desc", &SKU::Desc).Required(),
        Json::Field("price", &SKU::Price).Required(), Json::Field("loc_price", &SKU::Loc_price).Required(),
        Json::Field("item_config", &SKU::Item_config).OmitAbsent(), Json::Field("pay_type", &SKU::Pay_type));
  }
};

struct ListSKURequest {
  static constexpr auto JsonFields() { return Json::Fields(); }
};

struct ListOrderRequest {
  static constexpr auto JsonFields() { return Json::Fields(); }
};

struct PurchaseRequest {
  Guid Sku_id;
  int32_t Qty = 0;
  /// The pay agent's pre-pay text.
  std::optional<std::string> Extra;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("sku_id", &PurchaseRequest::Sku_id).Required(),
                        Json::Field("qty", &PurchaseRequest::Qty).Required(),
                        Json::Field("extra", &PurchaseRequest::Extra).OmitAbsent());
  }
};

struct QueryOrderRequest {
  int64_t Order_id = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("order_id", &QueryOrderRequest::Order_id).Required());
  }
};

struct ClaimRequest {
  int64_t Order_id = 0;
  /// What the channel added to its pay result.
  std::optional<std::string> Claim_extra;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("order_id", &ClaimRequest::Order_id).Required(),
                        Json::Field("claim_extra", &ClaimRequest::Claim_extra).OmitAbsent());
  }
};

struct ListSKUReply {
  std::vector<SKU> Skus;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("skus", &ListSKUReply::Skus).Required()); }
};

struct ListOrderReply {
  std::vector<Order> Orders;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("orders", &ListOrderReply::Orders).Required()); }
};

/// The shape of the three replies about one order.
struct OrderReply {
  std::optional<V1::Order> Order;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("order", &OrderReply::Order).OmitAbsent()); }
};

struct PurchaseReply : OrderReply {};
struct QueryOrderReply : OrderReply {};
struct ClaimReply : OrderReply {};

}  // namespace Tavimor::Payment::V1
