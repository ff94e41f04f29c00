#include "payments/client/pay_client.h"

#include "base/json/json.h"
#include "core/json_converters.h"

namespace Tavimor::Payment::V1 {

using Services::Core::Rest::Endpoint;
using Services::Core::Rest::OfflineCheck;

PayClient::PayClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient)
    : ServiceClient(std::move(baseUrl), std::move(httpClient),
                    {.Offline = OfflineCheck::AfterFailedSend,
                     .UpdateJsonSerializerSettings = Services::Core::ValueToStringConverter::AddTo}) {}

Task<ListSKUReply> PayClient::ListSKUAsync(const ListSKURequest& body, CancellationToken token) const {
  return Post<ListSKUReply>("/v1/Pay/ListSKU", body, token);
}

Task<ListOrderReply> PayClient::ListOrderAsync(const ListOrderRequest& body, CancellationToken token) const {
  return Post<ListOrderReply>("/v1/Pay/ListOrder", body, token);
}

Task<ListOrderReply> PayClient::ListUnshippedOrdersAsync(CancellationToken token) const {
  return Post<ListOrderReply>("/v1/Pay/ListUnshippedOrders", token);
}

Task<ListOrderReply> PayClient::ClaimUnshippedOrdersAsync(CancellationToken token) const {
  return Post<ListOrderReply>("/v1/Pay/ClaimUnshippedOrders", token);
}

Task<PurchaseReply> PayClient::PurchaseAsync(const PurchaseRequest& body, CancellationToken token) const {
  return Post<PurchaseReply>("/v1/Pay/Purchase", body, token);
}

Task<QueryOrderReply> PayClient::QueryOrderAsync(const QueryOrderRequest& body, CancellationToken token) const {
  return Post<QueryOrderReply>("/v1/Pay/QueryOrder", body, token);
}

Task<ClaimReply> PayClient::ClaimAsync(const ClaimRequest& body, CancellationToken token) const {
  return Post<ClaimReply>(Endpoint("/v1/Pay/Claim").With(OfflineCheck::BeforeSending), body, token);
}

}  // namespace Tavimor::Payment::V1
