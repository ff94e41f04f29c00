#include "faults/sample_app.h"

#include "base/files.h"
#include "boot/launch.h"
#include "boot/utils.h"
#include "game/install.h"
#include "platform/scene/scene.h"
#include "support/player.h"

namespace Tavimor::Testing {
namespace {

constexpr int kLauncherScene = 1;
constexpr const char* kAcceptButton = "Update/Confirm";

}  // namespace

SampleApp::SampleApp(TestRuntime& runtime, const Sandbox::Backend& backend)
    : runtime_(runtime), parked_(runtime.CountAsParked([&backend] { return backend.Server.StalledCount(); })) {
  backend.Connect(runtime->Settings());
  Sandbox::CopySampleGame(runtime->Folders().Package);
}

void SampleApp::Launch(const std::function<void()>& before) {
  runtime_.Restart();
  runtime_.Log().Clear();
  Boot::RegisterAll();
  hub_.emplace(runtime_);
  if (before) before();
  Scene::Instance().Load(kLauncherScene);
  runtime_.Settle();
}

bool SampleApp::OffersUpdate() { return Player::Sees(kAcceptButton); }

void SampleApp::AcceptUpdate() { Player::Click(kAcceptButton); }

bool SampleApp::GameHasStarted() { return Player::Sees("Start/Version"); }

std::string SampleApp::Play() {
  Launch();
  runtime_.PumpUntil([] { return OffersUpdate() || GameHasStarted(); });
  if (OffersUpdate()) AcceptUpdate();
  runtime_.PumpUntil(GameHasStarted);
  return Utils::GetGameVersion();
}

std::map<std::string, std::string> SampleApp::DataFiles() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_)) {
    if (entry.is_regular_file()) files[entry.path().lexically_relative(data_)] = Utils::GetMD5(ReadFileBytes(entry));
  }
  return files;
}

}  // namespace Tavimor::Testing
