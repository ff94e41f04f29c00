/*
 * Checks the payment and mail HTTP clients from both ends: the requests they send and how they
 * read replies or report errors. The fixture points both clients at one TestBackend whose answers
 * each test scripts. The last test instead runs the mail client against the sandbox mailbox
 * service with a signed-in account, so that state carries over from call to call.
 */
#include <gmock/gmock.h>

#include "backend/mailbox_service.h"
#include "payments/client/pay_client.h"
#include "payments/mail/mail.h"
#include "support/rows.h"
#include "support/test_accounts.h"

namespace Tavimor::Testing {
namespace {

using namespace MailService::V1;
using Payment::V1::PayClient;
using Services::Accounts::Features::Mail;
using Services::Core::Errors::ApiException;

class Clients : public testing::Test {
 protected:
  // The backend is built on the runtime and both clients use its HTTP client, so this order has to
  // stay.
  TestRuntime runtime;
  TestBackend backend{runtime};
  const PayClient pay{backend.Client->BaseAddress(), backend.Client};
  const Mail mail{backend.Client};
};

TEST_F(Clients, SpeakToAllThirteenEndpoints) {
  // Parsed in upper case but expected in lower case below, which pins down how ids are written to
  // JSON.
  const Guid id = Guid::Parse("0A1B2C3D-0000-4000-8000-00000000000F");
  const std::string guid = R"("0a1b2c3d-0000-4000-8000-00000000000f")";
  // The id is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992. It
  // therefore has to be read as a 64-bit integer. The attachment count in the mail reply uses the
  // same number.
  const std::string order = R"({"id":9007199254740993,"created_at":"2024-03-01T08:00:00+08:00","sku_id":)" + guid +
                            R"(,"sku_name":"n","sku_type":2,"player_id":"5","currency":"CNY","charged":600,"status":3,
                               "extra":"e","payload":"{}","third_party_order_id":"t"})";
  const std::string one = R"({"order":)" + order + "}", many = R"({"orders":[)" + order + "]}";
  const std::string skus = R"({"skus":[{"id":)" + guid + R"(,"type":1,"name":"n","desc":"d","price":600,
                              "loc_price":"6","item_config":"{}","pay_type":18}]})";
  // Mail replies use camel case names, while the payment replies above use snake case.
  const std::string mails = R"({"mails":[{"mailBox":{"mailBoxId":)" + guid + R"(,"title":"t","content":"c","sender":"s",
      "sendTime":"2024-03-01T08:00:00+08:00","expiredAt":"2024-04-01T00:00:00+00:00","code":["x"],"attachments":[
      {"id":"gems","count":9007199254740993,"properties":[{"id":"p","value":"v"}],"extra":"e","minVersion":"1.2"}]},
      "isRead":true,"isAccepted":true,"tag":2}]})";
  const std::string ids = R"({"mailBoxIds":[)" + guid + "]}";
  const std::string partly = R"({"errCode":1,"failedMailBoxIds":[)" + guid + "]}";
  const std::vector<Guid> list{id};

  // Each row gives the route, the call, the exact request body and the reply. Calls without
  // arguments send an empty body, while an empty request sends "{}". Order ids travel as strings,
  // so -5 becomes "-5". An absent mail list is left out, but an empty one is written as [] and an
  // empty claim_extra as "".
  backend.ExpectEndpoints({
      {"POST /v1/Pay/ListSKU", [&] { return pay.ListSKUAsync({}); }, "{}", skus},
      {"POST /v1/Pay/ListOrder", [&] { return pay.ListOrderAsync({}); }, "{}", many},
      {"POST /v1/Pay/ListUnshippedOrders", [&] { return pay.ListUnshippedOrdersAsync(); }, "", many},
      {"POST /v1/Pay/ClaimUnshippedOrders", [&] { return pay.ClaimUnshippedOrdersAsync(); }, "", many},
      {"POST /v1/Pay/Purchase", [&] { return pay.PurchaseAsync({id, 1}); }, R"({"sku_id":)" + guid + R"(,"qty":1})",
       one},
      {"POST /v1/Pay/QueryOrder", [&] { return pay.QueryOrderAsync({-5}); }, R"({"order_id":"-5"})", one},
      {"POST /v1/Pay/Claim", [&] { return pay.ClaimAsync({42, ""}); }, R"({"order_id":"42","claim_extra":""})", one},
      {"POST /Mail/GetMails", [&] { return mail.GetMailsAsync(MailArguments::value_type{{"lang", "en"}}); },
       R"({"customArgs":{"lang":"en"}})", mails},
      {"POST /Mail/ReadMails", [&] { return mail.ReadMailsAsync(list); }, ids, partly},
      {"POST /Mail/AcceptAttachments", [&] { return mail.AcceptAttachmentsAsync(list); }, ids, partly},
      {"POST /Mail/DeleteMails", [&] { return mail.DeleteMailsAsync(std::nullopt); }, "{}", R"({"errCode":2})"},
      {"POST /Mail/TagMails", [&] { return mail.TagMailsAsync(std::vector<Guid>(), MailTag::DeleteNever); },
       R"({"mailBoxIds":[],"tag":2})", partly},
      {"POST /Mail/UnTagMails", [&] { return mail.UnTagMailsAsync(list); }, ids, partly},
  });
}

TEST_F(Clients, HoldBackOnlyClaimsAndMailWithoutANetwork) {
  // The backend would still answer, so a failure here comes from the client's own check of the
  // device. Zero requests confirm that nothing was sent.
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  backend.On("*", Reply::Json(R"({"orders":[]})"));
  EXPECT_EQ(AwaitError<ApiException>(runtime, pay.ClaimAsync({42}))->StatusCode(), -100);
  EXPECT_EQ(AwaitError<ApiException>(runtime, mail.GetMailsAsync({}))->StatusCode(), -100);
  EXPECT_EQ(backend.RequestCount(), 0u);

  // Listing orders ignores the reachability flag and goes out. If the connection then breaks, it
  // ends in the same -100 as the calls that were held back.
  EXPECT_NO_THROW(runtime.Await(pay.ListOrderAsync({})));
  backend.On("*", Reply{.Mishap = Mishap::Reset});
  EXPECT_EQ(AwaitError<ApiException>(runtime, pay.ListOrderAsync({}))->StatusCode(), -100);
}

TEST_F(Clients, NameTheReplyThatTheyCannotRead) {
  // The three replies are valid JSON that does not fit the type: a null list, an order lacking
  // most of its fields and a null error code. The calls are stored as functions so that each is
  // made after its reply has been set.
  for (auto [call, body, type] : Rows<EndpointCall, std::string, std::string>{
           {[&] { return pay.ListOrderAsync({}); }, R"({"orders":null})", "Payment.V1.ListOrderReply"},
           {[&] { return pay.ClaimAsync({}); }, R"({"order":{"id":7}})", "Payment.V1.ClaimReply"},
           {[&] { return mail.ReadMailsAsync({}); }, R"({"errCode":null})", "MailService.V1.ReadMailsResponse"}}) {
    backend.On("*", Reply::Json(body));
    EXPECT_THAT(AwaitError<ApiException>(runtime, call())->what(), testing::HasSubstr(" as Tavimor." + type + "."));
  }
}

TEST_F(Clients, EndAMailCallOnTheMainThreadThatMadeIt) {
  for (const int status : {200, 500}) {
    backend.On("*", Reply::Json("{}", status));
    const auto call = mail.GetMailsAsync({});
    // The 500 round ends in an error that nobody awaits; only the thread on which the call ends
    // matters here.
    call.IgnoreError();
    const CompletionSource<bool> onMainThread;
    // The callback records its own thread at the moment the call completes, and the source carries
    // that answer back to the test.
    call.OnDone([onMainThread] { onMainThread.TrySetResult(Runtime::Current().IsMainThread()); });
    EXPECT_TRUE(runtime.Await(onMainThread.GetTask())) << status;
  }
}

TEST(Mailbox, GivesItsAttachmentsOnceAndKeepsATaggedMail) {
  TestRuntime runtime;
  TestAccounts accounts(runtime);
  const Sandbox::MailboxService service(accounts.Backend(), accounts.Service());
  const Mail mail(accounts.Core()->HttpClient());
  // Without a sign-in the service itself refuses with 401, unlike the local -100.
  EXPECT_EQ(AwaitError<ApiException>(runtime, mail.GetMailsAsync({}))->StatusCode(), 401);

  const int64_t user = accounts.SignIn().Id;
  const std::vector gift{service.Send(user, {.Title = "Welcome"})};
  const std::vector both{gift[0], service.Send(user, {.Title = "News"})};
  // Sent to a different player, so it must not turn up in the list read below.
  service.Send(user + 1, {.Title = "Another's"});

  EXPECT_EQ(runtime.Await(mail.AcceptAttachmentsAsync(gift)).ErrCode, MailErrCode::Ok);
  // The attachments were handed out by the first call, so a repeat fails and gives nothing more.
  EXPECT_EQ(runtime.Await(mail.AcceptAttachmentsAsync(gift)).ErrCode, MailErrCode::Failed);
  runtime.Await(mail.ReadMailsAsync(gift));
  runtime.Await(mail.TagMailsAsync(gift, MailTag::DeleteNever));
  // Deleting both mails removes "News" and names only the tagged one as failed: a protected mail
  // does not block the others.
  EXPECT_EQ(runtime.Await(mail.DeleteMailsAsync(both)).FailedMailBoxIds, gift);

  const auto left = runtime.Await(mail.GetMailsAsync({})).Mails.value();
  ASSERT_EQ(left.size(), 1u);
  // The refused deletion left the mail's read and accepted marks in place.
  EXPECT_TRUE(left[0].IsRead && left[0].IsAccepted);
  // Once the tag is removed, the same deletion succeeds.
  runtime.Await(mail.UnTagMailsAsync(gift));
  EXPECT_EQ(runtime.Await(mail.DeleteMailsAsync(gift)).ErrCode, MailErrCode::Ok);
}

}  // namespace
}  // namespace Tavimor::Testing
