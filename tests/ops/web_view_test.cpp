/*
 * Drives WebViewClient against the in-process HeadlessBrowser. Each test acts through the client,
 * then reads the result from the shown view, the events the client raised or the runtime's log.
 * The browser is a singleton, while the runtime, hub and client are built anew for each test.
 * Loads, scripts and timed layout make progress when a test calls Settle or Advance, so assertions
 * about them have to come after such a call.
 */
#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "ops/webview/web_view_client.h"
#include "platform/webview/headless_browser.h"
#include "support/test_hub.h"

namespace Tavimor::Webview {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pair;

constexpr const char* kPage = "https://pages.example.test/terms";

class WebView : public testing::Test {
 protected:
  // The size is static on WebViewClient and is set here after the client member has been built.
  // The frame expected in the portrait test is this pair swapped.
  WebView() { WebViewClient::SetGameOrientationAndSize(GameOrientation::LandscapeAuto, 1920, 1080); }

  // Null when no view is shown, which includes a page that is open but hidden.
  Ref<Web::HeadlessView> Page() const { return browser.ShownView(); }

  // Declaration order matters: the hub needs the runtime, and the client comes last so that the
  // fixture releases it before either of them.
  TestRuntime runtime;
  TestHub hub{runtime};
  Web::HeadlessBrowser& browser = Web::HeadlessBrowser::Instance();
  std::shared_ptr<WebViewClient> client = std::make_shared<WebViewClient>(WebviewSetting());
};

TEST_F(WebView, ShowsOnePageAtATime) {
  EXPECT_EQ(client->GetWeblet()->Owner().Path(), "AgentHub/WebviewProxy");
  EXPECT_FALSE(client->ShowOrCreateWebview(""));
  EXPECT_FALSE(Page());

  EXPECT_TRUE(client->ShowOrCreateWebview(kPage));
  EXPECT_TRUE(Page()->Now().ToolbarShown);
  EXPECT_TRUE(client->Hide());
  // A hidden page still counts as open, so a second address is refused until the first page is
  // closed.
  EXPECT_FALSE(client->ShowOrCreateWebview("https://pages.example.test/other"));
  EXPECT_FALSE(Page());
  EXPECT_TRUE(runtime.Log().Contains("Webview Is Already Open"));

  client->Show();
  // The cache holds just the first address, which shows that the refused one was never loaded and
  // that Show brought back the same page.
  EXPECT_THAT(Page()->Now().Cache, ElementsAre(kPage));
}

TEST_F(WebView, TurnsTheScreenForAPageAndBackAfterIt) {
  std::vector<ScreenOrientation> turns;
  const auto listening = runtime.Device().OrientationRequested.Subscribe([&](auto turn) { turns.push_back(turn); });

  client->ShowOrCreateWebview(kPage, {{.OpenPdns = false,
                                       .WebviewOrientation = WebviewOrientation::Portrait,
                                       .IsFade = true,
                                       .IsShowToolBar = false}});
  const Web::HeadlessView::State shown = Page()->Now();
  // The 1920x1080 landscape screen becomes 1080x1920 for a portrait page, even though the test
  // device has not reported a turn itself.
  EXPECT_EQ(shown.Frame, (Web::Frame{0, 0, 1080, 1920}));
  EXPECT_TRUE(shown.LastTransition.Fade);
  EXPECT_FALSE(shown.ToolbarShown);
  EXPECT_FALSE(browser.HttpDns);
  // The two spaces before "Portrait" are part of the message being matched.
  EXPECT_TRUE(runtime.Log().Contains("NeedChangeOrientation: True from LandscapeAuto to  Portrait"));

  client->Close();
  using enum ScreenOrientation;
  // Opening asks for Portrait. Closing first asks for a fixed landscape and then for free
  // rotation, so the order of the last two matters.
  EXPECT_THAT(turns, ElementsAre(Portrait, LandscapeLeft, AutoRotation));
}

TEST_F(WebView, KeepsLayingOutTwiceASecondOnceTheScreenHasTurned) {
  int changes = 0;
  client->OnOrientationChangedEvent.Add([&](auto&&...) { ++changes; });
  client->ShowOrCreateWebview(kPage);
  runtime.Advance(1s);
  // Without a turn of the screen there is no repeated layout, however long the page is open.
  EXPECT_EQ(Page()->Now().FrameUpdates, 0);

  runtime.Device().SetOrientation(ScreenOrientation::Portrait);
  // At one layout each half second, 1500 ms gives three. The pause then holds the count at three
  // through the next second, while the change event is raised once for the turn and not once per
  // layout.
  runtime.Advance(1500ms);
  client->SetPauseUpdateFrame(true);
  runtime.Advance(1s);
  EXPECT_EQ(Page()->Now().FrameUpdates, 3);
  EXPECT_EQ(changes, 1);

  client->Close();
  runtime.Advance(1s);
  EXPECT_EQ(changes, 1);
}

TEST_F(WebView, AsksBeforeThePlayerClosesAPageAndReportsEveryClose) {
  int closed = 0;
  client->OnClosed.Add([&](auto&) { ++closed; });
  client->OnWebviewShouldClose.Add([](auto&) { return true; });
  // One handler agrees to the close and this one refuses; the refusal has to win.
  Subscription veto = client->OnWebviewShouldClose.Subscribe([](auto&) { return false; });

  client->ShowOrCreateWebview(kPage);
  EXPECT_FALSE(Page()->PressClose());
  EXPECT_EQ(closed, 0);
  // Close does not depend on the handlers' consent: the page goes and is reported although the
  // veto is still in place.
  client->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(client->GetWeblet());

  veto.Reset();
  client->ShowOrCreateWebview(kPage);
  EXPECT_TRUE(Page()->PressClose());
  EXPECT_FALSE(client->GetWeblet());
  // After the player's close the client has no weblet, and this call gives it one again. The press
  // and this Close add one report between them, taking the count from 1 to 2.
  client->Close();
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(client->GetWeblet());
}

TEST_F(WebView, SparesThePageThatACloseHandlerOpens) {
  // The handler replaces the page while the old one is still asking whether it may close, and then
  // answers true. The close that follows must end the old page and leave the new one alone.
  client->OnWebviewShouldClose.Add([](WebViewClient& bridge) {
    bridge.Close();
    return bridge.ShowOrCreateWebview("https://pages.example.test/next");
  });
  client->ShowOrCreateWebview(kPage);
  Page()->PressClose();
  runtime.Settle();
  EXPECT_EQ(client->LoadedUrl(), "https://pages.example.test/next");
}

TEST_F(WebView, OnlyWarnsWhileThereIsNoView) {
  client->ShowOrCreateWebview(kPage);
  Page()->PressClose();

  client->Show();
  EXPECT_FALSE(client->Hide());
  client->CleanCache();
  client->UpdateFrame();
  client->SetPauseUpdateFrame(true);
  client->EvaluateJavaScript("1", [](auto&&...) { ADD_FAILURE(); });
  runtime.Settle();
  // One warning for each of the six calls above, from Show to EvaluateJavaScript. The script's
  // callback must not run at all.
  EXPECT_EQ(runtime.Log().Count("Webview is null"), 6);
  EXPECT_TRUE(client->ShowOrCreateWebview(kPage));
}

TEST_F(WebView, ReportsEachLoadAndWhereItEnded) {
  std::vector<std::pair<int, std::string>> reports;
  const auto report = [&](WebViewClient&, int code, const std::string& text) { reports.emplace_back(code, text); };
  client->OnPageLoadFinish.Add(report);
  client->OnPageLoadError.Add(report);
  // Stands in for the network: the first page is redirected, and any other address that is asked
  // for fails with code -2.
  browser.PageRequested.Add([](const std::string& url) -> Web::HeadlessBrowser::Page {
    if (url == kPage) return {.FinalUrl = "https://elsewhere.test/"};
    return {.Error = Web::LoadError{-2, "no such host"}};
  });

  client->LoadHTMLString("<p>", "about:blank");
  runtime.Settle();
  client->ShowOrCreateWebview(kPage);
  runtime.Settle();
  Page()->Navigate("https://gone.test/");
  runtime.Settle();
  EXPECT_THAT(reports,
              ElementsAre(Pair(200, "about:blank"), Pair(200, "https://elsewhere.test/"), Pair(-2, "no such host")));
  // The failed navigation is reported but does not replace the last address that loaded.
  EXPECT_EQ(client->LoadedUrl(), "https://elsewhere.test/");
}

TEST_F(WebView, DecryptsAMessagesCustomDataWithTheBuildsKey) {
  std::vector<std::pair<std::string, std::string>> heard;
  client->OnJSMessageReceived.Add(
      [&](auto&, const auto& message) { heard.emplace_back(message.Path, message.Args.ValueOr("data", "")); });
  // Sets the runtime's key and keeps a copy, so the test encrypts with the same key the client
  // will decrypt with.
  const std::string key = runtime->Settings().PageDataKey = "0123456789abcdef";
  const std::string base64 = ToBase64(AesEcbEncrypt("礼物", key));
  // Turns standard base64 into its URL form: "+" and "/" are swapped for "-" and "_", and the "="
  // padding is dropped. The client has to undo this before it decrypts.
  const std::string sealed = ReplaceAll(ReplaceAll(ReplaceAll(base64, "+", "-"), "/", "_"), "=", "");

  client->ShowOrCreateWebview(kPage);
  Page()->Navigate("tavimor://gift?data=plain&promote_custom_data=" + sealed);
  // "***" is not base64, so the plain data is kept and one error is logged. The value is split at
  // its first "=" only and then unescaped, which turns "a%20b=c" into "a b=c".
  Page()->Navigate("tavimor://broken?promote_custom_data=***&data=a%20b=c");
  EXPECT_THAT(heard, ElementsAre(Pair("gift", "礼物"), Pair("broken", "a b=c")));
  EXPECT_EQ(runtime.Log().Lines(LogLevel::Error).size(), 1);
}

TEST_F(WebView, DeliversAScriptsResultUnlessThePageHasClosed) {
  // The script's own text comes back as the result code, so script "0" succeeds and script "1"
  // fails.
  browser.ScriptRequested.Add([](auto&, const std::string& script) { return Web::ScriptResult{script, "data"}; });
  std::vector<std::pair<bool, std::string>> results;
  const auto keep = [&](auto&, const auto& result) { results.emplace_back(result.IsOk, result.Extra); };

  client->EvaluateJavaScript("0", keep);
  client->EvaluateJavaScript("1", keep);
  client->EvaluateJavaScript("0");
  runtime.Settle();
  client->EvaluateJavaScript("0", keep);
  // Closing before the runtime settles drops the pending result, which is why two results are
  // expected and not three.
  client->Close();
  runtime.Settle();
  EXPECT_THAT(results, ElementsAre(Pair(true, "data"), Pair(false, "data")));
}

TEST_F(WebView, LeavesTheScreenAloneInsideAFrame) {
  // Fails the test on any orientation request, including one made by the Close at the end.
  const auto listening = runtime.Device().OrientationRequested.Subscribe([](auto) { ADD_FAILURE(); });
  client = std::make_shared<WebViewClient>(WebviewSetting{.IsFullScreen = false, .Frame = {1, 2, 30, 40}});
  client->ShowOrCreateWebview(kPage, {{.WebviewOrientation = WebviewOrientation::Portrait}});
  EXPECT_EQ(Page()->Now().Frame, (Web::Frame{1, 2, 30, 40}));
  EXPECT_FALSE(Page()->Now().ToolbarShown);
  EXPECT_EQ(runtime.Log().Count("Error,ToolBar Only Show in FullScreen Mode"), 2);
  client->Close();
}

TEST_F(WebView, FindsTheBrowsersVersionInAUserAgent) {
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("x Chrome/120.0.6099.144 y"), 120);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("x Chrome/120.0.6099.144 y"), "120.0.6099.144");
  // The number is too large for a 32-bit integer and yields 0 instead of an error. The next case
  // shows that a lone major number is not accepted as a full version.
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Chrome/99999999999"), 0);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/120"), "");
}

}  // namespace
}  // namespace Tavimor::Webview
