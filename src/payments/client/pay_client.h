#pragma once

#include "core/rest/rest_client.h"
#include "payments/client/models.h"

namespace Tavimor::Payment::V1 {

/// The payment service's catalogue and orders. Only a claim is held back on a device that reports no network; the other
/// calls are tried anyway. Usable from any thread; tasks end on the pool.
class PayClient : public Services::Core::Rest::ServiceClient {
 public:
  PayClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient);

  Task<ListSKUReply> ListSKUAsync(const ListSKURequest& body, CancellationToken token = {}) const;
  Task<ListOrderReply> ListOrderAsync(const ListOrderRequest& body, CancellationToken token = {}) const;
  Task<ListOrderReply> ListUnshippedOrdersAsync(CancellationToken token = {}) const;
  Task<ListOrderReply> ClaimUnshippedOrdersAsync(CancellationToken token = {}) const;
  Task<PurchaseReply> PurchaseAsync(const PurchaseRequest& body, CancellationToken token = {}) const;
  Task<QueryOrderReply> QueryOrderAsync(const QueryOrderRequest& body, CancellationToken token = {}) const;
  Task<ClaimReply> ClaimAsync(const ClaimRequest& body, CancellationToken token = {}) const;
};

}  // namespace Tavimor::Payment::V1
