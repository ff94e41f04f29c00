#pragma once

#include <gmock/gmock.h>

#include "base/files.h"
#include "demo/phone.h"
#include "support/temp_folder.h"

namespace Tavimor::Testing {

/// The real host, with its JVM, on a phone before the sandbox's back-end.
class PlayedApp : public testing::Test {
 protected:
  /// Starts the app with this script. The boot scene passes at ten times its speed.
  std::unique_ptr<Sandbox::ChildProcess> Start(const std::string& script) {
    ReplaceFile(folder / "script", "speed 10\n" + script);
    RemoveFile(folder / "output");
    return phone.Start(folder / "script", folder / "output");
  }

  testing::AssertionResult Plays(const std::string& script) {
    if (Start(script)->Wait() == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Output() << "The log:\n" << AppLog();
  }

  std::string Output() const { return ReadFileText(folder / "output"); }
  std::string AppLog() const { return FileExists(phone.LogFile()) ? ReadFileText(phone.LogFile()) : ""; }

  TempFolder folder;
  Sandbox::Backend backend;
  Sandbox::Phone phone{folder / "phone", backend};
};

}  // namespace Tavimor::Testing
