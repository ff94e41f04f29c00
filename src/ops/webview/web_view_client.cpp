/*
 * Runs one browser view through its life: creates it from the settings, shows pages in it, passes
 * on what it reports and removes it. Opening a page goes through BeginShowing, which applies frame
 * and orientation and starts watching the screen; ReleaseWeblet undoes this and tells the OnClosed
 * handlers. Later calls that need a view get a new one from GetOrCreateWeblet. The game's size and
 * orientation are shared by the clients of a runtime and start at zero and portrait, so
 * SetGameOrientationAndSize must come before a full screen page.
 */
#include "ops/webview/web_view_client.h"

#include <fmt/core.h>

#include "base/enum.h"
#include "base/numbers.h"
#include "base/pattern.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/crypt/crypt_util.h"
#include "sdkkit/logs/log_utils.h"

namespace Tavimor::Webview {
namespace {

constexpr float kTransitionSeconds = 0.4f;
constexpr Duration kWatchInterval = 500ms;
constexpr std::string_view kToolbarNeedsFullScreen = "Error,ToolBar Only Show in FullScreen Mode";
constexpr std::string_view kAlreadyOpen = "Webview Is Already Open";

/// The game's screen, in landscape terms.
struct GameScreen {
  static GameScreen& Instance() { return Runtime::Current().Get<GameScreen>(); }

  // For a game of 1920 by 1080 the landscape frame is 1920 wide and 1080 high, and the portrait
  // one 1080 wide and 1920 high.
  Web::Frame FullFrame(bool landscape) const {
    const auto width = static_cast<float>(GAMEWIDTH), height = static_cast<float>(GAMEHEIGHT);
    return landscape ? Web::Frame{0, 0, width, height} : Web::Frame{0, 0, height, width};
  }

  GameOrientation GAME_ORIENTATION = GameOrientation::Portrait;
  int GAMEWIDTH = 0;
  int GAMEHEIGHT = 0;
};

template <typename... Args>
void Note(fmt::format_string<Args...> format, Args&&... args) {
  ViviRor::Util::LogUtils::ShowLog(WebViewClient::TAG, fmt::format(format, std::forward<Args>(args)...));
}

bool IsLandscapeGame(GameOrientation game) {
  return game == GameOrientation::LandscapeLeft || game == GameOrientation::LandscapeAuto;
}

ScreenOrientation ScreenNow() { return Device::Instance().Screen().Orientation; }

/// Logs an error for an empty text.
bool IsGiven(std::string_view text, std::string_view what) {
  if (text.empty()) Log::Error("The {} you want open with webview IsNullOrEmpty", what);
  return !text.empty();
}

// Adds the decrypted text to the message as "data". Without the encrypted argument the message
// stays as it is, and a failure is logged rather than thrown, so the message still reaches its
// listeners.
void DecryptCustomData(Web::Message& message) {
  const std::string* encrypted = message.Args.Find("promote_custom_data");
  if (!encrypted) return;
  try {
    const std::string& CRYPT_PASSWORD = Runtime::Current().Settings().PageDataKey;
    message.Args.Set("data", ViviRor::Util::CryptUtil::DecryptAESBase64URL(*encrypted, CRYPT_PASSWORD));
  } catch (const std::exception& error) {
    Log::Error(Describe(error));
  }
}

}  // namespace

// The view is created at once, before a page is asked for, on a node below the agent hub's owner.
WebViewClient::WebViewClient(Webview::WebviewSetting webviewSetting)
    : WebviewSetting(std::move(webviewSetting)), Go(Node::Create(TAG, ViviRor::Agent::AgentHub::Instance().Owner())) {
  CreateWeblet();
}

void WebViewClient::SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height) {
  Note("Set SetGameOrientationAndSize {0} width:{1} height:{2}", EnumName(gameOrientation), width, height);
  GameScreen::Instance() = {gameOrientation, width, height};
}

bool WebViewClient::IsLandscape(ScreenOrientation orientation) {
  // AutoRotation does not tell which way the screen is held, so its present size decides. A square
  // screen counts as portrait.
  if (orientation != ScreenOrientation::AutoRotation) {
    return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
  }
  const ScreenInfo screen = Device::Instance().Screen();
  return screen.Width > screen.Height;
}

bool WebViewClient::IsTheSameOrientatio(ScreenOrientation screen, GameOrientation game) {
  return IsLandscape(screen) == IsLandscapeGame(game);
}

void WebViewClient::SetWebviewLogState(bool isOpen, Web::LogLevel level) {
  Web::Browser::Instance().Logging = isOpen ? level : Web::LogLevel::Off;
  ViviRor::Util::LogUtils::SetLogEnbale(TAG, isOpen);
}

// "Chrome/114.0.5735.196" gives 114. An agent without such a part, or with a number that does not
// parse, gives 0.
int WebViewClient::GetChromeBigVersionByUA(std::string_view userAgent) {
  const auto match = Pattern(R"(Chrome/(\d+))").Find(userAgent);
  const std::optional<int> version = match ? ParseInteger(match->Groups[1]) : std::nullopt;
  if (version) Note("Get ChromeBigVersion Success :{0}", *version);
  return version.value_or(0);
}

std::string WebViewClient::GetChromeVersionByUA(std::string_view userAgent) {
  // All four parts of the version are required, so "Chrome/114.0" gives the empty text here
  // although it has a big version.
  const auto match = Pattern(R"(Chrome/(\d+\.\d+\.\d+\.\d+))").Find(userAgent);
  if (!match) return {};
  Note("Get ChromeVersion Success :{}", match->Groups[1]);
  return std::string(match->Groups[1]);
}

void WebViewClient::ClearCookies() { Web::Browser::Instance().ClearCookies(); }

// The view's life

Ref<Web::View> WebViewClient::GetOrCreateWeblet() {
  if (!CurrentWebView) CreateWeblet();
  return CurrentWebView;
}

void WebViewClient::CreateWeblet() {
  Note("CurrentWebView is NUll, Start Create");
  const auto& setting = WebviewSetting;
  Web::Browser& browser = Web::Browser::Instance();
  // These switches belong to the one browser and not to a view, so they are set before AddView for
  // the new view to start with them.
  browser.FullScreen = setting.IsFullScreen;
  browser.InlinePlayback = setting.IsAllowInlinePlay;
  browser.AutoPlay = setting.IsAutoPlay;
  Note("SetAllowAutoPlay:{0}", BoolText(setting.IsAutoPlay));
  browser.HttpDns = setting.OpenPdns;
  CurrentWebView = browser.AddView(*Go);
  // Full screen is switched off again once the view exists. The other switches keep their values
  // until something writes them again.
  browser.FullScreen = false;

  CurrentWebView->SetToolbarShown(setting.IsShowToolBar && setting.IsFullScreen);
  if (setting.IsShowToolBar) setting.IsFullScreen ? Note("EmbeddedToolbar Show") : Log::Error(kToolbarNeedsFullScreen);
  PlaceWeblet();
  CurrentWebView->Configure({.WideViewPort = setting.IsUseWideViewPort,
                             .SpinnerWhileLoading = setting.IsShowSpinnerWhileLoading,
                             .Background = setting.BackGroundColor,
                             .Callouts = setting.IsCalloutEnabled});
  // Appended, so the view's own agent string stays in front for pages that look for the browser's
  // name and version.
  CurrentWebView->SetUserAgent(CurrentWebView->UserAgent() + setting.UserAgent);
  ListenToWeblet();
}

void WebViewClient::PlaceWeblet() {
  if (WebviewSetting.IsFullScreen) return Note("IsFullScreen true");  // its frame is set when a page is shown
  // A reference rectangle wins over Frame, which is then not looked at.
  if (WebviewSetting.ReferenceRectTransform) {
    CurrentWebView->Follow(WebviewSetting.ReferenceRectTransform);
    return Note("Set RectTransform To Webview");
  }
  const Web::Frame& frame = WebviewSetting.Frame;
  // A default frame is reported but still applied, so the view exists and can be loaded.
  if (frame == Web::Frame()) {
    Log::Error(
        "Webview is not fullscreen mode ,but also not set ReferenceRectTransform and Frame,This will make the Webview "
        "invisible");
  }
  CurrentWebView->SetFrame(frame);
  Note("Set Frame To Webview,Frame:(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", frame.X, frame.Y, frame.Width,
       frame.Height);
}

bool WebViewClient::HasWeblet() const {
  if (!CurrentWebView) Log::Warning("Webview is null");
  return static_cast<bool>(CurrentWebView);
}

void WebViewClient::Close() {
  if (CurrentWebView) {
    ReleaseWeblet();
  } else {
    Note("Call Close API ,But Has Auto Release By ");
  }
  // Leaves the client with a view ready for the next page. If an OnClosed handler has already made
  // one, that one is kept.
  GetOrCreateWeblet();
}

// Needs a current view, which callers check first. The view's subscriptions go before the view
// does, so its removal reports nothing to this client.
void WebViewClient::ReleaseWeblet() {
  Note("ReleaseWeblet Start CurrentWebView is null:{0}", BoolText(!CurrentWebView));
  view_handlers_.clear();
  RestoreOrientation();
  _screenDisposable.Reset();
  // The member is emptied before Remove runs, so code reached from there already finds no current
  // view.
  std::exchange(CurrentWebView, {})->Remove();
  isShowing = false;
  _hasChangedOrientation = false;
  Note("ReleaseWeblet End CurrentWebView is null:{0}", BoolText(!CurrentWebView));
  // Comes last, when the client counts as closed, so a handler may open the next page straight
  // away.
  OnClosed.ForEach([this](const auto& handler) { RunGuarded([&] { handler(*this); }); });
}

// What the view reports

void WebViewClient::ListenToWeblet() {
  // The handlers capture this client and last as long as their entries in view_handlers_. The list
  // is only added to here, so this runs once for each new view.
  Web::View& view = *CurrentWebView;
  view_handlers_.push_back(view.CloseRequested.Subscribe([this](Web::View&) { return OnCloseRequested(); }));
  view_handlers_.push_back(
      view.MessageReceived.Subscribe([this](Web::View&, const JSMessage& message) { OnMessage(message); }));
  view_handlers_.push_back(view.PageFinished.Subscribe(
      [this](Web::View&, int status, const std::string& url) { OnPageLoadFinish.Raise(*this, status, url); }));
  view_handlers_.push_back(view.LoadFailed.Subscribe(std::bind_front(&WebViewClient::OnLoadingError, this)));
}

bool WebViewClient::OnCloseRequested() {
  // Held from before the handlers run, since they may put another view in CurrentWebView. The
  // release below depends on the view that asked.
  const Ref<Web::View> asking = CurrentWebView;
  const std::optional<bool> allowed = OnWebviewShouldClose.Raise(*this);
  if (allowed) Note("External OnWebviewShouldClose callback override flag {0}", BoolText(*allowed));
  // An empty answer is not equal to false, so only an explicit refusal keeps the page open; with
  // no answer it closes.
  if (allowed == false) return false;
  if (asking) ReleaseWeblet();  // unless a handler has closed it, and perhaps opened the next page
  return true;
}

// Taken by value, because decryption adds to the message and the view hands it over as const.
void WebViewClient::OnMessage(JSMessage message) {
  DecryptCustomData(message);
  Note("Webview 收到来自JS的消息 message.Path:{} message.Scheme:{} message.RawMessage:{}", message.Path, message.Scheme,
       message.RawMessage);
  OnJSMessageReceived.Raise(*this, message);
}

void WebViewClient::OnLoadingError(const Web::View& view, const Web::LoadError& error) {
  Note("OnLoadingError _weblet:{0} errorCode:{1} errorMessage:{2} payload:{3}", view.Owner().Name(), error.Code,
       error.Message, error.Payload);
  OnPageLoadError.Raise(*this, error.Code, error.Message);
}

// Pages

void WebViewClient::Load(const std::string& url) {
  if (IsGiven(url, "url")) GetOrCreateWeblet()->Load(url);
}

void WebViewClient::LoadHTMLString(const std::string& htmlString, const std::string& baseUrl, bool /*skipBaseUrl*/) {
  if (IsGiven(htmlString, "htmlString")) GetOrCreateWeblet()->LoadHtml(htmlString, baseUrl);
}

std::string WebViewClient::LoadedUrl() const { return CurrentWebView ? CurrentWebView->Url() : ""; }

// Gives true once the page is loading and the view has been told to show, and false if a page is
// open or the address is empty. Frame and orientation are settled before Load, so the page starts
// out in its final shape.
bool WebViewClient::ShowOrCreateWebview(const std::string& url, const Override& overrideWebview) {
  if (isShowing) Log::Warning(kAlreadyOpen);
  if (isShowing || !IsGiven(url, "url")) return false;

  GetOrCreateWeblet();
  BeginShowing(overrideWebview, "Detect has Change Orientation Execute UpdateFrame");
  CurrentWebView->Load(url);
  CurrentWebView->Show(TransitionOf(overrideWebview));
  return true;
}

void WebViewClient::Show(const Override& overrideWebview) {
  if (!HasWeblet()) return;
  // Hide leaves isShowing set, so a hidden page comes back through this path. Of the override only
  // the fade counts then; orientation, toolbar and DNS stay as they were.
  if (isShowing) {
    Log::Warning(kAlreadyOpen);
  } else {
    BeginShowing(overrideWebview, "Detect has Changed Orientation Execute UpdateFrame");
  }
  CurrentWebView->Show(TransitionOf(overrideWebview));
}

bool WebViewClient::Hide() {
  if (!HasWeblet()) return false;
  CurrentWebView->SetToolbarShown(false);
  // Never fades, whatever the settings say.
  return CurrentWebView->Hide({.Fade = false, .Seconds = kTransitionSeconds});
}

void WebViewClient::CleanCache() {
  if (HasWeblet()) CurrentWebView->ClearCache();
}

void WebViewClient::UpdateFrame() {
  if (HasWeblet()) CurrentWebView->UpdateFrame();
}

void WebViewClient::SetPauseUpdateFrame(bool isPause) {
  if (HasWeblet()) CurrentWebView->PauseFrameUpdates(isPause);
}

void WebViewClient::EvaluateJavaScript(std::string js,
                                       std::function<void(WebViewClient&, const JSEvaluateResult&)> resultHandle) {
  if (!HasWeblet()) return;
  // The result may arrive after the client is gone. A weak pointer neither keeps the client alive
  // for it nor lets the handler see a dead one; the result is then dropped. The client must be
  // owned by a shared pointer for this to work.
  auto deliver = [weak = std::weak_ptr(shared_from_this()), handle = std::move(resultHandle)](const auto& result) {
    const auto self = weak.lock();
    if (self && handle) handle(*self, {result.Code == Web::ScriptResult::kSuccess, result.Code, result.Data});
  };
  CurrentWebView->RunScript(std::move(js), std::move(deliver));
}

// The screen

void WebViewClient::BeginShowing(const Override& overrideWebview, std::string_view watchNote) {
  isShowing = true;
  AttachSettingOverride(overrideWebview);
  // Read after the override is applied, so that a turn already made for this page is not taken for
  // a change by the watch.
  currentOrientation = ScreenNow();
  // Zero makes the first fixed step check at once instead of waiting for an interval.
  next_watch_ = {};
  // The note is kept as a view for as long as the watch runs, so callers must pass text that
  // outlives it, as the string literals do.
  _screenDisposable = Runtime::Current().FixedStep.Subscribe([this, watchNote] { WatchOrientation(watchNote); });
}

Web::Transition WebViewClient::TransitionOf(const Override& overrideWebview) const {
  return {.Fade = overrideWebview ? overrideWebview->IsFade : WebviewSetting.IsFade, .Seconds = kTransitionSeconds};
}

// An override counts as a whole: a field the caller leaves out takes the override's default, not
// the client's setting. Orientation matters only in full screen, because elsewhere the frame comes
// from the settings.
void WebViewClient::AttachSettingOverride(const Override& overrideWebview) {
  const bool fullScreen = WebviewSetting.IsFullScreen;
  if (fullScreen) {
    ApplyOrientation(overrideWebview ? overrideWebview->WebviewOrientation : WebviewSetting.WebviewOrientation);
  }
  if (!overrideWebview) return;

  // This is browser-wide and outlasts the page, until another override or a new view sets it.
  Web::Browser::Instance().HttpDns = overrideWebview->OpenPdns;
  CurrentWebView->SetToolbarShown(fullScreen && overrideWebview->IsShowToolBar);
  if (overrideWebview->IsShowToolBar) Note("{}", fullScreen ? "EmbeddedToolbar Show " : kToolbarNeedsFullScreen);
}

void WebViewClient::ApplyOrientation(WebviewOrientation orientation) {
  const GameScreen& game = GameScreen::Instance();
  // None leaves the device alone and fits the frame to the way the screen is now.
  if (orientation == WebviewOrientation::None)
    return CurrentWebView->SetFrame(game.FullFrame(IsLandscape(ScreenNow())));

  // Only LandscapeLeft asks for landscape; the remaining values lead to portrait.
  const bool landscape = orientation == WebviewOrientation::LandscapeLeft;
  CurrentWebView->SetFrame(game.FullFrame(landscape));
  Device::Instance().SetOrientation(landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  Note("NeedChangeOrientation: {0} from {1} to  {2}", BoolText(landscape != IsLandscapeGame(game.GAME_ORIENTATION)),
       EnumName(game.GAME_ORIENTATION), EnumName(orientation));
}

void WebViewClient::RestoreOrientation() const {
  // Only full screen pages turn the device, so only they have something to restore.
  if (!WebviewSetting.IsFullScreen) return;
  const GameOrientation game = GameScreen::Instance().GAME_ORIENTATION;
  Device& device = Device::Instance();
  // The game's own side is set first, even for an automatic game, so that rotation resumes from
  // there and not from where the page left the screen.
  device.SetOrientation(IsLandscapeGame(game) ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  if (game == GameOrientation::PortraitAuto || game == GameOrientation::LandscapeAuto) {
    device.SetOrientation(ScreenOrientation::AutoRotation);
  }
}

void WebViewClient::WatchOrientation(std::string_view note) {
  const Duration now = Runtime::Current().Clock().RealTime();
  // Called on each fixed step but limited by real time: after a check at 10.0 seconds, the next
  // comes no earlier than 10.5.
  if (now < next_watch_) return;
  next_watch_ = now + kWatchInterval;

  if (const ScreenOrientation seen = ScreenNow(); seen != currentOrientation) {
    Note(" currentOrientation:{0} newOrientation:{1}", EnumName(currentOrientation), EnumName(seen));
    currentOrientation = seen;
    _hasChangedOrientation = true;  // first, for a handler that closes the page clears it
    OnOrientationChangedEvent.Raise(*this, seen);
  }
  // The flag stays set until the view is released, so after the first change the frame is
  // refreshed at every check, not just once.
  if (!_hasChangedOrientation) return;
  Note("{}", note);
  UpdateFrame();
}

}  // namespace Tavimor::Webview
