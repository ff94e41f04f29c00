#include <set>

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json/json.h"
#include "boot/game_config.h"
#include "boot/launch.h"
#include "boot/localization/localize_ctrl.h"
#include "boot/net/net_manager.h"
#include "boot/ui/bulletin_panel.h"
#include "boot/utils.h"
#include "boot/zell_time.h"
#include "platform/assets/asset_catalog.h"
#include "platform/http/client.h"
#include "platform/storage/preferences.h"
#include "platform/ui/localization_table.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/test_hub.h"
#include "support/test_server.h"

namespace Tavimor::Boot {
namespace {

using namespace Testing;
using Generated::TavimorSdkClient::TavimorService;
using testing::ElementsAre;
using Zell::Framework::ZellTime;
using Zell::Net::NetManagerAOT;

TEST(Versions, ComparePartByPart) {
  using enum Utils::CheckVersionType;
  for (const auto& [a, b, expected] :
       Rows<std::string, std::string, Utils::CheckVersionType>{{"1.2", "1.2.0", Less},
                                                               {"1.10", "1.9", More},
                                                               {"1.0", "1.0", Equal},
                                                               {"1.x", "2.0", Less},
                                                               {"1.x", "1.0", Error},
                                                               {"", "1", Error},
                                                               {"2147483648", "1", Error}}) {
    EXPECT_EQ(Utils::VersionCheck(a, b), expected) << a << " against " << b;
  }
}

TEST(Versions, TheStoredOneCountsUnlessTheAppIsNewer) {
  TestRuntime runtime;
  for (const auto& [stored, text] :
       Rows<std::string, std::string>{{"", "1.0.0 "}, {"0.9", "1.0.0 "}, {"1.0.3", "1.0.3 "}, {"abc", "abc "}}) {
    Utils::SetGameVersion(stored);
    EXPECT_EQ(Utils::GetVersionText(""), text);
  }
  PackGameConfig(runtime);
  GameBuildConfig::Instance().EndPointType = 1;
  EXPECT_EQ(Utils::GetVersionText("7"), "PID:7  abc 内网 Official");
}

TEST(BootUtils, PickTheLargestUnitThatFits) {
  for (const auto& [bytes, text] : Rows<int64_t, std::string>{{0, "0 bytes"},
                                                              {1023, "1023 bytes"},
                                                              {1536, "1.50 KB"},
                                                              {(1 << 30) - 1, "1024.00 MB"},
                                                              {1 << 30, "1.00 GB"}}) {
    EXPECT_EQ(Utils::ConvertBytesToReadableUnit(bytes), text);
  }
}

TEST(BootUtils, SortSurvivesAComparisonThatIsNoOrder) {
  std::vector<int> sorted(100), list(100);
  for (int i = 0; i < 100; ++i) sorted[i] = i, list[i] = i * 37 % 100;
  Utils::Sort(list, [](int, int) { return -1; });
  Utils::Sort(list, [](int a, int b) { return a - b; });
  EXPECT_EQ(list, sorted);
}

TEST(GameLanguage, FollowsTheDeviceUntilThePlayerChooses) {
  using enum SystemLanguage;
  TestRuntime runtime;
  for (const auto& [device, game] :
       Rows<SystemLanguage, SystemLanguage>{{French, English}, {Korean, Korean}, {ChineseSimplified, Chinese}}) {
    runtime.Device().ChangeInfo([&](DeviceInfo& info) { info.Language = device; });
    runtime.Restart();
    EXPECT_EQ(GameAOTConfig::GameLanguage(), game);
  }
  int changes = 0;
  GameAOTConfig::onGameLanguageChange().Add([&] { ++changes; });
  GameAOTConfig::SetGameLanguage(Chinese);
  EXPECT_FALSE(Preferences::Instance().HasKey("GameLanguage"));
  GameAOTConfig::SetGameLanguage(Thai);
  EXPECT_EQ(changes, 1);
  runtime.Restart();
  EXPECT_EQ(GameAOTConfig::GameLanguage(), Thai);
}

TEST(BootTexts, AreTriedAgainAfterAFailedLoadAndHaveNoFallbackLanguage) {
  using enum Localization_AOTID;
  TestRuntime runtime;
  const auto content = AssetCatalog::RuntimePath();
  CreateFolders(content);
  ReplaceFile(content / "catalog.json", R"({"Data/ScriptableObject/AutoCodeLocalizationText.asset": "texts"})");
  EXPECT_THROW(GetLocalization_AOT(Other_Bulletin), MissingError);

  ReplaceFile(content / "texts", R"({"data": [{"name": "ac_Localization_AOT", "text":
      [["English", "header", "header"], ["English", null, "news"], ["ChineseSimplified", "", "公告"]]}]})");
  EXPECT_EQ(GetLocalization_AOT(Other_Bulletin), "news");
  EXPECT_EQ(GetLocalization_AOT(Other_ConnectError2), "0");
  EXPECT_EQ(GetLocalization_AOT(SystemLanguage::Chinese, Other_Bulletin), "公告");
  EXPECT_EQ(GetLocalization_AOT(SystemLanguage::Thai, Other_Bulletin), "公告");
  EXPECT_THROW(GetLocalization_AOT(Count), ArgumentError);
}

TEST(BootTexts, AreShippedInEveryLanguageThatADeviceCanSelect) {
  using enum SystemLanguage;
  TestRuntime runtime;
  std::set<std::string> offers;
  for (const SystemLanguage language :
       {Chinese, ChineseTraditional, English, Japanese, Korean, Portuguese, Russian, Spanish, Vietnamese}) {
    const std::string offer = GetLocalization_AOT(language, Localization_AOTID::Other_HotUpdateTip2);
    EXPECT_TRUE(Contains(offer, "{0}") && offers.insert(offer).second) << EnumName(language);
  }
}

TEST(BootTexts, BoundLabelsFollowTheLanguage) {
  TestRuntime runtime;
  RegisterAll();
  GameAOTConfig::SetGameLanguage(SystemLanguage::Chinese);
  const auto root = Template("Labels", R"({
      "/A": {"Text": "原文", "LocalizeGlyfmeshCtrlAOT": ["Other_Bulletin"]},
      "/B": {"Text": "b", "LocalizeGlyfmeshCtrlAOT": [null]},
      "/C": {"Text": "abc", "LocalizeGlyfmeshCtrlAOT": ["Count"]}})")
                        .Instantiate();
  const auto shown = [] { return Player::Read("A") + "," + Player::Read("B") + "," + Player::Read("C"); };
  EXPECT_EQ(shown(), "原文,b,abc");
  EXPECT_TRUE(runtime.Log().Contains("本地化enum不存在(ID：Count)"));
  GameAOTConfig::SetGameLanguage(SystemLanguage::English);
  EXPECT_EQ(shown(), "Notices,enum null,abc");

  const auto label = root->Require<LocalizeGlyfmeshCtrlAOT>("C");
  label->GenerateTextIDAndSave();
  EXPECT_EQ(label->GetID(0), "UI_1099313834");
}

TEST(GameClock, ScalesFrameTimeAndStepsByHandInDebugMode) {
  TestRuntime runtime;
  ZellTime time;
  EXPECT_EQ(ZellTime::GetInstance(), &time);
  const auto step = [&] {
    runtime.Advance(250ms, 125ms);
    time.Update();
    return time.GetDeltaTime();
  };
  time.TickDebugMode(9);
  time.SetTimeScale(2);
  EXPECT_FLOAT_EQ(step(), 0.5);
  time.SetDebugMode(true);
  EXPECT_EQ(step(), 0);
  time.TickDebugMode(9);
  time.TickDebugMode(3);
  EXPECT_FLOAT_EQ(step(), 6);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(time.GetFrameCount(), 2);
  EXPECT_FLOAT_EQ(time.GetCurFPS(), 4);
  EXPECT_EQ(ZellTime::GetTodayLeftTime(), 12h - 1s);
  EXPECT_EQ(ZellTime::FromLongTimeStamp(0).ToIso8601(), "1970-01-01T08:00:00+08:00");
}

class Board : public testing::Test {
 protected:
  Board() {
    RegisterAll();
    panel =
        Template("Board", R"({"use": "Boot/BulletinPanel", "active": false})").Instantiate()->Require<BulletinPanel>();
  }

  static Announcement::V1::AnnouncementOpenAPIModel Entry(int kind, std::optional<std::string> payload = "text") {
    return {.Id = Guid::Parse("00000000-0000-0000-0000-00000000000" + std::to_string(kind)),
            .AnnouncementKind = kind,
            .Title = "kind " + std::to_string(kind),
            .Payload = std::move(payload)};
  }

  static std::string Stored() { return Preferences::Instance().GetString("BulletinReadState"); }

  TestRuntime runtime;
  Ref<BulletinPanel> panel;
};

TEST_F(Board, ListsByKindAndRemembersWhatWasOpened) {
  Preferences::Instance().SetString("BulletinReadState", "{broken");
  panel->ShowMessage({Entry(2), Entry(0), Entry(1)});
  EXPECT_EQ(Player::Read("Heading"), "kind 0");
  Player::Click("BulletinTitle[2]");
  EXPECT_EQ(Player::Read("Heading"), "kind 2");
  Player::Click("Close");
  EXPECT_EQ(Stored(), R"({"00000000-0000-0000-0000-000000000000":true,"00000000-0000-0000-0000-000000000001":false,)"
                      R"("00000000-0000-0000-0000-000000000002":true})");

  panel->ShowMessage({Entry(2)});
  EXPECT_FALSE(Player::Sees("BulletinTitle[1]"));
  EXPECT_TRUE(BulletinPanel::isShowRedPoint().Value());
  panel->ShowMessage({Entry(0), Entry(1), Entry(2)});
  EXPECT_TRUE(Player::Sees("BulletinTitle[1]/RedPoint"));
  EXPECT_FALSE(Player::Sees("BulletinTitle[2]/RedPoint"));
  Player::Click("BulletinTitle[1]");
  EXPECT_FALSE(BulletinPanel::isShowRedPoint().Value());
}

TEST_F(Board, KeepsTheStoredStateWhenItClosesWithoutHavingListedAnything) {
  const std::string stored = R"({"00000000-0000-0000-0000-000000000001":true})";
  Preferences::Instance().SetString("BulletinReadState", stored);
  panel->ShowMsg("just a text");
  Player::Click("Close");
  EXPECT_EQ(Stored(), stored);
}

TEST_F(Board, ReplacesItsListenersAtEachShowing) {
  int closed = 0;
  for (int showing = 0; showing < 3; ++showing) panel->ShowMessage({Entry(0), Entry(1, "logged payload")});
  Player::Click("BulletinTitle[1]");
  EXPECT_EQ(runtime.Log().Count("logged payload"), 1);

  for (int showing = 0; showing < 3; ++showing) panel->ShowMessage({}, 0, [&] { ++closed; });
  Player::Click("Close");
  EXPECT_EQ(closed, 1);
}

TEST_F(Board, OpensLinksAndTreatsAnEntryWithoutPayloadAsAnyOther) {
  std::vector<std::string> opened;
  const Subscription browser = runtime.Device().UrlOpened.Subscribe([&](const auto& url) { opened.push_back(url); });
  panel->ShowForceUpdatePanel({Entry(0, std::nullopt), Entry(1, R"({"meshPro": "<a href=x>y</a>"})")}, "store");
  EXPECT_FALSE(Player::Sees("Close"));
  Player::Click("Action");

  Player::Click("BulletinTitle[1]");
  EXPECT_EQ(Player::Read("Heading"), "Notices");
  EXPECT_FALSE(Player::Sees("Action"));

  Player::Click("BulletinTitle[2]");
  EXPECT_FALSE(BulletinPanel::isShowRedPoint().Value());
  EXPECT_EQ(Player::Read("Page/Content"), "<color=#7AEBFF><link=x>y</link></color>");
  Player::Click("Page/Content", {5, -5});
  EXPECT_THAT(opened, ElementsAre("store", "x"));
}

class Facade : public testing::Test {
 protected:
  Facade() {
    RegisterAll();
    hub.emplace(runtime);
    runtime->Settings().TrustedRootCertHashes.insert(server.Root().Thumbprint());
    queue =
        Template("Queue", R"({"NetManagerAOT": "Window", "/Window": {"use": "Boot/CommonLoading", "active": false}})")
            .Instantiate()
            ->Require<NetManagerAOT>();
  }

  std::shared_ptr<TavimorService> Bootstrap() {
    return runtime.Await(TavimorService::Bootstrap(SystemLanguage::English));
  }

  TestRuntime runtime;
  TestServer server{runtime, "https://api.example.test"};
  std::optional<TestHub> hub;
  Ref<NetManagerAOT> queue;
};

TEST_F(Facade, IsMadeOnceAndThenIgnoresTheArguments) {
  EXPECT_THROW(runtime.Await(TavimorService::Bootstrap("missing", SystemLanguage::Thai)), ArgumentError);
  EXPECT_THROW(TavimorService::GetSdk(), InvalidOperationError);

  const auto sdk = Bootstrap();
  EXPECT_EQ(runtime.Await(TavimorService::Bootstrap("missing", SystemLanguage::Thai)), sdk);
  EXPECT_EQ(sdk->Core->Context->GameLang(), "English");
  EXPECT_EQ(sdk->Core->HttpClient()->Timeout(), 10s);
}

TEST_F(Facade, SwitchesTheLanguageOfRequestsAndWindows) {
  const auto sdk = Bootstrap();
  const auto header = [&] { return sdk->Core->HttpClient()->DefaultHeaders().Get("x-game-lang"); };
  LocalizationTable::Instance().Add(R"({"term": {"Chinese": "词", "English": "word"}})");
  sdk->AddContext("x-game-lang", "own");
  EXPECT_EQ(header(), "own");
  EXPECT_THROW(sdk->AddContext("x-game-lang", "a\nb"), ArgumentError);
  EXPECT_EQ(header(), std::nullopt);

  for (const auto& [language, shown] : Rows<SystemLanguage, std::string>{{SystemLanguage::ChineseSimplified, "Chinese"},
                                                                         {SystemLanguage::Faroese, "English"}}) {
    sdk->SwitchCoreLanguage(language);
    EXPECT_EQ(header(), EnumName(language));
    EXPECT_EQ(LocalizationTable::Instance().CurrentLanguage(), shown);
  }
}

TEST_F(Facade, FetchesAnnouncementsOneCallAtATimeBehindTheLoadingWindow) {
  queue->SetSdk(Bootstrap());
  server.On("/Time/UtcNow", Reply::Json(R"({"time":"5000"})"));
  server.On("/Announcement/Announcements", Reply::Json(R"([{"title":"now"},{"availableSince":"2020-01-01"}])"));
  const auto first = queue->GetAllAnnouncements();
  EXPECT_TRUE(queue->GetAllAnnouncements().Get().empty());
  EXPECT_TRUE(Player::Sees("Busy/Message"));

  EXPECT_EQ(runtime.Await(first).size(), 1u);
  EXPECT_EQ(server.RequestCount("/Time/UtcNow"), 2u);
  EXPECT_EQ(ZellTime::GetTimeStamp(), 5000);
  EXPECT_FALSE(Player::Sees("Busy/Message"));
}

TEST_F(Facade, TriesAnActionFiveTimesAndThenDropsTheQueue) {
  runtime->SetTimeScale(0);
  std::vector<double> tries;
  const auto action = std::make_shared<NetManagerAOT::Action::element_type>([&]() -> Task<> {
    tries.push_back(std::round(runtime->Time().UnscaledTime));
    throw Error("down");
  });
  const Task<> run = queue->Excute(action, "first");
  queue->Excute(action, "first");
  queue->Excute(action, "dropped");
  runtime.AdvanceUntil([&] { return run.IsDone(); }, 40s, 100ms);
  EXPECT_THROW(run.Get(), Error);
  EXPECT_THAT(tries, ElementsAre(0, 2, 6, 14, 30));
  EXPECT_EQ(runtime.Log().Count("添加到拉取队列：first"), 1);
  EXPECT_TRUE(runtime.Log().Contains("first,第3次重连down"));
  EXPECT_EQ(Player::At("Panel")->Scale, Vec3(1));

  std::string clicked;
  queue->ConnectError([&] { clicked += "old"; }, "text");
  queue->ConnectError([&] { clicked += "new"; });
  Player::Click("Failed/Reconnect");
  EXPECT_EQ(clicked, "new");
  EXPECT_TRUE(Player::SeesText("The connection failed."));

  runtime.Await(
      queue->Excute(std::make_shared<NetManagerAOT::Action::element_type>([] { return CompletedTask(); }), "next"));
  EXPECT_EQ(tries.size(), 5u);
}

}  // namespace
}  // namespace Tavimor::Boot
