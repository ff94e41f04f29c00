#pragma once

#include "core/rest/rest_client.h"
#include "payments/mail/models.h"

namespace Tavimor::MailService::V1 {

/// The mails of whoever the HTTP client's bearer token names. Usable from any thread; tasks end on the pool.
class MailClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<GetMailsResponse> GetMailsAsync(const GetMailsRequest& body, CancellationToken token = {}) const;
  Task<ReadMailsResponse> ReadMailsAsync(const ReadMailsRequest& body, CancellationToken token = {}) const;
  Task<AcceptAttachmentsResponse> AcceptAttachmentsAsync(const AcceptAttachmentsRequest& body,
                                                         CancellationToken token = {}) const;
  Task<DeleteMailsResponse> DeleteMailsAsync(const DeleteMailsRequest& body, CancellationToken token = {}) const;
  Task<TagMailsResponse> TagMailsAsync(const TagMailsRequest& body, CancellationToken token = {}) const;
  Task<UnTagMailsResponse> UnTagMailsAsync(const UnTagMailsRequest& body, CancellationToken token = {}) const;
};

}  // namespace Tavimor::MailService::V1
