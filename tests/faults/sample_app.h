#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "backend/backend.h"
#include "support/test_hub.h"

namespace Tavimor::Testing {

/// The launcher of the sample game, whose package is in the runtime's folder, over a scripted Android side.
class SampleApp {
 public:
  static constexpr const char* kUpdateFailed = "热更新失败请检查：";

  explicit SampleApp(TestRuntime& runtime) : runtime_(runtime) {}
  /// Installs the package, and leads the app to `backend`.
  SampleApp(TestRuntime& runtime, const Sandbox::Backend& backend);

  /// Starts a process, and lets it go as far as it can without the player. `before` runs once the package is in place,
  /// just before the launcher starts.
  void Launch(const std::function<void()>& before = {});
  static bool OffersUpdate();
  static void AcceptUpdate();
  static bool GameHasStarted();
  /// Launches, accepts any update and waits for the game. Gives the game's version.
  std::string Play();

  /// A digest of each file in the data folder, by its path there.
  std::map<std::string, std::string> DataFiles() const;

 private:
  TestRuntime& runtime_;
  const std::filesystem::path data_ = runtime_->Folders().Data;
  std::optional<TestHub> hub_;
  Subscription parked_;
};

}  // namespace Tavimor::Testing
