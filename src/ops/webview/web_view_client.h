#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/duration.h"
#include "ops/webview/webview_setting.h"
#include "platform/device/device.h"

namespace Tavimor::Webview {

/// The SDK's bridge to the embedded browser. It owns one web view, keeps the screen turned as the shown page wants it,
/// relays the page's messages and runs scripts in it. It is held by `shared_ptr`, and lives on the main thread.
///
/// After the player has closed a page there is no view until the next load; an operation that needs one then warns and
/// does nothing.
class WebViewClient : public std::enable_shared_from_this<WebViewClient> {
 public:
  static constexpr std::string_view Version = "1.0.1";
  /// The log module, and the name of the view's node.
  static constexpr const char* TAG = "WebviewProxy";

  /// Its argument "data" holds the decrypted "promote_custom_data", where the page sent that.
  using JSMessage = Web::Message;
  struct JSEvaluateResult {
    bool IsOk = false;
    std::string ResultCode;
    std::string Extra;
  };
  using ShouldCloseDelegate = std::function<bool(WebViewClient&)>;
  using Override = std::optional<OverrideWebviewSetting>;

  /// Makes a hidden view below the agent hub.
  explicit WebViewClient(Webview::WebviewSetting webviewSetting);

  /// For every bridge of the process. The width is the screen's longer side, in pixels.
  static void SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height);
  static bool IsLandscape(ScreenOrientation orientation);
  static bool IsTheSameOrientatio(ScreenOrientation screen, GameOrientation game);
  static void SetWebviewLogState(bool isOpen, Web::LogLevel level);
  /// 0 and the empty text for a user agent that names no such version.
  static int GetChromeBigVersionByUA(std::string_view userAgent);
  static std::string GetChromeVersionByUA(std::string_view userAgent);
  static void ClearCookies();

  Ref<Web::View> GetOrCreateWeblet();
  Ref<Web::View> GetWeblet() const { return CurrentWebView; }

  /// Both load without showing.
  void Load(const std::string& url);
  void LoadHTMLString(const std::string& htmlString, const std::string& baseUrl, bool skipBaseUrl = false);

  /// Loads a page and shows it. Answers false, with nothing changed, for an empty address or while another is open.
  bool ShowOrCreateWebview(const std::string& url, const Override& overrideWebview = {});
  /// Shows what the view holds.
  void Show(const Override& overrideWebview = {});
  /// The page stays open, and `Show` brings it back.
  bool Hide();
  /// Closes the page without asking `OnWebviewShouldClose`, and gets a fresh hidden view ready.
  void Close();
  bool IsShowing() const { return isShowing; }

  /// The address of the document that is loaded now, after any redirect or link: the one in which a script would run
  /// and from which a message comes. Empty when there is none.
  std::string LoadedUrl() const;

  void CleanCache();
  void UpdateFrame();
  void SetPauseUpdateFrame(bool isPause);
  /// `resultHandle` is not called if the page closes first.
  void EvaluateJavaScript(std::string js,
                          std::function<void(WebViewClient&, const JSEvaluateResult&)> resultHandle = {});

  const Webview::WebviewSetting WebviewSetting;

  /// With the error's code and message.
  Event<WebViewClient&, int, std::string> OnPageLoadError;
  /// With the status code and the address.
  Event<WebViewClient&, int, std::string> OnPageLoadFinish;
  Event<WebViewClient&, ScreenOrientation> OnOrientationChangedEvent;
  Event<WebViewClient&, JSMessage> OnJSMessageReceived;
  /// Asked when the player wants to close the page. The handler that was added last decides.
  QueryEvent<bool, WebViewClient&> OnWebviewShouldClose;
  /// The page is gone, whether the player or `Close` ended it. A handler may open the next.
  Event<WebViewClient&> OnClosed;

 private:
  void CreateWeblet();
  void PlaceWeblet();
  bool HasWeblet() const;
  void ReleaseWeblet();

  void ListenToWeblet();
  bool OnCloseRequested();
  void OnMessage(JSMessage message);
  void OnLoadingError(const Web::View& view, const Web::LoadError& error);

  void BeginShowing(const Override& overrideWebview, std::string_view watchNote);
  Web::Transition TransitionOf(const Override& overrideWebview) const;
  void AttachSettingOverride(const Override& overrideWebview);
  void ApplyOrientation(WebviewOrientation orientation);
  void RestoreOrientation() const;
  void WatchOrientation(std::string_view note);

  const Ref<Node> Go;
  Ref<Web::View> CurrentWebView;
  std::vector<Subscription> view_handlers_;
  bool isShowing = false;

  Subscription _screenDisposable;
  Duration next_watch_{};
  ScreenOrientation currentOrientation{};
  bool _hasChangedOrientation = false;
};

}  // namespace Tavimor::Webview
