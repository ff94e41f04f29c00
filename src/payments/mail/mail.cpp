#include "payments/mail/mail.h"

#include "base/async/scheduler.h"
#include "base/async/waits.h"
#include "platform/http/client.h"

namespace Tavimor::Services::Accounts::Features {
namespace {

using namespace MailService::V1;

template <typename Reply>
Task<Reply> BackToCaller(Task<Reply> call) {
  return Scheduler::Current().IsMainThread() ? ObserveOnMainThread(std::move(call)) : std::move(call);
}

}  // namespace

Mail::Mail(const std::shared_ptr<Http::Client>& httpClient) : Client(httpClient->BaseAddress(), httpClient) {}

Task<GetMailsResponse> Mail::GetMailsAsync(MailArguments customArgs) const {
  return BackToCaller(Client.GetMailsAsync({std::move(customArgs)}));
}

Task<ReadMailsResponse> Mail::ReadMailsAsync(MailIds mailBoxIds) const {
  return BackToCaller(Client.ReadMailsAsync({{std::move(mailBoxIds)}}));
}

Task<AcceptAttachmentsResponse> Mail::AcceptAttachmentsAsync(MailIds mailBoxIds) const {
  return BackToCaller(Client.AcceptAttachmentsAsync({{std::move(mailBoxIds)}}));
}

Task<DeleteMailsResponse> Mail::DeleteMailsAsync(MailIds mailBoxIds) const {
  return BackToCaller(Client.DeleteMailsAsync({{std::move(mailBoxIds)}}));
}

Task<TagMailsResponse> Mail::TagMailsAsync(MailIds mailBoxIds, MailTag tag) const {
  return BackToCaller(Client.TagMailsAsync({{std::move(mailBoxIds)}, tag}));
}

Task<UnTagMailsResponse> Mail::UnTagMailsAsync(MailIds mailBoxIds) const {
  return BackToCaller(Client.UnTagMailsAsync({{std::move(mailBoxIds)}}));
}

}  // namespace Tavimor::Services::Accounts::Features
