#pragma once

#include "core/service/service_core.h"
#include "platform/webview/headless_browser.h"
#include "support/test_backend.h"
#include "support/test_hub.h"

namespace Tavimor::Testing {

/// An initialised service core, set up as the game's facade does it, with all that it talks to:
///
///     TestRuntime runtime;
///     TestCore core(runtime);
///     core.Backend().On("/Time/UtcNow", Reply::Json(R"({"time":"0"})"));
///     runtime.Await(core->GetUtcDateTimeFromRemoteServer());
///
/// The runtime owns the core. After a restart, `Start` makes the next one over the same back-end and Android side.
class TestCore {
 public:
  using Core = Services::Core::TavimorServiceCore;

  static constexpr const char* kEndpoint = "https://api.example.test";
  static constexpr Duration kTimeout = 10s;

  /// `agents` and `config` are as for `TestHub`. The game's language is English.
  explicit TestCore(TestRuntime& runtime, const std::vector<TestAgent>& agents = {},
                    ViviRor::Config::GameConfig config = DefaultGameConfig());

  void Start();

  std::shared_ptr<Core> Shared() const { return std::shared_ptr<Core>(core_); }
  Core* operator->() const { return Shared().get(); }

  TestBackend& Backend() { return backend_; }
  TestHub& Hub() { return hub_; }
  const RecordingAndroid& Android() const { return hub_.Android(); }

  /// The web page that the player sees, to play it or close it; empty when there is none.
  static Ref<Web::HeadlessView> Page() { return Web::HeadlessBrowser::Instance().ShownView(); }

 private:
  void MakeCore();

  TestRuntime& runtime_;
  TestBackend backend_;
  TestHub hub_;
  std::weak_ptr<Core> core_;
};

}  // namespace Tavimor::Testing
