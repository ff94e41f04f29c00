/*
 * Keeps mail in a map from user to mailbox and answers the "/Mail/" routes from it. `Serve` turns
 * a request into a typed body and a user, takes the lock and runs one of the free functions on
 * that user's mailbox. The batch functions go through `ChangeEach`, which applies one change per
 * id and collects the ids that failed. `Send` adds mail from the program's side under the same
 * lock.
 */
#include "backend/mailbox_service.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "accounts/clients/error_codes.h"
#include "backend/json_endpoint.h"

namespace Tavimor::Sandbox {
namespace {

using namespace MailService::V1;
using Mailbox = std::vector<ApiMailResponse>;

/// `change` gets the place of each named mail that exists, and says whether it succeeded.
template <typename Change>
MailBatchResponse ChangeEach(Mailbox& mailbox, const MailBatchRequest& request, Change change) {
  const std::vector<Guid> ids = request.MailBoxIds.value_or(std::vector<Guid>());
  std::vector<Guid> failed;
  for (const Guid& id : ids) {
    // Searched anew for each id, since `Delete` erases from the vector and so makes earlier
    // iterators invalid.
    const auto mail = std::ranges::find_if(mailbox, [&](const auto& each) { return each.MailBox->MailBoxId == id; });
    if (mail == mailbox.end() || !change(mail)) failed.push_back(id);
  }
  if (failed.empty()) return {};
  // One unknown id among three gives `PartialOk` (1 < 3), two failures out of two give `Failed`. A
  // request without ids has no failures and has returned above.
  return {failed.size() < ids.size() ? MailErrCode::PartialOk : MailErrCode::Failed, failed};
}

GetMailsResponse List(Mailbox& mailbox, const GetMailsRequest&) { return {mailbox}; }

MailBatchResponse Read(Mailbox& mailbox, const MailBatchRequest& request) {
  return ChangeEach(mailbox, request, [](auto mail) {
    mail->IsRead = true;
    return true;
  });
}

MailBatchResponse Accept(Mailbox& mailbox, const MailBatchRequest& request) {
  // `exchange` gives the old flag, so a second accept counts as failed, even when one request
  // names the same id twice.
  return ChangeEach(mailbox, request, [](auto mail) { return !std::exchange(mail->IsAccepted, true); });
}

MailBatchResponse Delete(Mailbox& mailbox, const MailBatchRequest& request) {
  return ChangeEach(mailbox, request, [&](auto mail) {
    if (mail->Tag == MailTag::DeleteNever) return false;
    mailbox.erase(mail);
    return true;
  });
}

MailBatchResponse Tag(Mailbox& mailbox, const TagMailsRequest& request) {
  return ChangeEach(mailbox, request, [&](auto mail) {
    mail->Tag = request.Tag;
    return true;
  });
}

// Only the batch part is given, so the mails get the tag that a `TagMailsRequest` has by default.
MailBatchResponse UnTag(Mailbox& mailbox, const MailBatchRequest& request) { return Tag(mailbox, {request}); }

}  // namespace

class MailboxService::State : public std::enable_shared_from_this<State> {
 public:
  explicit State(AccountService accounts) : accounts_(std::move(accounts)) {}

  template <typename Answer, typename Body>
  void Serve(Server& server, const std::string& name, Answer (*endpoint)(Mailbox&, const Body&)) {
    // The handler owns a share of the state, so the mails outlast the `MailboxService` for as long
    // as the route exists.
    server.On("/Mail/" + name, [self = shared_from_this(), endpoint](const Request& request) {
      return AnswerJson<Body>(request, {}, [&](const Body& body) {
        const std::optional<int64_t> user = self->accounts_.UserOf(request);
        if (!user) throw Refusal(Services::UserAuthService::LoginErrorKind::Unauthenticated, {}, 401);
        const std::lock_guard lock(self->Mutex);
        // A user without mail gets an empty mailbox here. The answer is built while the lock is
        // held, as it may copy the whole mailbox.
        return endpoint(self->Mailboxes[*user], body);
      });
    });
  }

  std::mutex Mutex;
  std::map<int64_t, Mailbox> Mailboxes;

 private:
  const AccountService accounts_;
};

MailboxService::MailboxService(Server& server, AccountService accounts)
    : state_(std::make_shared<State>(std::move(accounts))) {
  state_->Serve(server, "GetMails", List);
  state_->Serve(server, "ReadMails", Read);
  state_->Serve(server, "AcceptAttachments", Accept);
  state_->Serve(server, "DeleteMails", Delete);
  state_->Serve(server, "TagMails", Tag);
  state_->Serve(server, "UnTagMails", UnTag);
}

Guid MailboxService::Send(int64_t userId, ApiMailBoxResponse mail) const {
  mail.MailBoxId = Guid::NewGuid();
  mail.SendTime = DateTime(std::chrono::system_clock::now());
  const std::lock_guard lock(state_->Mutex);
  state_->Mailboxes[userId].push_back({.MailBox = mail});
  return mail.MailBoxId;
}

}  // namespace Tavimor::Sandbox
