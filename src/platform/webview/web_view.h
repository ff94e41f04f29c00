#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "base/ordered_map.h"
#include "platform/scene/component.h"
#include "platform/ui/layout.h"

/// The platform's embedded browser. Everything here lives on the main thread.
namespace Tavimor::Web {

/// A rectangle on the screen, in pixels.
struct Frame {
  float X = 0, Y = 0, Width = 0, Height = 0;

  bool operator==(const Frame&) const = default;
};

/// What a page says by going to an address of the form `tavimor://path?key=value&key=value`.
struct Message {
  static constexpr std::string_view kScheme = "tavimor";

  std::string RawMessage;
  std::string Scheme;
  std::string Path;
  /// Percent-decoded. Of two with one key the later counts.
  OrderedMap<std::string, std::string> Args;

  /// Nothing for an address of another scheme.
  static std::optional<Message> Parse(std::string_view address);
};

struct ScriptResult {
  static constexpr const char* kSuccess = "0";

  std::string Code = kSuccess;
  std::string Data;
};

struct LoadError {
  int Code = 0;
  std::string Message;
  /// Whatever else the browser has to say.
  std::string Payload;
};

/// How a view comes and goes. It never slides.
struct Transition {
  bool Fade = false;
  float Seconds = 0;
};

/// What stays the same from one page of a view to the next.
struct ViewSettings {
  bool WideViewPort = false;
  bool SpinnerWhileLoading = false;
  Color Background;
  /// The menus that a long press on a link or a picture opens.
  bool Callouts = true;
};

/// One browser window, hidden at first. It raises its events and completes scripts from a frame, never inside a call,
/// and no longer once it is destroyed, which a handler may do.
class View : public Component {
 public:
  virtual void Load(std::string url) = 0;
  virtual void LoadHtml(std::string html, std::string base_url) = 0;
  /// The address of the document in which a script would run now; empty before the first.
  virtual std::string Url() const = 0;
  virtual void RunScript(std::string script, std::function<void(const ScriptResult&)> done) = 0;
  virtual void ClearCache() = 0;

  /// Each answers whether it changed anything.
  virtual bool Show(Transition transition) = 0;
  virtual bool Hide(Transition transition) = 0;
  virtual void SetToolbarShown(bool shown) = 0;

  virtual void SetFrame(Frame frame) = 0;
  /// Takes the frame from `rect`, now and at each `UpdateFrame`.
  virtual void Follow(Ref<Ui::Rect> rect) = 0;
  /// Lays the view out anew, unless that is paused.
  void UpdateFrame();
  void PauseFrameUpdates(bool paused) { frame_updates_paused_ = paused; }

  virtual std::string UserAgent() const = 0;
  virtual void SetUserAgent(std::string user_agent) = 0;
  virtual void Configure(const ViewSettings& settings) = 0;

  /// The player used the toolbar or the back key. The view closes unless the answer is false.
  QueryEvent<bool, View&> CloseRequested;
  Event<View&, Message> MessageReceived;
  /// With the status code and the address.
  Event<View&, int, std::string> PageFinished;
  Event<View&, LoadError> LoadFailed;

 protected:
  virtual void RecomputeFrame() = 0;

 private:
  bool frame_updates_paused_ = false;
};

enum class LogLevel { Verbose = 0, Debug = 10, Info = 20, Critical = 80, Off = 99 };

/// The maker of views, and what they share.
class Browser {
 public:
  /// The one that the app provided, else a `HeadlessBrowser`.
  static Browser& Instance();
  static std::shared_ptr<Browser> MakeDefault();

  virtual ~Browser() = default;

  virtual Ref<View> AddView(Node& node) = 0;
  virtual void ClearCookies() = 0;

  /// Read while a view is created.
  bool FullScreen = false;
  bool InlinePlayback = false;
  bool AutoPlay = false;

  /// Read whenever they matter.
  bool HttpDns = false;
  LogLevel Logging = LogLevel::Critical;
};

}  // namespace Tavimor::Web
