/*
 * Takes the privacy consent from its start to the stored answer, along with the texts and
 * configuration files that it relies on. The fixture lets a mocked Android side hand over the
 * agreements, awaits the setup and then shows either the consent window or the summary; the tests
 * press buttons and look at the screen, the answer file and the request to quit. The managers are
 * singletons reached through Instance(), so the fixture registers the operations and sets the
 * clients before a test uses them. Showing a window needs a finished setup and then a frame.
 */
#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/files.h"
#include "ops/clients/agreement_client.h"
#include "ops/game_config_parse.h"
#include "ops/privacy/localize_manager.h"
#include "ops/privacy/privacy_config.h"
#include "ops/privacy/privacy_pop_window.h"
#include "ops/privacy/privacy_view_manager.h"
#include "ops/register.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/test_core.h"

namespace Tavimor::Privacy {
namespace {

using namespace Testing;
using Agreement::V1::AgreementClient;
using testing::ElementsAre;
using testing::HasSubstr;
using ViviRor::Config::GameConfig;

// One name is contained in another, and one agreement has no name; the test of the links depends
// on both.
constexpr const char* kAgreementSet = R"({"id":"1",
  "agreements":[{"name":"Policy","url":"https://pages.test/Policy","isAuthorized":true},
                {"name":"Child Policy","url":"https://pages.test/child"}, {"url":"nameless","isAuthorized":true}],
  "modalConfig":{"title":"Before you play","text":"Read Child Policy and Policy.","agreeButton":"Yes","exitButton":"No",
                 "cancelButton":"Keep","disagreeButton":"Withdraw","warningTitle":"Sure?","warningDesc":"It quits.",
                 "resetAndExitButton":"Quit"}})";

// The default configuration with the consent switched on. Without the switch the windows do not
// appear.
GameConfig WithConsent() {
  GameConfig config = DefaultGameConfig();
  config.Distro.AdditionalRules->ShowPrivacyPolicy = true;
  return config;
}

class Consent : public testing::Test {
 protected:
  Consent() {
    RegisterOperations();
    Manager().SetCommonHttpClient(std::make_shared<AgreementClient>(TestCore::kEndpoint, core->HttpClient()));
    Manager().SetWebClient(core->WebViewClient);
  }

  static PrivacyViewManager& Manager() { return PrivacyViewManager::Instance(); }
  static std::string StoredAnswer() { return ReadFileText(PrivacyViewManager::GRANT_STATE_PATH()); }

  // The answer must be in place before the setup runs, because the setup is what asks the Android
  // side for it.
  PrivacyResult StartWith(const std::string& agreementSet) {
    core.Android().Answer("activity", "callGetProtocolsJson", agreementSet);
    return runtime.Await(AgreementClient::Setup());
  }

  // Runs the setup again each time, so a test can call it repeatedly and see the window that fits
  // the answer stored by then.
  void ShowConsentWindow() {
    StartWith(kAgreementSet);
    PrivacyPopWindow::Instance()->Show({}, 7, [this] { ++closed; });
    runtime.Frame();
  }

  void ShowSummary(const std::string& agreements) {
    StartWith(R"({"agreements":)" + agreements + "}");
    AgreementClient::ShowPrivacyPage(7, [this] { ++closed; });
    runtime.Frame();
  }

  TestRuntime runtime;
  // Built on the runtime and therefore declared after it. The constructor's body runs once both
  // exist.
  TestCore core{runtime, {}, WithConsent()};
  int closed = 0;
};

TEST_F(Consent, StartsWhateverTheAndroidSideAnswers) {
  EXPECT_FALSE(AgreementClient::GetPrivacyJson());
  core.Android().Throw("activity", "callGetProtocolsJson", "boom");
  EXPECT_EQ(runtime.Await(AgreementClient::Setup()), (PrivacyResult{true, "安卓原生"}));
  // No text, broken JSON and JSON that is not an object are treated alike: the start succeeds and
  // there is no agreement data.
  for (const char* useless : {"", "{broken", "[]"}) {
    EXPECT_TRUE(StartWith(useless).isOK && Manager().HasReady()) << useless;
    EXPECT_FALSE(AgreementClient::GetPrivacyJson()) << useless;
  }

  StartWith(kAgreementSet);
  EXPECT_EQ(AgreementClient::GetPrivacyJson(), Json::Parse(kAgreementSet));
  EXPECT_EQ(Player::Screen(), "");
  // The lookup is started by the setup only if usePDns is set, so here there is no task to await
  // yet.
  EXPECT_FALSE(Manager().pdnsIP);

  core->GameConfig->Distro.BuildConfig.usePDns = true;
  StartWith(kAgreementSet);
  EXPECT_NO_THROW(runtime.Await(Manager().pdnsIP));
}

TEST_F(Consent, PassesAndShowsNothingWhileSwitchedOff) {
  core->GameConfig->Distro.AdditionalRules->ShowPrivacyPolicy = false;
  EXPECT_EQ(StartWith(kAgreementSet),
            (PrivacyResult{true, "隐私V2 无法在Eidtor下的Android 平台测试，请知悉！默认通过！"}));
  EXPECT_THAT(runtime.Await(Manager().Init()).extra, HasSubstr("已关闭"));

  AgreementClient::ShowPrivacyPage(0, {});
  AgreementClient::ShowPopWindow(0, {});
  // One entry for each of the two calls. With the switch off, the set that Android offered has not
  // been taken over.
  EXPECT_EQ(runtime.Log().Count("Reason:还未获取到隐私数据!"), 2);
  EXPECT_EQ(Player::Screen(), "");
  EXPECT_TRUE(core.Android().Calls("activity", "callShowPrivacy").empty());
}

TEST_F(Consent, OffersOnlyToQuitWhenTheConfigurationCannotBeRead) {
  core->GameConfig->Distro.AdditionalRules.reset();
  // Init passes the error on, while the setup below turns the same condition into a result that is
  // not OK and a window.
  EXPECT_THROW(runtime.Await(Manager().Init()), InvalidOperationError);
  EXPECT_EQ(StartWith(kAgreementSet), (PrivacyResult{false, "游戏配置解析错误"}));
  runtime.Frame();
  EXPECT_TRUE(Player::SeesText("The game configuration resolution failed"));
  Player::Click("confirmButton");
  EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(Consent, IsStoredOnAFreshInstallAndCanBeWithdrawn) {
  ShowConsentWindow();
  EXPECT_EQ(Player::Read("title"), "Before you play");
  EXPECT_EQ(Player::Read("refuseButton"), "No");
  EXPECT_FALSE(Player::Sees("resetButton"));
  Player::Click("agreeButton");
  EXPECT_EQ(StoredAnswer(), "True");
  EXPECT_EQ(Player::Screen(), "");

  // With an agreement on file the window offers to keep or withdraw it in place of agreeing.
  ShowConsentWindow();
  EXPECT_FALSE(Player::Sees("agreeButton"));
  Player::Click("cancelButton");
  EXPECT_EQ(Player::Screen(), "");

  const auto withdraw = [&](std::string_view button, std::string_view caption) {
    ShowConsentWindow();
    Player::Click("resetButton");
    runtime.Frame();
    EXPECT_EQ(Player::Read(button), caption);
    Player::Click(button);
  };
  // The captions run against the button names: in the second step confirmButton keeps the consent
  // and cancelButton withdraws it and quits.
  withdraw("confirmButton", "Keep");
  EXPECT_EQ(StoredAnswer(), "True");
  EXPECT_FALSE(runtime->QuitRequested());

  bool announced = false;
  core.Hub()->Callback().onDisAgreePrivacy.Add([&](auto&&...) { announced = true; });
  withdraw("cancelButton", "Quit");
  EXPECT_EQ(StoredAnswer(), "False");
  EXPECT_TRUE(announced && runtime->QuitRequested());
  // Four windows were shown, but only three closings are reported.
  EXPECT_EQ(closed, 3);
}

TEST_F(Consent, RefusalQuitsEvenIfItCannotBeStored) {
  // A plain file where the folder belongs makes it impossible to write the answer.
  ReplaceFile(PrivacyViewManager::PRIVACY_DIRECTORY(), "a file in the folder's place");
  ShowConsentWindow();
  Player::Click("refuseButton");
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_FALSE(Manager().LastResult().isOK);
}

TEST_F(Consent, ReadsOnlyTrueAsAgreed) {
  CreateFolders(PrivacyViewManager::PRIVACY_DIRECTORY());
  // Surrounding white space and case do not matter, and an empty file counts as not agreed.
  for (const auto& [text, agreed] : Rows<std::string, bool>{{" true\n", true}, {"yes", false}, {"", false}}) {
    ReplaceFile(PrivacyViewManager::GRANT_STATE_PATH(), text);
    EXPECT_EQ(Manager().GetLocalGrantState(), agreed) << text;
  }
}

TEST_F(Consent, LinksEachAgreementOnceAndOpensItsPage) {
  // Called before a window exists: the colour is kept for the next one and nothing is shown.
  AgreementClient::SetHyperLinkColor({1, 0, 0});
  EXPECT_EQ(Player::Screen(), "");
  ShowConsentWindow();
  const auto text = Player::At("Viewport/Content")->Require<TavimorHyperlinkText>();
  // The "Policy" within "Child Policy" gets no link of its own, and the agreement without a name
  // adds none.
  EXPECT_EQ(text->Drawn(), "Read <color=#FF0000>Child Policy</color> and <color=#FF0000>Policy</color>.");

  // Links stand in the order of the text, so index 1 is "Policy". The click goes one unit inside
  // the box, since an edge is no hit.
  const auto box = text->Links().at(1).clickAreas.at(0);
  Player::Click("Viewport/Content", {box.xMin + 1, box.yMin + 1});
  EXPECT_THAT(core.Page()->Now().Cache, ElementsAre("https://pages.test/Policy"));
  EXPECT_EQ(runtime.Device().Screen().Orientation, ScreenOrientation::Portrait);
  EXPECT_FALSE(Web::Browser::Instance().HttpDns);
}

TEST_F(Consent, SendsTheSessionAndTheDeviceIdToTheBackEndAlone) {
  TestServer foreign(runtime, "https://pages.test");
  TestServer plain(runtime, "http://api.example.test");
  core->Context->SetToken("secret");
  // A bare path, with or without a slash in front, is resolved against the back end and carries
  // both headers. "//pages.test/a" looks similar but names another host, so it goes without them.
  for (const auto& [server, url, trusted] :
       Rows<TestServer*, std::string, bool>{{&core.Backend(), core.Backend().UrlOf("/a"), true},
                                            {&core.Backend(), "/a", true},
                                            {&core.Backend(), "a", true},
                                            {&foreign, foreign.UrlOf("/a"), false},
                                            {&foreign, "//pages.test/a", false},
                                            {&plain, plain.UrlOf("/a"), false}}) {
    server->On("/a", Reply{.Body = "<p>"});
    EXPECT_EQ(runtime.Await(PrivacyPopWindow::GetHTMLString(url)), "<p>") << url;
    const Http::Headers headers = server->Requests().back().Headers;
    EXPECT_EQ(headers.Contains("Authorization"), trusted) << url;
    EXPECT_EQ(headers.Contains("x-unique-id"), trusted) << url;
  }
  // The first request goes to the back end and may carry the headers, but they must not follow the
  // redirect to another host.
  core.Backend().On("/moved", Reply::Redirect(foreign.UrlOf("/a")));
  EXPECT_EQ(runtime.Await(PrivacyPopWindow::GetHTMLString("/moved")), "<p>");
  for (const char* name : {"Authorization", "x-unique-id"})
    EXPECT_FALSE(foreign.Requests().back().Headers.Contains(name));

  // A missing page and an unsupported scheme both give an empty result and no exception.
  EXPECT_FALSE(runtime.Await(PrivacyPopWindow::GetHTMLString("/missing")));
  EXPECT_FALSE(runtime.Await(PrivacyPopWindow::GetHTMLString("ftp://pages.test/")));
}

TEST_F(Consent, SummaryJoinsTheCoveredAgreementsInItsFirstRow) {
  std::string covered;
  // The set grows by one agreement per turn, and they all share the first row: "和" joins two
  // names, while with three "以及" stands before the last one.
  for (const auto& [name, row] : Rows<std::string, std::string>{{"A", "A"}, {"B", "A和B"}, {"C", "AB以及C"}}) {
    covered += R"({"isAuthorized":true,"name":")" + name + "\"},";
    // The null entry completes the list after the trailing comma and must be skipped.
    ShowSummary("[" + covered + "null]");
    EXPECT_EQ(Player::Read("item"), row);
    Player::Click("close");
  }
  EXPECT_EQ(closed, 3);

  ShowSummary("null");
  EXPECT_FALSE(Player::Sees("item"));
  EXPECT_TRUE(runtime.Log().Contains("不存在字段agreements的值"));
}

TEST_F(Consent, SummaryOpensTheConsentWindowOrAnAgreementsPage) {
  ShowSummary(R"([{"name":"One","url":"https://pages.test/1"},
                  {"name":"Two","url":"\"https://pages.test/2\"","isAuthorized":false}])");
  EXPECT_EQ(Player::At("PrivacySumWindow")->Require<Ui::Canvas>()->SortingOrder, 7);
  // "One" does not say whether it is covered and lands in the first row, which opens the consent
  // window. "Two" says that it is not, so it has a row of its own that opens its page.
  Player::Click("item");
  EXPECT_EQ(core.Android().Calls("activity", "callShowPrivacy").size(), 1);
  EXPECT_FALSE(core.Page());

  EXPECT_EQ(Player::Read("item[2]"), "Two");
  Player::Click("item[2]");
  EXPECT_THAT(core.Page()->Now().Cache, ElementsAre("https://pages.test/2"));
}

TEST(PrivacyTexts, FollowTheDeviceAndFallBackToEnglish) {
  TestRuntime runtime;
  const auto& texts = Common::Utils::LocalizeManager::Instance();
  // The language part of the locale decides. Japanese has no text and falls back to English with a
  // log entry, whereas English itself logs nothing.
  for (const auto& [locale, text] : Rows<std::string, std::string>{
           {"zh-Hant-TW", "退出"}, {"vi-VN", "Thoát"}, {"en-US", "Exit"}, {"ja-JP", "Exit"}}) {
    runtime.Device().ChangeInfo([&](DeviceInfo& info) { info.Locale = locale; });
    EXPECT_EQ(texts.GetLocalTextById(4), text);
  }
  EXPECT_EQ(texts.GetLocalTextById(10), "");
  EXPECT_THAT(runtime.Log().Lines(),
              ElementsAre("字体 ID:4language:ja版本不存在！已使用默认语言en", "字体ID10不存在！"));
}

TEST(PrivacyConfig, IsReadFromThePackageIfItIsThere) {
  TestRuntime runtime;
  // A missing file gives an empty result, not an error.
  EXPECT_FALSE(PrivacyConfig::GetConfig());
  ReplaceFile(runtime->Folders().Package / "PrivacyConfig.json", R"({"GameId":"g"})");
  EXPECT_EQ(PrivacyConfig::GetConfig().value().GameId, "g");
}

TEST(PlainGameConfig, IsFoundUnderEitherNameWithTheBuildsKey) {
  TestRuntime runtime;
  EXPECT_FALSE(GameConfigParse::GetPrivacySwitch());
  EXPECT_TRUE(runtime.Log().Contains("V2和V1的配置不存在"));

  // The key has to be set before packing, so that the file is written and read with the same one.
  runtime->Settings().ConfigurationKey = "this-key";
  PackGameConfig(runtime, WithConsent());
  // Leaves the file under the old name alone, and it is still found.
  std::filesystem::rename(GameConfigParse::GameConfigPath(), GameConfigParse::GameConfigPathOld());
  EXPECT_TRUE(GameConfigParse::GetPrivacySwitch());

  runtime.Restart();
  // A damaged file is not treated like a missing one: it throws, where absence gave false and a
  // log entry.
  ReplaceFile(GameConfigParse::GameConfigPath(), "damaged");
  EXPECT_THAT([] { GameConfigParse::GetPrivacySwitch(); },
              testing::ThrowsMessage<CryptoError>(HasSubstr("密钥错误,数据包解密失败.")));
}

}  // namespace
}  // namespace Tavimor::Privacy
