/*
 * Runs the real-name check against a simulated runtime and a scripted service, from the form the
 * player fills in to the cache file on disk. A test starts CheckIdentity, works the form through
 * Player, then reads the awaited status, the recorded windows and the number of requests the
 * service saw. IdentityTest holds the shared helpers, and its two subclasses pick the region and
 * the language. Time moves only when a test advances the runtime, so timeouts, click intervals and
 * cache ages are exact. A form has to be opened before Submit can fill it in.
 */
#include "base/files.h"
#include "platform/ui/localization_table.h"
#include "realname/cache_manager.h"
#include "realname/config_manager.h"
#include "realname/fixture.h"
#include "realname/identity/verification_policies.h"
#include "realname/views/real_name_views.h"

namespace Tavimor::RealName {
namespace {

using Config::RealNameCacheManager;
using RealNameVerificationPolicy::RealNameVerificationPolicy_Vietnam;
using namespace testing;

constexpr const char* kName = "林小满";
constexpr const char* kNumber = "110101199003070011";

// The raw string stops just after the opening quote of the status value, so the status is spliced
// in unescaped and must itself be valid inside a JSON string. The other members stay empty or
// zero, which leaves the status to decide the outcome.
std::string ChinaUser(const std::string& status) {
  return R"({"user":{"name":"n","gender":"","birthday":0,"province":"","city":"","changes":0,"status":")" + status +
         "\"}}";
}

class IdentityTest : public RealNameTest {
 protected:
  using RealNameTest::RealNameTest;

  // Hands back the running check without awaiting it, because the check ends only once the player
  // has dealt with the form. The windows recorded so far are discarded, so a later Take holds just
  // what the next step caused.
  Task<CheckRealNameStatus> OpenForm() {
    const auto check = CheckIdentity();
    runtime.Settle();
    TestAccounts::Windows().Take();
    return check;
  }

  // Searches raw bytes, so it finds a secret that was written as plain UTF-8 text. Directories are
  // skipped by the first operand, before ReadFileBytes is tried on them.
  void ExpectKeptSecret(const std::string& secret) {
    EXPECT_FALSE(runtime.Log().Contains(secret));
    for (const auto& file : std::filesystem::recursive_directory_iterator(runtime->Folders().Data))
      EXPECT_FALSE(file.is_regular_file() && Tavimor::Contains(ReadFileBytes(file), secret)) << file;
  }
};

class ChinaIdentity : public IdentityTest {
 protected:
  ChinaIdentity() : IdentityTest(Region::China) { LocalizationTable::Instance().SetCurrentLanguage("Chinese"); }

  // Returns the windows raised since the previous Take. The clock moves first because a confirm
  // click within a second of the last one is dropped; without that second, two submissions in a
  // row would count as one.
  std::vector<std::string> Submit(const std::string& name, const std::string& number) {
    runtime.Advance(1s, 1s);
    Player::Type("nameInput/InputField (Glyf)", name);
    Player::Type("idInput/InputField (Glyf)", number);
    Player::Click("confirmButton");
    runtime.Settle();
    return TestAccounts::Windows().Take();
  }

  // Leaves a stored identity behind for tests that start from a known user. The ASSERT ends only
  // this helper, so a caller would carry on after a failed registration.
  void Register() {
    const auto check = OpenForm();
    Submit(kName, kNumber);
    ASSERT_TRUE(runtime.Await(check).IsOk());
  }
};

// An empty name is refused before any loading window appears, so it costs no request. The number
// "123" does reach the service, and the extra click straight after it is dropped, which is why the
// count is 1 and not 2.
TEST_F(ChinaIdentity, TheFormStaysOpenUntilTheServiceAccepts) {
  const auto check = OpenForm();
  EXPECT_THAT(Submit("", kNumber), ElementsAre("toast 姓名不能为空"));
  EXPECT_THAT(Submit(kName, "123"), ElementsAre("loading 30", "loaded", "toast 设置实名信息失败，实名信息校验未通过"));
  Player::Click("confirmButton");  // within a second of the last
  runtime.Settle();
  EXPECT_EQ(Requests("Validate"), 1u);
  EXPECT_FALSE(check.IsDone());

  EXPECT_THAT(Submit(kName, kNumber), ElementsAre("loading 30", "loaded", "toast 设置实名信息成功"));
  EXPECT_TRUE(runtime.Await(check).IsOk());
  EXPECT_FALSE(Player::Sees("VerifyRealNameView"));
  EXPECT_EQ(realName->RequireRealNameInfo().Uid, uid);
  // Digits 7 to 14 of the number read 19900307, and the expected time is midnight of that day at
  // +08:00, which is 16:00 UTC on 6 March.
  EXPECT_EQ(realName->RequireRealNameInfo().BirthDateUnixTime,
            DateTime::Parse("1990-03-07T00:00:00+08:00").ToUnixSeconds());
  ExpectKeptSecret(kName);
  ExpectKeptSecret(kNumber);
}

TEST_F(ChinaIdentity, ThePlayerLeavesTheFormByQuittingOrChangingAccount) {
  auto check = OpenForm();
  Player::Click("quitButton");
  EXPECT_EQ(runtime.Await(check).Error.StatusCode, QuitGame);
  EXPECT_TRUE(runtime->QuitRequested());
  // The fields are filled in and confirmed once more after quitting; no window may follow, not
  // even a loading one.
  EXPECT_THAT(Submit(kName, kNumber), IsEmpty());

  check = OpenForm();
  Player::Click("changeAccountButton");
  EXPECT_EQ(runtime.Await(check).Error.StatusCode, ChangeAccount);
  runtime.Settle();
  EXPECT_FALSE(Player::Sees("VerifyRealNameView"));
  EXPECT_FALSE(accounts->StateManager->HasLoggedIn());
}

// The rows add up, since the second pause starts where the first ended. At day 6 the only request
// is still the one made while registering. At day 8 the entry is older than seven days and a
// second request goes out, so the hit on day 6 did not renew it.
TEST_F(ChinaIdentity, TheCacheAnswersForSevenDays) {
  Register();
  for (const auto& [pause, requests] : Rows<Duration, size_t>{{6 * 24h, 1}, {2 * 24h, 2}}) {
    Restart(pause);
    EXPECT_TRUE(runtime.Await(CheckIdentity()).IsOk());
    EXPECT_EQ(realName->RequireRealNameInfo().Name, kName);
    EXPECT_EQ(Requests("GetIdentity"), requests);
  }
}

TEST_F(ChinaIdentity, ACacheOfAnotherVersionOrKeyCountsAsNone) {
  Register();
  const auto& cache = RealNameCacheManager::Instance();
  const auto path = runtime->Folders().Data / "RealName" / "Cache_TavimorServer";
  // The update time is current, so the version is what makes this entry unusable and not its age.
  // Saving it must leave the entry of the real user in place.
  cache.SaveRealNameCacheData({.Version = "5", .Uid = "7", .LastUpdateTime = Utils::ServerNow().ToUnixSeconds()}, path);
  EXPECT_FALSE(realName->GetCachedRealNameInfo("7"));
  EXPECT_TRUE(realName->GetCachedRealNameInfo(uid));

  // Changing the key makes the stored file unreadable to the lookup. The next check succeeds
  // through the service and writes a file with one entry, where two stood before: what was saved
  // under the old key is replaced and not merged.
  runtime->Settings().RealNameCacheKey = "other";
  EXPECT_FALSE(realName->GetCachedRealNameInfo(uid));
  EXPECT_TRUE(runtime.Await(CheckIdentity()).IsOk());
  EXPECT_EQ(cache.LoadRealNameCacheData(path)->Datas.size(), 1u);
}

TEST_F(ChinaIdentity, ALateReplyAboutAnAdultIsNotTheNextUsersIdentity) {
  Reply slow = Reply::Json(ChinaUser("PASS"));
  slow.Mishap = Mishap::Stall;
  Script("GetIdentity", slow);
  const auto check = CheckIdentity();
  // The request must have arrived before the user changes. Otherwise it might already be sent on
  // behalf of the new id and the test would prove nothing.
  accounts.Backend().WaitForRequest("/Idcheck/GetIdentity");
  // Raising the id swaps the signed-in user in place, with no logout that could cancel the
  // request.
  const int64_t childId = ++accounts->StateManager->State->User.Id;
  accounts.Backend().Resume();
  runtime.Await(check);
  // The reply belongs to the user who asked. It is cached under the old uid, but it neither
  // becomes the current identity nor is stored for the new id.
  EXPECT_FALSE(realName->GetCurrentRealNameInfo());
  EXPECT_FALSE(realName->GetCachedRealNameInfo(std::to_string(childId)));
  EXPECT_TRUE(realName->GetCachedRealNameInfo(uid));
}

TEST_F(ChinaIdentity, OffersARetryAfterEveryFailure) {
  // The replies are used up in order, one per attempt: no answer, then a pending status, then one
  // that passes.
  accounts.Backend().OnEach(
      "/Idcheck/GetIdentity",
      {{.Mishap = Mishap::Stall}, Reply::Json(ChinaUser("PENDING")), Reply::Json(ChinaUser("PERMISSIVE"))});
  const auto check = CheckIdentity();
  // AdvanceUntil returns the time that passed, so this pins the timeout of an unanswered request
  // at 10 s. The retry below shows its message 2 s after the click.
  EXPECT_EQ(runtime.AdvanceUntil([] { return Player::SeesText("网络超时"); }, 20s, 1s), 10s);
  runtime.Frame();
  Player::Click("confirmButton");
  EXPECT_EQ(runtime.AdvanceUntil([] { return Player::SeesText("实名信息正在校验中"); }, 20s, 1s), 2s);
  runtime.Frame();
  Player::Click("confirmButton");
  runtime.Advance(2s, 1s);
  EXPECT_TRUE(runtime.Await(check).IsOk());
  EXPECT_FALSE(Player::SeesText("重试"));
  // The last window event has to be the end of loading, or the player would be left behind the
  // loading indicator.
  EXPECT_EQ(TestAccounts::Windows().Take().back(), "loaded");
}

// GetRealNameInfo asks the service although registering has just filled the cache, so each
// scripted reply takes effect. A reply with a "msg" passes on its HTTP status and its text, while
// an HTML page sent with status 500 and an empty object both turn into 502.
TEST_F(ChinaIdentity, NamesEachFailureOfTheService) {
  Register();
  for (const auto& [reply, status, text] :
       Rows<Reply, int, std::string>{{Reply::Json(ChinaUser("REJECT")), 300, "获取实名信息失败，实名信息校验未通过"},
                                     {Reply::Json("{}"), 502, "获取实名信息失败，未知错误"},
                                     {Reply::Json("null"), 100, "获取实名信息失败，未知错误"},
                                     {Reply::Json(R"({"msg":"bad"})", 400), 400, "bad"},
                                     {Reply::Json(R"({"msg":"busy"})", 503), 503, "busy"},
                                     {Reply::Json("<html>", 500), 502, "获取实名信息失败，未知错误"},
                                     {{.Mishap = Mishap::Reset}, 100, "网络连接异常"}}) {
    Script("GetIdentity", reply);
    const StatusError error = runtime.Await(realName->GetRealNameInfo()).Error;
    EXPECT_EQ(error.StatusCode, status) << reply.Body;
    EXPECT_EQ(error.LocalizationMessage, text);
  }
  // With no network the status is 30, which keeps this case apart from a connection that was
  // reset, reported as 100 above.
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(runtime.Await(realName->GetRealNameInfo()).Error.StatusCode, 30);
}

TEST_F(ChinaIdentity, ARefusedCertificatePointsAtTheClock) {
  Register();
  const TestServer stranger(runtime, "https://stranger.example.test", {accounts.Backend().Root()});
  realName->Client->SetBaseUrl(stranger.UrlOf(""));
  EXPECT_EQ(runtime.Await(realName->GetRealNameInfo()).Error.StatusCode, CertificateAuthenticationException);
}

TEST_F(ChinaIdentity, FollowsTheDistrosConfiguration) {
  auto& relations = Distro().RealNameChannelConfig->relationConfig;
  // The entry goes to the front so that it is met before any other relation for Email. The
  // unsupported source makes CheckIdentity throw at the call itself, and not through the task it
  // returns.
  relations.insert(relations.begin(), {UniversalSdkType::Email, RealNameSourcePolicy::ThirdPartyChannel});
  EXPECT_THROW(CheckIdentity(), NotSupportedError);

  // With both configurations gone, the cache period falls back to 7 days and the check passes
  // without asking the service. Looking up an anti-addiction policy, in contrast, throws and names
  // the login type. The request count at the end covers the whole test.
  Distro().RealNameChannelConfig.reset();
  Distro().AntiAddictionChannelConfig.reset();
  const auto& config = Config::RealNameConfigManager::Instance();
  EXPECT_EQ(config.GetRealNameCacheDays(), 7);
  EXPECT_THAT([&] { config.GetAntiAddictionPolicy(UniversalSdkType::Email); },
              ThrowsMessage<Error>(EndsWith("Official,当前登录类型为：Email")));
  EXPECT_EQ(runtime.Await(CheckIdentity()).Data.LocalizationMessage, "实名检查通过");
  EXPECT_EQ(Requests("*"), 0u);
}

// Hiding keeps the object, so Show returns the same view. After Destroy the old reference must not
// compare equal to what Show builds.
TEST_F(ChinaIdentity, AHiddenViewIsShownAgainAndADestroyedOneBuiltAnew) {
  const auto first = UI::RealNameGuideView::Show();
  UI::RealNameGuideView::Hide();
  EXPECT_FALSE(Player::SeesText("实名认证"));
  EXPECT_TRUE(UI::RealNameGuideView::Show() == first);
  first->Destroy();
  EXPECT_FALSE(UI::RealNameGuideView::Show() == first);
  EXPECT_TRUE(Player::SeesText("实名认证"));
}

class VietnamIdentity : public IdentityTest {
 protected:
  // The language is English, yet the tests below expect the form's label and its toast in
  // Vietnamese: those texts do not follow this setting.
  VietnamIdentity() : IdentityTest(Region::Vietnam) { LocalizationTable::Instance().SetCurrentLanguage("English"); }
};

TEST_F(VietnamIdentity, RegistersThroughTheFormAndAsksTheServiceAtEachCheck) {
  const auto check = OpenForm();
  EXPECT_TRUE(Player::SeesText("Họ và tên"));
  Player::Click("submitButton");
  EXPECT_THAT(TestAccounts::Windows().Take(), ElementsAre("toast Vui lòng nhập họ tên hợp lệ."));

  for (const auto& [row, text] : Rows<std::string, std::string>{{"name", "Trần Thu"},
                                                                {"address", "Huế"},
                                                                {"email", "thu@example.vn"},
                                                                {"phone", "0901234567"},
                                                                {"id", "001201000123"},
                                                                {"approvalAuthPlace", "Huế"}})
    Player::Type(row + "Input/InputField (Glyf)", text);
  // Day, month and year of the approval date are all entered as 12. Neither this date nor the
  // approval place occurs in the request body checked below.
  for (const std::string part : {"day", "month", "year"}) Player::Type("approvalDateInput/" + part + "Input", "12");
  Player::Click("birthdayInput/dayInput/Button");
  const RecordingAndroid& android = accounts.Core().Android();
  // The button only hands a runnable to the activity, and the recording platform notes the call
  // without running it. The test therefore runs it by hand, and only then is the date dialog
  // constructed.
  android.Calls("activity", "runOnUiThread").back().Arguments[0].As<Android::JavaObject>().Call("run");
  const auto picker = android.Calls("android.app.DatePickerDialog", "<init>").back().Arguments;
  EXPECT_EQ(picker[3].As<int32_t>(), 2005);
  // Android counts months from zero, so 2 means March and the form must show 3. The birthday in
  // the body, 983721600, is 5 March 2001 at midnight in +08:00.
  picker[2].As<Android::JavaObject>().Call("onDateSet", nullptr, 2001, 2, 5);
  runtime.Frame();
  EXPECT_EQ(Player::Read("birthdayInput/monthInput"), "3");

  Player::Click("submitButton");
  EXPECT_TRUE(runtime.Await(check).IsOk());
  EXPECT_EQ(accounts.Backend().Requests("/Idcheck/ValidateVN").at(0).Body,
            R"({"userName":"player@example.test","fullName":"Trần Thu","address":"Huế","email":"thu@example.vn",)"
            R"("phoneNumber":"0901234567","identifyNumber":"001201000123","birthday":983721600,)"
            R"("deviceRegister":"Test Phone","agreeTermTime":1710475200})");

  // The registration has to outlive a restart with no new form, while the file it leaves on disk
  // shows neither the name nor the number as plain text.
  Restart();
  EXPECT_TRUE(runtime.Await(CheckIdentity()).IsOk());
  EXPECT_EQ(realName->RequireRealNameInfo().IdCardNumber, "001201000123");
  EXPECT_TRUE(FileExists(runtime->Folders().Data / "RealName" / "Cache_Vietnam"));
  ExpectKeptSecret("Trần Thu");
  ExpectKeptSecret("001201000123");
}

TEST_F(VietnamIdentity, OnlyARejectedOrPendingStatusRefuses) {
  OpenForm();
  const std::string user = R"("user":{"userName":"","fullName":"","address":"","email":"","phoneNumber":"",)"
                           R"("identifyNumber":"","birthday":0,"deviceRegister":"","registrationTime":0,"ip":""})";
  // A reply with no status passes as long as it has a user, and a status of PASS without a user is
  // an error, 502. The members are pasted between braces, so each status carries its own comma.
  for (const auto& [members, status] : Rows<std::string, int>{{user, 0},
                                                              {R"("status":"PERMISSIVE",)" + user, 0},
                                                              {R"("status":"REJECT",)" + user, 300},
                                                              {R"("status":"PENDING",)" + user, 301},
                                                              {R"("status":"PASS")", 502}}) {
    Script("ValidateVN", Reply::Json("{" + members + "}"));
    const auto result =
        runtime.Await(realName->RealNameVerificationPolicy->VerifyRealNameInfo(*realName, "n", "1", "", "{}"));
    EXPECT_EQ(result.Error.StatusCode, status) << members;
  }
}

TEST_F(VietnamIdentity, ChecksTheFormsFormats) {
  using Form = LaunchSetRealNameViewResult;
  // The first date is the birth date, 29 February 2024, with a blank and a comma in the year that
  // the check must tolerate. That is why changing only the year to 2023 makes it invalid: the day
  // no longer exists.
  const Form valid{{"n", "001201000123", "0901234567", "a@b.vn", "a", "1", "p"}, "29", "2", " 2,024", "1", "1", "2020"};
  // A row names its field by pointer to member and changes a fresh copy of the valid form, so one
  // complaint cannot hide another. Twelve digits are judged as a CCCD, where 096 passes and 097
  // does not, nine digits as a CMND, and ten as neither.
  for (const auto& [field, text, complaint] : Rows<std::string Form::*, std::string, std::string>{
           {&Form::Address, " ", "The Address Can Not Be Empty"},
           {&Form::Email, "a@b", "The Email Can Not Be Empty"},
           {&Form::BirthYear, "2023", "The BirthDate Is Invalid"},
           {&Form::ApprovalDateMonth, "x", "The ApprovalDate Is Invalid"},
           {&Form::PhoneNumber, "090123456", "The PhoneNumber Format Is Invalid"},
           {&Form::IdCardNumber, "096201000123", ""},
           {&Form::IdCardNumber, "097201000123", "The CCCD Format Is Invalid"},
           {&Form::IdCardNumber, "081234567", ""},
           {&Form::IdCardNumber, "283234567", "The CMND Format Is Invalid"},
           {&Form::IdCardNumber, "412345678", "The CMND Format Is Invalid"},
           {&Form::IdCardNumber, "0812345678", "The IdCardNumber Format Is Invalid"}}) {
    Form form = valid;
    form.*field = text;
    EXPECT_EQ(runtime.Await(RealNameVerificationPolicy_Vietnam().PreCheck(form)).Error.RawMessage, complaint) << text;
  }
}

TEST_F(VietnamIdentity, ABirthdayIsMidnightAtTheOffsetOfItsOwnDay) {
  // The zone changes its offset 1825 days after the epoch, on 31 December 1974: +8 h before, +7 h
  // from then on. A birthday in 1965 computed with the later offset would be an hour off.
  runtime.Clock().SetZone([](std::chrono::sys_seconds at) {
    return std::chrono::seconds(at.time_since_epoch() < 5 * 365 * 24h ? 8h : 7h);
  });
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2001", "3", "5").second,
            DateTime::Parse("2001-03-05T00:00:00+07:00").ToUnixSeconds());
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("1965", "3", "5").second,
            DateTime::Parse("1965-03-05T00:00:00+08:00").ToUnixSeconds());
}

}  // namespace
}  // namespace Tavimor::RealName
