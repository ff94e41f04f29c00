#include "payments/mail/mail_client.h"

#include "base/json/json.h"

namespace Tavimor::MailService::V1 {

Task<GetMailsResponse> MailClient::GetMailsAsync(const GetMailsRequest& body, CancellationToken token) const {
  return Post<GetMailsResponse>("/Mail/GetMails", body, token);
}

Task<ReadMailsResponse> MailClient::ReadMailsAsync(const ReadMailsRequest& body, CancellationToken token) const {
  return Post<ReadMailsResponse>("/Mail/ReadMails", body, token);
}

Task<AcceptAttachmentsResponse> MailClient::AcceptAttachmentsAsync(const AcceptAttachmentsRequest& body,
                                                                   CancellationToken token) const {
  return Post<AcceptAttachmentsResponse>("/Mail/AcceptAttachments", body, token);
}

Task<DeleteMailsResponse> MailClient::DeleteMailsAsync(const DeleteMailsRequest& body, CancellationToken token) const {
  return Post<DeleteMailsResponse>("/Mail/DeleteMails", body, token);
}

Task<TagMailsResponse> MailClient::TagMailsAsync(const TagMailsRequest& body, CancellationToken token) const {
  return Post<TagMailsResponse>("/Mail/TagMails", body, token);
}

Task<UnTagMailsResponse> MailClient::UnTagMailsAsync(const UnTagMailsRequest& body, CancellationToken token) const {
  return Post<UnTagMailsResponse>("/Mail/UnTagMails", body, token);
}

}  // namespace Tavimor::MailService::V1
