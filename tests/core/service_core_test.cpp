#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "core/service/agent_adaptor.h"
#include "core/service/config_manager.h"
#include "platform/scene/component_registry.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/rows.h"
#include "support/test_core.h"

namespace Tavimor::Services::Core {
namespace {

using namespace Testing;
using namespace ViviRor::Config;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

std::shared_ptr<TavimorServiceCore> MakeCore(const GameConfig& config) {
  return std::make_shared<TavimorServiceCore>(TestCore::kEndpoint, "English", std::make_shared<GameConfig>(config));
}

TEST(ServiceCoreStart, TakesItsContextAndUserAgentFromTheConfiguration) {
  TestRuntime runtime;
  const TestHub hub(runtime);
  runtime.Device().ChangeInfo([](DeviceInfo& info) { info.AppVersion = "7.7"; });
  GameConfig config = DefaultGameConfig();

  auto core = MakeCore(config);
  EXPECT_EQ(core->Context->GameVersion(), "1.0.0");
  EXPECT_EQ(core->Cache->CacheId, "test-game");
  EXPECT_THAT(core->WebViewClient->GetWeblet()->UserAgent(), EndsWith(") Tvwv/1.0.1"));
  EXPECT_FALSE(core->HttpClient()->DefaultHeaders().Contains("x-game-id")) << "binding is the owner's business";

  config.Version = "";
  config.Distro.AdditionalRules->UseComplexPasswordCheck = true;
  core = MakeCore(config);
  EXPECT_EQ(core->Context->GameVersion(), "7.7");
  EXPECT_THAT(core->WebViewClient->GetWeblet()->UserAgent(), EndsWith(" Tvwv/1.0.1 ComplexPassword"));

  EXPECT_THROW(TavimorServiceCore(TestCore::kEndpoint, "English", nullptr), ArgumentError);
}

TEST(ServiceCoreStart, PinsOwnHostsUnlessTheBuildAsksForTheLoosePolicy) {
  TestRuntime runtime;
  runtime->Settings().OwnDomains = {"example.test"};
  TestCore core(runtime);
  core.Backend().On("*", Reply::Json(R"({"time":"0"})"));

  for (const auto& [policy, loose, logged] : Rows<std::string, bool, int>{{"Loose", true, 1},
                                                                          {"1", true, 1},
                                                                          {"2", false, 1},
                                                                          {"loose", false, 0},
                                                                          {"TrustAll", false, 0},
                                                                          {"0", false, 0}}) {
    GameConfig config = DefaultGameConfig();
    config.Distro.BuildConfig.appParams.Set("CAPolicy", policy);
    runtime.Log().Clear();
    EXPECT_EQ(runtime.Await(MakeCore(config)->GetUtcDateTimeFromRemoteServerV2()).IsOk(), loose) << policy;
    EXPECT_EQ(runtime.Log().Count(loose ? "caPolicy:Loose" : "caPolicy:"), logged) << policy;
  }
  EXPECT_EQ(runtime.Await(core->ExchangeAsync("x")).Error,
            (ExchangeGiftCodeError{"Certificate AuthenticationException", 510}));
}

TEST(ServiceCoreStart, WaitsForTheHubAndGoesOnWithoutIt) {
  TestRuntime runtime;
  TestHub hub(runtime, {{EngineAccountAgent::AndroidAccountAgent}}, DefaultGameConfig(), TestHub::Stage::Linked);

  const Task<> start = MakeCore(DefaultGameConfig())->EnsureInitialized();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return start.IsDone(); }, 20s, 100ms), 14500ms);
  EXPECT_FALSE(start.Exception());
  EXPECT_EQ(runtime.Log().Count("Called and retrying... False"), 30);

  const Task<bool> ready = AgentAdaptor().EnsureInitialized().Start();
  runtime.Advance(1800ms, 100ms);
  hub.FinishInit();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return ready.IsDone(); }, 20s, 100ms), 200ms);
  EXPECT_TRUE(ready.Get());
}

TEST(ServiceCoreStart, GoesOnWhenAnAgentFailsToSayWhetherItIsReady) {
  struct BrokenAgent : ViviRor::Agent::BaseAccountAgent {
    bool SdkInited() const override { throw IoError("no answer"); }
  };
  TestRuntime runtime;
  ComponentRegistry::Instance().RegisterAs<BrokenAgent>("ViviRor.Agent.SteamAccountAgent");
  const TestHub hub(runtime, {{EngineAccountAgent::SteamAccountAgent}}, DefaultGameConfig(), TestHub::Stage::Created);
  EXPECT_FALSE(runtime.Await(AgentAdaptor().EnsureInitialized().Start()));
  EXPECT_TRUE(runtime.Log().Contains("no answer"));
}

TEST(ServiceCoreStart, GivesABlendDistroTheIdOfItsChannel) {
  TestRuntime runtime;
  GameConfig config = DefaultGameConfig();
  config.Distro.SubDistroInfos.Set("7", {.Id = "sub-distro"});
  TestCore core(runtime, {}, config);
  EXPECT_EQ(core->Context->DistroId(), "test-distro");

  core.Android().Answer("activity", "callGetChannelId", "7");
  runtime.Restart();
  core.Start();
  runtime.Await(core->SyncDistroSetting());
  EXPECT_EQ(core.Backend().Requests().back().Headers.Get("x-distro-id"), "sub-distro");
  EXPECT_EQ(SdkConfigManager::gameConfig()->Distro.Id, "sub-distro");
}

TEST(ConfigManager, ReadsAPackagedTextAndRefusesForeignTypeNames) {
  TestRuntime runtime;
  const auto load = [&](const std::string& grant) {
    ReplaceFile(runtime->Folders().Package / "game.json",
                R"({"id":"hush-hush","distro":{"payTypes":[{"type":"Pay"}],"grantTypes":[)" + grant + "]}}");
    return ConfigManager::From("game");
  };

  const auto config = load(R"({"type":"Guest"},{"type":"Password","forceLogin":true})");
  ASSERT_TRUE(config);
  EXPECT_TRUE(GrantTypesExtension::GetPasswordAuth(config->Distro.GrantTypes)->ForceLogin);
  EXPECT_EQ(config->Distro.PayTypes.at(0)->Type, "Pay");
  EXPECT_FALSE(runtime.Log().Contains("hush-hush"));

  ReplaceFile(runtime->Folders().Data / "outside.json", "{}");
  EXPECT_FALSE(load(R"({"$type":"Some.Launcher, Some","type":"Guest"})"));
  EXPECT_FALSE(ConfigManager::From("missing"));
  EXPECT_FALSE(ConfigManager::From((runtime->Folders().Data / "outside").string()));
  EXPECT_EQ(runtime.Log().Count("game config parse failed"), 3);
}

class ServiceCore : public testing::Test {
 protected:
  void Answer(std::string body, int status = 200) { core.Backend().On("*", Reply::Json(std::move(body), status)); }

  TestRuntime runtime;
  TestCore core{runtime};
};

TEST_F(ServiceCore, ClosesTheWebViewWhenItsPageAsks) {
  core->WebViewClient->ShowOrCreateWebview("https://pages.example.test/");
  EXPECT_EQ(core.Page()->Now().Frame, (Web::Frame{0, 0, 1920, 1080}));
  core.Page()->Navigate("tavimor://Close");
  ASSERT_TRUE(core.Page());
  core.Page()->Navigate("tavimor://close");
  EXPECT_FALSE(core.Page());
}

TEST_F(ServiceCore, GivesEveryThreadTheSameClient) {
  std::vector<std::shared_ptr<ServerTime::V1::TimeClient>> clients(8);
  EXPECT_FALSE(core->Time.Get());
  {
    std::vector<std::jthread> threads;
    for (auto& client : clients) threads.emplace_back([&] { client = core->GetTimeClient(); });
  }
  EXPECT_THAT(std::set(clients.begin(), clients.end()), ElementsAre(core->Time.Get()));
}

TEST_F(ServiceCore, LetsEverybodyInUnlessTheDistroSettingSaysOtherwise) {
  for (const auto& [status, body, expected] : Rows<int, std::string, std::string>{
           {200, R"({"allowLogin":false,"loginDenyMessage":"no"})",
            R"({"allowLogin":false,"loginDenyMessage":"no","allowNewPlayer":true})"},
           {200, R"({"allowNewPlayer":false,"allowLogin":null})", Json::Write(DistroSetting())},
           {404, R"({"allowLogin":false})", Json::Write(DistroSetting())},
           {200, "null", "null"}}) {
    Answer(body, status);
    EXPECT_EQ(Json::Write(runtime.Await(core->SyncDistroSetting())), expected) << body;
  }
  EXPECT_TRUE(runtime.Log().Contains("SyncDistroSetting failed: NotFound"));
  const Sandbox::Request request = core.Backend().Requests().back();
  EXPECT_EQ(request.Method + " " + request.Path + request.Body, "POST /Distro/Setting");
  EXPECT_EQ(request.Headers.Get("Content-Type"), "text/plain; charset=utf-8");
}

struct Tuning {
  int Lives = 0;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("lives", &Tuning::Lives)); }
};

TEST_F(ServiceCore, TellsAConfigurationThatDoesNotFitFromEveryOtherFailure) {
  using enum FetchConfigurationsErrorKind;
  const auto fetch = core->FetchServerDynamicConfig<Tuning>();
  Answer(R"({"configurations":"{\"lives\":3}"})");
  EXPECT_EQ(runtime.Await(fetch).Unwrap().Lives, 3);

  for (const auto& [status, body, kind] : Rows<int, std::string, FetchConfigurationsErrorKind>{
           {200, R"({"configurations":"\"text\""})", JsonSerializationError},
           {200, R"({"configurations":"not json"})", UnknownError},
           {200, R"({"configurations":{}})", UnknownError},
           {200, "{}", UnknownError},
           {500, "", UnknownError}}) {
    Answer(body, status);
    const auto result = runtime.Await(fetch);
    EXPECT_EQ(result.Error.Error, kind) << body;
    EXPECT_TRUE(result.Error.Exception) << body;
  }
}

TEST_F(ServiceCore, KeepsTheAnnouncementsThatAreAvailableNow) {
  const auto fetch = core->FetchAnnouncements(DateTime(2024, 5, 1, 12));
  Answer(R"([{"title":"starts now","availableSince":"2024-05-01T20:00:00+08:00"}, null,
             {"title":"too early","availableSince":"2024-05-01T12:00:00.0000001Z"},
             {"title":"over","availableUntil":"2024-05-01T11:59:59.9999999Z"},
             {"title":"ends now","availableUntil":"2024-05-01T12:00:00Z"}])");
  std::vector<std::string> titles;
  for (const auto& announcement : runtime.Await(fetch).Unwrap()) titles.push_back(announcement.Title.value_or(""));
  EXPECT_THAT(titles, ElementsAre("starts now", "ends now"));

  core.Backend().On("*", Reply{.Mishap = Mishap::Stall});
  const auto stalled = fetch.Start();
  runtime.AdvanceUntil([&] { return stalled.IsDone(); }, TestCore::kTimeout, 1s);
  EXPECT_EQ(stalled.Get().Error.Error, FetchAnnouncementsErrorKind::InternalError);
  EXPECT_TRUE(ErrorAs<Errors::ApiException>(stalled.Get().Error.Exception));
}

TEST_F(ServiceCore, ReadsTheServersTimeInBothForms) {
  using enum GetUtcDateTimeErrorKind;
  Answer(R"({"time":"-1500"})");
  EXPECT_EQ(runtime.Await(core->GetUtcDateTimeFromRemoteServer()), DateTime::UnixEpoch() - 1500ms);
  EXPECT_EQ(runtime.Await(core->GetUtcDateTimeFromRemoteServerV2()).Unwrap(), DateTime::UnixEpoch() - 1500ms);

  for (const auto& [status, body, kind] :
       Rows<int, std::string, GetUtcDateTimeErrorKind>{{200, R"({"time":"12a"})", UnknownError},
                                                       {200, R"({"time":"9000000000000000000"})", UnknownError},
                                                       {200, "{}", UnknownError},
                                                       {503, "", InternalError}}) {
    Answer(body, status);
    EXPECT_EQ(runtime.Await(core->GetUtcDateTimeFromRemoteServerV2()).Error.Error, kind) << body;
    EXPECT_THROW(runtime.Await(core->GetUtcDateTimeFromRemoteServer()), Error) << body;
  }
}

TEST_F(ServiceCore, ExchangesAGiftCodeOnceForAllSubscribers) {
  Answer(R"({"id":"00000000-0000-0000-0000-00000000002a","content":"gold"})");
  const auto exchange = core->ExchangeAsync("ABC");
  EXPECT_EQ(core.Backend().WaitForRequest().Body, R"({"code":"ABC"})");
  EXPECT_EQ(runtime.Await(exchange).Unwrap().PayLoad, "gold");
  EXPECT_THAT(runtime.Await(exchange).Unwrap().Guid.ToString(), EndsWith("2a"));
  EXPECT_EQ(core.Backend().RequestCount(), 1);

  for (const auto& [status, body, code, message] :
       Rows<int, std::string, int, std::string>{{200, R"({"content":""})", 300, "Unknown Error"},
                                                {400, R"({"error":20000,"msg":"used"})", 20000, "used"},
                                                {500, "oops", 500, "Server Error"}}) {
    Answer(body, status);
    const ExchangeGiftCodeError error = runtime.Await(core->ExchangeAsync("ABC")).Error;
    EXPECT_EQ(error.StatusCode, code);
    EXPECT_THAT(error.Message, HasSubstr(message));
  }
}

TEST_F(ServiceCore, RemembersAnAnsweredQuestionnaireForTheSession) {
  const auto answered = [&](std::string url) { return runtime.Await(core->IsAnswered(std::move(url))); };
  core->Context->SetToken("first");
  core.Backend().OnEach("/Questionnaire/AnswerStatus", {Reply{.Status = 500}, Reply::Json("{}"),
                                                        Reply::Json(R"({"answered":true})"), Reply::Json("{}")});
  EXPECT_THAT((std::vector{answered(""), answered("q"), answered("q"), answered("q"), answered("q")}),
              ElementsAre(false, false, false, true, true));
  EXPECT_EQ(core.Backend().RequestCount(), 3);
  EXPECT_EQ(core->Cache->GetString("questionnaire_q_" + ToHex(Sha256("first"))), "1");

  core->Context->SetToken("second");
  EXPECT_FALSE(answered("q"));

  Answer(R"({"url":"https://forms.example.test/1"})");
  EXPECT_EQ(runtime.Await(core->GetQuestionnaire("q")), "https://forms.example.test/1");
  EXPECT_EQ(core.Backend().Requests().back().Body, R"({"url":"q"})");
}

TEST(ServiceCoreDates, CompareDaysAndWeeksFromMondayToSunday) {
  using Core = TavimorServiceCore;
  const DateTime monday(2024, 3, 11), sunday(2024, 3, 17, 23, 59, 59);
  EXPECT_TRUE(Core::HasPassedOneDay(monday, monday + 24h));
  EXPECT_FALSE(Core::HasPassedOneDay(monday, monday + 24h - 1ms));
  EXPECT_FALSE(Core::HasPassedOneDay(sunday, monday));
  EXPECT_TRUE(Core::IsAfterAndSameDay(monday + 23h, monday));
  EXPECT_FALSE(Core::IsAfterAndSameDay(monday, monday));
  EXPECT_FALSE(Core::IsAfterAndSameDay(monday + 24h, monday));
  EXPECT_TRUE(Core::IsInSameWeek(monday, sunday));
  EXPECT_FALSE(Core::IsInSameWeek(sunday, sunday + 1s));
}

}  // namespace
}  // namespace Tavimor::Services::Core
