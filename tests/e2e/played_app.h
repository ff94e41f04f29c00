#pragma once

#include <thread>

#include <gmock/gmock.h>

#include "base/files.h"
#include "demo/phone.h"
#include "support/temp_folder.h"

namespace Tavimor::Testing {

/// The real host, with its JVM, on a phone before the sandbox's back-end.
class PlayedApp : public testing::Test {
 protected:
  /// Starts the app with this script. The boot scene passes at ten times its speed.
  /// `environment` is as for `ChildProcess`; the device speaks English unless it says otherwise.
  std::unique_ptr<Sandbox::ChildProcess> Start(const std::string& script,
                                               std::vector<std::string> environment = {Sandbox::Phone::kEnglish}) {
    ReplaceFile(folder / "script", "speed 10\n" + script);
    RemoveFile(folder / "output");
    return phone.Start(folder / "script", folder / "output", std::move(environment));
  }

  testing::AssertionResult Plays(const std::string& script,
                                 std::vector<std::string> environment = {Sandbox::Phone::kEnglish}) {
    return Succeeds(*Start(script, std::move(environment)));
  }

  testing::AssertionResult Succeeds(Sandbox::ChildProcess& app) {
    if (app.Wait() == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Output() << "The log:\n" << AppLog();
  }

  /// Polls, for what happens while a script runs.
  static bool Eventually(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (!condition() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(10ms);
    return condition();
  }

  std::string Output() const { return FileExists(folder / "output") ? ReadFileText(folder / "output") : ""; }
  std::string AppLog() const { return FileExists(phone.LogFile()) ? ReadFileText(phone.LogFile()) : ""; }

  TempFolder folder;
  Sandbox::Backend backend;
  Sandbox::Phone phone{folder / "phone", backend};
};

}  // namespace Tavimor::Testing
