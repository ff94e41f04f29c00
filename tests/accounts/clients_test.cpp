#include "accounts/clients/clients.h"

#include <gtest/gtest.h>

#include "support/test_backend.h"

namespace Tavimor::Services::UserAuthService {
namespace {

using namespace Testing;
using Core::Errors::ApiException;

constexpr const char* kLoginReply = R"({"session":{"uid":"7","token":"t","expire":1700000000},
  "user":{"appleGameCenter":{"playerId":"p","teamPlayId":"tp"},"id":"9007199254740993","createdAt":1,"deactivatedAt":2,
    "accountName":"n","email":"e","phone":"p","isEmailValidated":true,"googlePlay":{"openId":"g"},"apple":{"sub":"a"},
    "bilibili":{"openId":"b","username":"u"},"shangYou":{"shangYouUid":"s"}},
  "nativeUser":{"type":"Game4399","id":"i","name":"n","extra":"x"},"player":{"id":8,"status":"s","betaAccess":true},
  "isNewUser":true,"legacyGateway":{"host":"h","token":"t"}})";

struct AccountClients : testing::Test {
  TestRuntime runtime;
  TestBackend backend{runtime};
  const UserAuthClient auth{backend.UrlOf("//"), backend.Client};
  const UserProfileClient profile{"", backend.Client};
};

TEST_F(AccountClients, SendExactBodiesToEveryEndpointAndReadItsReply) {
  using enum UniversalSdkType;
  const GooglePlayLoginArgs google{"t", "u", "e"};
  const std::string googleJson = R"({"token":"t","uid":"u","email":"e"})";
  const std::string ok = R"({"ok":true})";
  backend.ExpectEndpoints({
      {"POST /UserAuth/Login", [&] { return auth.LoginAsync({.LoginType = Email, .Account = "a", .Password = ""}); },
       R"({"loginType":"Email","account":"a","password":""})", kLoginReply},
      {"POST /UserAuth/RegisterByPhone", [&] { return auth.RegisterByPhoneAsync({"1", "p", "c"}); },
       R"({"phone":"1","password":"p","verification_code":"c"})", kLoginReply},
      {"POST /UserAuth/RegisterByEmail", [&] { return auth.RegisterByEmailAsync({"e", "p"}); },
       R"({"email":"e","password":"p"})"},
      {"POST /UserAuth/SendVerificationCode",
       [&] { return auth.SendVerificationCodeAsync({VerificationKind::Phone, "1"}); }, R"({"type":2,"account":"1"})"},
      {"POST /UserAuth/ValidateVerificationCode", [&] { return auth.ValidateVerificationCodeAsync({"1", "c"}); },
       R"({"account":"1","code":"c"})"},
      {"POST /UserAuth/ResetPasswordByEmail", [&] { return auth.ResetPasswordByEmailAsync({"e", "p"}); },
       R"({"email":"e","password":"p"})"},
      {"POST /UserAuth/ResetPasswordByPhone", [&] { return auth.ResetPasswordByPhoneAsync({"1", "p", "c"}); },
       R"({"phone":"1","password":"p","code":"c"})"},
      {"POST /UserAuth/Password", [&] { return auth.PasswordAsync({LoginType::XiaoMi, "a", "p"}); },
       R"({"loginType":19,"account":"a","password":"p"})", kLoginReply},
      {"POST /UserAuth/GooglePlayLogin", [&] { return auth.GooglePlayLoginAsync(google); }, googleJson, kLoginReply},
      {"POST /UserAuth/GooglePlay", [&] { return auth.GooglePlayAsync(google); }, googleJson, kLoginReply},
      {"POST /UserAuth/CancelDeactivationRequest", [&] { return auth.CancelDeactivationRequestAsync({"d"}); },
       R"({"deactivationToken":"d"})"},
      {"POST /UserProfile/Logout", [&] { return profile.LogoutAsync(); }, "", "{}"},
      {"POST /UserProfile/GetUserProfile",
       [&] { return profile.GetUserProfileAsync({std::vector{Email, UniversalSdkType(7)}}); },
       R"({"grantTypes":["Email",7]})", kLoginReply},
      {"POST /UserProfile/UpdatePasswordAuthInfo",
       [&] {
         return profile.UpdatePasswordAuthInfoAsync(
             {PasswordAuthUpdateInput{.Phone = "1"}, DoubleCheckOption{.Password = "p", .VerificationCode = "c"}});
       },
       R"({"updateInput":{"phone":"1"},"doubleCheck":{"password":"p","verificationBy":0,"verificationCode":"c"}})",
       kLoginReply},
      {"POST /UserProfile/Inspect", [&] { return profile.InspectAsync({Apple, "c"}); },
       R"({"inspectType":"Apple","credential":"c"})", ok},
      {"POST /UserProfile/Bind", [&] { return profile.BindAsync({}); }, R"({"bindType":"Unknown"})", R"({"id":4})"},
      {"POST /UserProfile/InspectWithGooglePlay", [&] { return profile.InspectWithGooglePlayAsync(google); },
       googleJson, ok},
      {"POST /UserProfile/InspectWithAppleId", [&] { return profile.InspectWithAppleIdAsync({"i"}); },
       R"({"identityToken":"i"})", ok},
      {"POST /UserProfile/BindingWithGooglePlay", [&] { return profile.BindingWithGooglePlayAsync(google); },
       googleJson, R"({"openId":"g"})"},
      {"POST /UserProfile/BindingWithAppleId", [&] { return profile.BindingWithAppleIdAsync({"i"}); },
       R"({"identityToken":"i"})", R"({"sub":"a"})"},
  });
  EXPECT_EQ(runtime.Log().Count("[UserAuthClient] received response: OK"), 20);
}

TEST_F(AccountClients, FailInTheirOwnWaysWithoutANetwork) {
  runtime.Device().SetReachability(NetworkReachability::NotReachable);

  const auto refused = AwaitError<ApiException>(runtime, auth.SendVerificationCodeAsync({}));
  EXPECT_EQ(refused->StatusCode(), 400);
  EXPECT_EQ(refused->Result().Error, 10005);
  EXPECT_EQ(refused->Result().Msg, "Network unavailable");

  const auto unreachable = AwaitError<ApiException>(runtime, profile.LogoutAsync());
  EXPECT_EQ(unreachable->StatusCode(), -100);
  EXPECT_EQ(unreachable->Result().Error, 30);
  EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(AccountClients, RefuseAReplyThatBreaksTheModel) {
  for (const char* reply : {R"({"user":{"id":null}})", R"({"nativeUser":{"type":"FourThreeNineNine"}})",
                            R"({"user":{"appleGameCenter":{"playerId":null}}})", "<html>"}) {
    backend.On("*", Reply::Json(reply));
    EXPECT_TRUE(
        std::string_view(AwaitError<ApiException>(runtime, auth.LoginAsync({}))->what())
            .starts_with(
                "Could not deserialize the response body stream as Tavimor.Services.UserAuthService.LoginReply."))
        << reply;
  }
}

}  // namespace
}  // namespace Tavimor::Services::UserAuthService
