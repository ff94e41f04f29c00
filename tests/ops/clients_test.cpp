/*
 * Runs the clients for operations services against one scripted back end. A call is checked for
 * its method, path and body and for the way it takes the reply, and then for what its caller sees
 * when the reply is malformed or the network is down. Failures reach the caller as an
 * ApiException, whose cause or status code tells them apart. The clients share the back end's HTTP
 * client, so its request count covers them all.
 */
#include <gtest/gtest.h>

#include "ops/clients/agreement_client.h"
#include "ops/clients/announcement_client.h"
#include "ops/clients/configurator_client.h"
#include "ops/clients/gift_code_client.h"
#include "ops/clients/questionnaire_client.h"
#include "ops/clients/time_client.h"
#include "support/test_backend.h"

namespace Tavimor {
namespace {

using namespace Testing;
using Services::Core::Errors::ApiException;

class OperationsClients : public testing::Test {
 protected:
  // The order matters: the back end is built on the runtime, and the clients below take the back
  // end's HTTP client.
  TestRuntime runtime;
  TestBackend backend{runtime};
  const Announcement::V1::AnnouncementClient announcements{"", backend.Client};
  const GiftCode::V1::GiftCodeClient gifts{"", backend.Client};
  const GiftCode::V1::ScheduleClient schedule{"", backend.Client};
};

TEST_F(OperationsClients, SpeakTheirEndpoints) {
  const ServerTime::V1::TimeClient time("", backend.Client);
  const Questionnaire::V1::QuestionnaireClient forms("", backend.Client);
  const Questionnaire::V1::AccessTokenClient tokens("", backend.Client);
  const Configurator::V1::ConfiguratorClient configurator("", backend.Client);
  const Agreement::V1::AgreementClient agreements("", backend.Client);
  const std::string agreement_set = R"({"id":"7","gameVersion":"1","modalConfig":{"title":"t"},
                                        "agreements":[{"name":"n","url":"u","isAuthorized":true}]})";

  // A row holds the endpoint, the call, the body expected in the request and the reply. Rows that
  // end after the call name neither body nor reply. A request with nothing set is sent as "{}" and
  // not as an empty body, as the first questionnaire row shows.
  backend.ExpectEndpoints({
      {"GET /Time/UtcNow", [&] { return time.UtcNowAsync(); }, "", R"({"time":"17"})"},
      {"POST /Questionnaire/GetByUrl", [&] { return forms.GetByUrlAsync({}); }, "{}", R"({"url":"u"})"},
      {"POST /Questionnaire/AnswerStatus", [&] { return forms.AnswerStatusAsync({"p"}); }, R"({"url":"p"})",
       R"({"answered":true})"},
      {"GET /AccessToken/Get", [&] { return tokens.GetAsync(); }, "", R"("token")"},
      {"PUT /AccessToken/Refresh", [&] { return tokens.RefreshAsync(); }},
      {"POST /Configurator/Configurations", [&] { return configurator.ConfigurationsAsync(); }, "",
       R"({"gameVersion":"1","configurations":"{\"a\":1}"})"},
      {"GET /Announcement/Announcements", [&] { return announcements.AnnouncementsAsync(); }, "",
       R"([{"id":"00000000-0000-0000-0000-000000000001","announcementKind":3,"minimumGameVersion":"1",
            "availableSince":"2024-05-01T04:30:00+08:00","availableUntil":"2024-06-01T00:00:00+00:00",
            "announcementMultiLangKind":2,"title":"t","payload":"p"}])"},
      {"POST /v1/GiftCode/Exchange", [&] { return gifts.ExchangeAsync({"ABC"}); }, R"({"code":"ABC"})",
       R"({"id":"00000000-0000-0000-0000-000000000002","content":"gold"})"},
      {"POST /v1/Schedule/RefreshStockInfo", [&] { return schedule.RefreshStockInfoPostAsync(); }},
      {"GET /v1/Schedule/RefreshStockInfo", [&] { return schedule.RefreshStockInfoGetAsync(); }},
      {"GET /Agreement/Agreements", [&] { return agreements.AgreementsGetAsync(); }, "", agreement_set},
      {"POST /Agreement/Agreements", [&] { return agreements.AgreementsPostAsync(); }, "", agreement_set},
  });
}

TEST_F(OperationsClients, RefuseAllAnnouncementsForOneThatIsMalformed) {
  for (const std::string member : {R"("id":null)", R"("id":"x")", R"("announcementKind":null)",
                                   R"("availableSince":null)", R"("announcementMultiLangKind":null)"}) {
    // The bad member goes into the second of two entries, as in [{},{"id":null}], so one entry has
    // to fail the whole list.
    backend.On("*", Reply::Json("[{},{" + member + "}]"));
    EXPECT_TRUE(
        ErrorAs<Json::MappingError>(AwaitError<ApiException>(runtime, announcements.AnnouncementsAsync())->Cause()))
        << member;
  }
}

TEST_F(OperationsClients, SendOnlyAnExchangeWhileTheDeviceReportsNoNetwork) {
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  // The back end would answer any path, so a refused call cannot be explained by a missing reply.
  backend.On("*", Reply::Json(R"({"content":"gold"})"));

  EXPECT_EQ(runtime.Await(gifts.ExchangeAsync({"ABC"})).Content, "gold");
  EXPECT_EQ(AwaitError<ApiException>(runtime, schedule.RefreshStockInfoGetAsync())->StatusCode(),
            ApiException::kOffline);
  // The one request is the exchange. The refresh failed on the device's report alone, before
  // anything was sent.
  EXPECT_EQ(backend.RequestCount(), 1);

  // An exchange that is sent and then cut off, while the device still reports no network, ends
  // with the same offline status as a call that was not sent.
  backend.On("*", Reply{.Mishap = Mishap::Reset});
  EXPECT_EQ(AwaitError<ApiException>(runtime, gifts.ExchangeAsync({"ABC"}))->StatusCode(), ApiException::kOffline);
}

}  // namespace
}  // namespace Tavimor
