#pragma once

#include "payments/mail/mail_client.h"

namespace Tavimor::Services::Accounts::Features {

/// The signed-in player's mailbox, for the game. Replies and errors are the client's, unchanged. Usable from any
/// thread; a call made on the main thread also ends there.
class Mail {
 public:
  explicit Mail(const std::shared_ptr<Http::Client>& httpClient);

  Task<MailService::V1::GetMailsResponse> GetMailsAsync(MailService::V1::MailArguments customArgs) const;
  Task<MailService::V1::ReadMailsResponse> ReadMailsAsync(MailService::V1::MailIds mailBoxIds) const;
  Task<MailService::V1::AcceptAttachmentsResponse> AcceptAttachmentsAsync(MailService::V1::MailIds mailBoxIds) const;
  Task<MailService::V1::DeleteMailsResponse> DeleteMailsAsync(MailService::V1::MailIds mailBoxIds) const;
  Task<MailService::V1::TagMailsResponse> TagMailsAsync(MailService::V1::MailIds mailBoxIds,
                                                        MailService::V1::MailTag tag) const;
  Task<MailService::V1::UnTagMailsResponse> UnTagMailsAsync(MailService::V1::MailIds mailBoxIds) const;

  MailService::V1::MailClient Client;
};

}  // namespace Tavimor::Services::Accounts::Features
