/*
 * Checks the identity client against a scripted backend: the path and body that each call sends,
 * how replies are read, and which error a failure becomes. The backend is given its replies first,
 * then a call is awaited on the runtime, and either its success or its exception is examined.
 */
#include "realname/idcheck/idcheck_client.h"

#include <gmock/gmock.h>

#include "support/rows.h"
#include "support/test_backend.h"

namespace Tavimor::Idcheck::V1 {
namespace {

using namespace Testing;
using Services::Core::Errors::ApiException;
using testing::StartsWith;

class IdcheckClientTest : public testing::Test {
 protected:
  TestRuntime runtime;
  TestBackend backend{runtime};
  // The address is built with two slashes, while the paths expected below begin with one: extra
  // slashes must not reach the request.
  const IdcheckClient client{backend.UrlOf("//"), backend.Client};
};

TEST_F(IdcheckClientTest, SpeaksEachEndpoint) {
  // A fragment without the outer braces, so that it can stand alone in one reply and follow a
  // status in another.
  const std::string china = R"("user":{"name":"n","gender":"g","birthday":-5,"province":"p","city":"c",)"
                            R"("status":"PENDING","changes":2,"note":"kept"})";
  // Used both as the body that `ValidateVN` must send and as part of the user in the replies. Its
  // values follow the order of the positional arguments in that call, from "u" to 8.
  const std::string form = R"("userName":"u","fullName":"f","address":"a","email":"e","phoneNumber":"p",)"
                           R"("identifyNumber":"i","birthday":7,"deviceRegister":"d","agreeTermTime":8)";
  const std::string vietnam = R"("user":{)" + form + R"(,"registrationTime":9,"ip":"::1"})";
  // Each row has the method and path, the call, the body it must send and the reply it gets. The
  // first call sets two fields, and just those two may appear in its body.
  backend.ExpectEndpoints({
      {"POST /Idcheck/Validate", [&] { return client.ValidateAsync({.Name = "n", .Waitms = 15000}); },
       R"({"name":"n","waitms":15000})", R"({"status":"PASS",)" + china + "}"},
      {"POST /Idcheck/GetIdentity", [&] { return client.GetIdentityAsync(); }, "", "{" + china + "}"},
      {"POST /Idcheck/NotifyUserSession",
       [&] { return client.NotifyUserSessionAsync({"s", EventType::SessionEnd, "d"}); },
       R"({"sessionid":"s","type":"SessionEnd","deviceid":"d"})", ""},
      {"POST /Idcheck/SessionHeartBeat", [&] { return client.SessionHeartBeatAsync({"s", "d"}); },
       R"({"sessionid":"s","deviceid":"d"})", ""},
      {"POST /Idcheck/GetPurchasedAmount", [&] { return client.GetPurchasedAmountAsync(); }, "", R"({"amount":12.5})"},
      {"POST /Idcheck/GameTimeReport", [&] { return client.GameTimeReportAsync({30, "VN"}); },
       R"({"seconds":30,"country":"VN"})", ""},
      {"POST /Idcheck/GetGameTime", [&] { return client.GetGameTimeAsync({"VN"}); }, R"({"country":"VN"})",
       R"({"seconds":90})"},
      {"POST /Idcheck/ValidateVN", [&] { return client.ValidateVNAsync({"u", "f", "a", "e", "p", "i", 7, "d", 8}); },
       "{" + form + "}", R"({"status":"REJECT",)" + vietnam + "}"},
      {"POST /Idcheck/GetIdentityVN", [&] { return client.GetIdentityVNAsync(); }, "", "{" + vietnam + "}"},
  });
}

TEST_F(IdcheckClientTest, NamesItsFailures) {
  // The message follows the status, even where the body is not JSON, as with 500. The last reply
  // is valid JSON but its user has only a name, and the error then names the type that could not
  // be read.
  for (const auto& [reply, message] : Rows<Reply, std::string>{
           {Reply::Json(R"({"error":1})", 400), "参数错误"},
           {Reply::Json(R"({"error":2})", 404), "用户不存在或用户身份证号为空"},
           {Reply::Json("broken", 500), "服务器内部错误"},
           {Reply::Json(R"({"user":{"name":"n"}})"),
            "Could not deserialize the response body stream as Tavimor.Idcheck.V1.GetIdentityResponse."}}) {
    backend.On("*", reply);
    EXPECT_THAT(AwaitError<ApiException>(runtime, client.GetIdentityAsync())->what(), StartsWith(message));
  }
  // The same 404 gives `ValidateAsync` a general message, so the named ones belong to the endpoint
  // and not to the status alone.
  backend.On("*", Reply::Json(R"({"error":2})", 404));
  EXPECT_THAT(AwaitError<ApiException>(runtime, client.ValidateAsync({}))->what(), StartsWith("The HTTP status code"));
}

TEST_F(IdcheckClientTest, SendsAlthoughTheDeviceReportsNoNetwork) {
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  // This call has no result to read, so a body that is not JSON must not make it fail.
  backend.On("*", Reply::Json("not JSON"));
  EXPECT_NO_THROW(runtime.Await(client.GameTimeReportAsync({})));

  // Being offline is concluded from a connection that breaks, not from what the device reports:
  // the call before succeeded under the same report.
  backend.On("*", Reply{.Mishap = Mishap::Reset});
  EXPECT_EQ(AwaitError<ApiException>(runtime, client.GameTimeReportAsync({}))->StatusCode(), ApiException::kOffline);
}

}  // namespace
}  // namespace Tavimor::Idcheck::V1
