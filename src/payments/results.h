#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/sdk/common.h"
#include "base/async/observable.h"
#include "core/errors/api_exception.h"
#include "payments/client/models.h"
#include "sdkkit/agent/params.h"

// How the payment operations end. The kinds' numbers are fixed.
namespace Tavimor::Services::Accounts::Features {

using Tavimor::Payment::V1::Order;
using Tavimor::Payment::V1::OrderStatus;
using Tavimor::Payment::V1::SKU;
using ViviRor::Agent::ParamPay;

BOOST_DEFINE_ENUM_CLASS(PurchaseErrorKind, UnKnowError, OrderAlreadyClaimed, SkuNotFound, InvalidArguments,
                        OrderNotFound, OrderHasBeenExpired, Cancelled, NativePayFailure, PaymentModuleNotReady,
                        InternalError, AntiaddictionLimit)
BOOST_DEFINE_ENUM_CLASS(ClaimOrderErrorKind, UnknownError, OrderAlreadyClaimed, SkuNotFound, InvalidArguments,
                        OrderNotFound, OrderNotClaimable, OrderClosed)
BOOST_DEFINE_ENUM_CLASS(ListSkuErrorKind, UnknownError, PaymentModuleNotReady, ListSkutThrottled)
BOOST_DEFINE_ENUM_CLASS(ListOrderErrorKind, UnknownError)
BOOST_DEFINE_ENUM_CLASS(QueryOrderErrorKind, UnknownError, OrderNotFound)
BOOST_DEFINE_ENUM_CLASS(QueryOrderRetryConditionKind, OrderNotClaimable)

using ListSkuResult = Result<std::vector<SKU>, Failure<ListSkuErrorKind>>;
using PurchaseResult = Result<Order, Failure<PurchaseErrorKind>>;
/// An order, and the pay agent's report of its payment.
using NativePurchaseResult = Result<std::pair<Order, ParamPay>, Failure<PurchaseErrorKind>>;
using ClaimOrderResult = Result<Order, Failure<ClaimOrderErrorKind>>;
/// The service may answer without an order.
using QueryOrderResult = Result<std::optional<Order>, Failure<QueryOrderErrorKind>>;
using ListUnclaimedOrderResult = Result<std::vector<Order>, Failure<ListOrderErrorKind>>;
using ClaimUnShippedOrdersResult = Result<std::vector<Order>, Failure<ClaimOrderErrorKind>>;

/// Ends a purchase whose claims never got a final answer. The order may well be paid: a listing or a restore finds it.
class QueryOrderRetryError : public Error {
 public:
  explicit QueryOrderRetryError(QueryOrderRetryConditionKind type) : Error(EnumName(type)) {}
};

/// Failed results that carry the client's error.
namespace PaymentErrorResponseExtension {

using ServiceError = Core::Caught<Core::Errors::ApiException>;

Observable<PurchaseResult> ToObservablePurchaseErr(const ServiceError& e, PurchaseErrorKind errorKind);
Observable<ClaimOrderResult> ToObservableClaimOrderErr(const ServiceError& e, ClaimOrderErrorKind errorKind);

}  // namespace PaymentErrorResponseExtension
}  // namespace Tavimor::Services::Accounts::Features

namespace Tavimor::Payment::V1::GenericLoginResultExtensions {

/// Tells a player who tried to buy what they own already. Always gives (false, ""). Main thread only.
std::pair<bool, std::string> ShowUINotification(const Services::Accounts::Features::PurchaseResult& result,
                                                const std::string& payment);

}  // namespace Tavimor::Payment::V1::GenericLoginResultExtensions
