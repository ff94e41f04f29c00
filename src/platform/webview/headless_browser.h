#pragma once

#include <vector>

#include "platform/webview/web_view.h"

namespace Tavimor::Web {

class HeadlessBrowser;

/// A view that draws nothing. Its host reads what it was told, and plays both the page and the player.
class HeadlessView final : public View {
 public:
  struct State {
    bool Shown = false;
    bool ToolbarShown = false;
    Transition LastTransition;
    Web::Frame Frame;
    int FrameUpdates = 0;
    ViewSettings Settings;
    std::string UserAgent = "Mozilla/5.0 (Linux; Headless)";
    /// The text of a page that was not loaded from an address.
    std::string Html;
    /// Every address that was asked for since the cache was cleared, and every script; oldest first.
    std::vector<std::string> Cache;
    std::vector<std::string> Scripts;
  };

  explicit HeadlessView(HeadlessBrowser& browser) : browser_(browser) {}

  const State& Now() const { return state_; }

  /// The page goes to `address`: a message, delivered inside this call, or else another page.
  void Navigate(std::string address);
  /// The player asks to close the view. Answers whether it closed.
  bool PressClose();

  void Load(std::string url) override;
  void LoadHtml(std::string html, std::string base_url) override;
  std::string Url() const override { return url_; }
  void RunScript(std::string script, std::function<void(const ScriptResult&)> done) override;
  void ClearCache() override { state_.Cache.clear(); }
  bool Show(Transition transition) override { return SetShown(true, transition); }
  bool Hide(Transition transition) override { return SetShown(false, transition); }
  void SetToolbarShown(bool shown) override { state_.ToolbarShown = shown; }
  void SetFrame(Frame frame) override { state_.Frame = frame; }
  void Follow(Ref<Ui::Rect> rect) override;
  std::string UserAgent() const override { return state_.UserAgent; }
  void SetUserAgent(std::string user_agent) override { state_.UserAgent = std::move(user_agent); }
  void Configure(const ViewSettings& settings) override { state_.Settings = settings; }

 private:
  void RecomputeFrame() override;
  void OnDestroy() override { followed_ = {}; }
  bool SetShown(bool shown, Transition transition);
  void Fetch(std::string url);
  void Finish(int status, const std::string& url);

  HeadlessBrowser& browser_;
  State state_;
  std::string url_;
  Ref<Ui::Rect> followed_;
  Routine loading_;
};

/// A browser without a network or a script engine: its host's handlers say what pages and scripts come to.
class HeadlessBrowser final : public Browser {
 public:
  struct Page {
    int Status = 200;
    /// Where redirects ended; empty when there were none.
    std::string FinalUrl;
    std::optional<LoadError> Error;
  };

  /// The runtime's browser. Throws `std::bad_cast` if the app provided a real one.
  static HeadlessBrowser& Instance() { return dynamic_cast<HeadlessBrowser&>(Browser::Instance()); }

  Ref<View> AddView(Node& node) override;
  void ClearCookies() override { Cookies.Clear(); }

  /// The view that the player sees; empty when there is none.
  Ref<HeadlessView> ShownView() const;

  /// Asked with the address or the script. Without a handler every page loads and every script succeeds.
  QueryEvent<Page, std::string> PageRequested;
  QueryEvent<ScriptResult, HeadlessView&, std::string> ScriptRequested;
  /// For those handlers to keep.
  OrderedMap<std::string, std::string> Cookies;
};

}  // namespace Tavimor::Web
