#include <set>

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json/json.h"
#include "boot/game_config.h"
#include "boot/launch.h"
#include "boot/launcher/hot_update_manager.h"
#include "boot/utils.h"
#include "game/install.h"
#include "platform/assets/module_loader.h"
#include "platform/plugins/crash_reporter.h"
#include "platform/scene/scene.h"
#include "support/configuration.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/temp_folder.h"
#include "support/test_hub.h"
#include "support/test_server.h"
#include "support/zip_builder.h"

namespace Tavimor::Boot {
namespace {

namespace fs = std::filesystem;
using namespace Testing;
using namespace ViviRor::Config;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kConfigurations = "/Configurator/Configurations";

/// The sample game on a phone with a scripted Android side, before the sandbox's back-end.
class Launcher : public testing::Test {
 protected:
  Launcher() {
    backend.Connect(runtime->Settings());
    Sandbox::CopySampleGame(runtime->Folders().Package);
  }

  /// Starts a process, and runs it until the scene at `index` has started.
  void Launch(int index = 1) {
    runtime.Restart();
    RegisterAll();
    hub.emplace(runtime, agents, config);
    prepare();
    Scene::Instance().Load(index);
    runtime.Settle();
  }

  void WaitFor(const char* path) {
    runtime.PumpUntil([=] { return Player::Sees(path); });
  }

  void Confirm() {
    backend.Operations.SetUpdateConfig({.Hotfix = hotfix});
    Launch();
    WaitFor("Update/Confirm");
    Player::Click("Update/Confirm");
  }

  std::string RunningVersions() {
    WaitFor("Start/Version");
    runtime.Frame();
    return Player::Read("Start/Version");
  }

  std::set<std::string> DataFiles() {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(data));
    }
    return files;
  }

  static constexpr const char* kPackaged = "Module 1.0.0 is running, game version 1.0.0";
  static constexpr const char* kUpdated = "Module 1.1.0 is running, game version 1.1.0";

  Sandbox::Backend backend;
  TestRuntime runtime;
  const fs::path data = runtime->Folders().Data;
  GameConfig config = DefaultGameConfig();
  std::vector<TestAgent> agents;
  std::optional<TestHub> hub;
  std::function<void()> prepare = [] {};
  HotfixConfig hotfix = Sandbox::PublishSampleUpdate(backend.Cdn);
};

TEST_F(Launcher, LeavesTheBootSceneAfterTheChannelsSplash) {
  for (const auto& [distro, length] : Rows<std::string, Duration>{{"Official", 1500ms}, {"Hezi4399", 6s}}) {
    config.Distro.Name = distro;
    Launch(0);
    const Duration took = runtime.AdvanceUntil([] { return Scene::Instance().Name() != "Boot"; });
    EXPECT_NEAR(ToSeconds(took), ToSeconds(length), 0.1) << distro;
  }
}

TEST_F(Launcher, StartsThePackagedGameWithoutTheBackEndWhenSavesAreLocal) {
  struct Reporter : CrashReporter {
    void Init(const std::string& app_id) override { Log::Info("reporting as " + app_id); }
  };
  prepare = [this] {
    GameBuildConfig::Instance().USE_LOCAL_SAVE_FILE = true;
    runtime->Provide<CrashReporter>(std::make_shared<Reporter>());
  };
  Launch();
  EXPECT_EQ(RunningVersions(), kPackaged);
  EXPECT_EQ(backend.Server.RequestCount(), 0u);
  EXPECT_TRUE(runtime.Log().Contains("reporting as sandbox-crashes"));
  EXPECT_EQ(ModuleLoader::Instance().RegisteredMetadata().size(), 1u);
  EXPECT_TRUE(Scene::Instance().First<Zell::Net::NetManagerAOT>());
  EXPECT_FALSE(Scene::Instance().First<HotUpdateManager>());
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Exception), IsEmpty());
}

TEST_F(Launcher, OffersToReconnectAfterEachKindOfFailedFetch) {
  backend.Server.On(kConfigurations, Reply{.Status = 503});
  Launch();
  EXPECT_TRUE(runtime.Log().Contains("拉取动态配置失败"));
  for (const char* reply : {R"({"configurations":"null"})", R"({"configurations":"{"})",
                            R"({"configurations":"{\"Dynamic\":{\"forceUpdate\":{\"enable\":true}}}"})"}) {
    backend.Server.On(kConfigurations, Reply::Json(reply));
    Player::Click("Error/Reconnect");
    runtime.Settle();
  }

  backend.Operations.SetUpdateConfig({.Hotfix = HotfixConfig{.lastVersion = "1.0.0", .HideGiftCode = true}});
  Player::Click("Error/Reconnect");
  EXPECT_FALSE(Player::Sees("Error/Reconnect"));
  EXPECT_EQ(RunningVersions(), kPackaged);
  EXPECT_FALSE(GameBuildConfig::Instance().USE_GIFT_CODE);
}

TEST_F(Launcher, TakesNullPartsOfTheConfigurationAsMissing) {
  for (const char* parts :
       {R"({"Dynamic":null,"Hotfix":null})",
        R"({"Dynamic":{"forceUpdate":null},"Hotfix":{"AssetsUpdateInfo":null,"lastVersion":null}})"}) {
    backend.Server.On(kConfigurations, Reply::Json(Json::Write(Json::Value(Json::Object{{"configurations", parts}}))));
    Launch();
    EXPECT_EQ(RunningVersions(), kPackaged) << parts;
  }
}

TEST_F(Launcher, KeepsTheReconnectWindowWhenAFetchFailsAtOnce) {
  config.Distro.SubDistroInfos["a"].Id = "sub";
  prepare = [this] { hub->Android().Throw("activity", "callGetChannelId", "not yet"); };
  Launch();
  Player::Click("Error/Reconnect");
  runtime.Settle();
  EXPECT_TRUE(Player::Sees("Error/Reconnect")) << "the core's initialisation is run again, and fails again";

  hub->Android().Answer("activity", "callGetChannelId", "a");
  Player::Click("Error/Reconnect");
  EXPECT_EQ(RunningVersions(), kPackaged);
  EXPECT_EQ(backend.Server.Requests().at(0).Headers.Get("x-distro-id"), "sub");
}

TEST_F(Launcher, LeavesAForcedUpdateToTheChannelThatHasItsOwnCheck) {
  config.Distro.Name = "TapTap";
  agents = {{EngineSpecialAgent::AndroidSpecialAgent}};
  hotfix.HideGiftCode = true;
  backend.Operations.SetUpdateConfig({.Dynamic = {{.enable = true, .newVersion = "1.0.0.0"}}, .Hotfix = hotfix});
  Launch();
  EXPECT_THAT(hub->Calls((*hub)->Special()), ElementsAre("callCheckUpdate()"));
  EXPECT_EQ(Player::Screen(), "");
  EXPECT_TRUE(GameBuildConfig::Instance().USE_GIFT_CODE);
}

TEST_F(Launcher, CountsOnlyNewerFilesAndQuitsWhenTheUpdateIsDeclined) {
  hotfix.AssetsUpdateInfo = {
      {.size = 9000, .version = "1.0.0"}, {.size = 1024, .version = "1.0.1"}, {.size = 1, .version = "x"}};
  hotfix.DllUpdateInfo->size = 512;
  backend.Operations.SetUpdateConfig({.Hotfix = hotfix});
  Launch();
  EXPECT_EQ(Player::Read("Update/Message"), "There is new content. The download is 1.50 KB.");
  Player::Click("Update/Cancel");
  EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(Launcher, ShowsProgressAndTurnsTheSpinnerWhileItDownloads) {
  const std::string zip = BuildZip({{.Name = "big", .Content = std::string(4000, 'x'), .Compressed = false}});
  hotfix = {.AssetsUpdateInfo = {backend.Cdn.Publish("1.0.1", "a.zip", zip, Mishap::StallInBody)},
            .lastVersion = "1.0.1"};
  Confirm();
  const auto panel = Scene::Instance().First<HotUpdatePanel>();
  runtime.PumpUntil([&] { return panel->LoadingBar->Fill > 0.49f; });
  EXPECT_EQ(Player::Read("Progress"), "2.00 KB/4.01 KB");
  runtime->Frame(100ms);
  EXPECT_FLOAT_EQ(panel->LoadingRotateImage->Rotation.z, -7);

  for (const auto& [size, fill] : Rows<int64_t, float>{{0, 0}, {10, 1}}) {
    panel->HotUpdateSize = size;
    runtime.Frame();
    EXPECT_EQ(panel->LoadingBar->Fill, fill) << size;
  }
  backend.Server.Resume();
  EXPECT_EQ(RunningVersions(), "Module 1.0.0 is running, game version 1.0.1");
}

TEST_F(Launcher, RunsNoModuleThatCameInsecurelyOrHasAnotherLength) {
  TestServer plain(runtime, "http://plain.example.test");
  TestServer stranger(runtime, "https://stranger.example.test");
  for (TestServer* server : {&plain, &stranger}) server->On("*", Reply{.Body = "code"});
  backend.Server.On("/moved", Reply::Redirect(plain.UrlOf("/module")));
  const UpdateInfo good = *hotfix.DllUpdateInfo;
  hotfix.AssetsUpdateInfo.clear();

  for (const auto& [url, size] : Rows<std::string, int64_t>{{plain.UrlOf("/module"), 0},
                                                            {"https://cdn.example.test/moved", 0},
                                                            {stranger.UrlOf("/unpinned"), 0},
                                                            {good.cdn, good.size + 1},
                                                            {"not a URL", 0}}) {
    hotfix.DllUpdateInfo = {.cdn = url, .size = size, .version = good.version};
    Confirm();
    EXPECT_EQ(RunningVersions(), kPackaged) << url;
    EXPECT_THAT(DataFiles(), IsEmpty()) << url;
  }
  EXPECT_EQ(plain.RequestCount(), 0u);
}

TEST_F(Launcher, TakesContentArchivesOverPlainHttpOnlyWhenTheBuildSaysSo) {
  TestServer plain(runtime, "http://plain.example.test");
  plain.On("*", Reply{.Body = BuildZip({{"planted", "x"}})});
  backend.Server.On("/moved/content.zip", Reply::Redirect(plain.UrlOf("/content.zip")));
  CreateFolders(data / "Android");
  ReplaceFile(data / "Android/kept", "");
  const std::string kept = "Module 1.0.0 is running, game version 1.0.0";
  const std::string taken = "Module 1.0.0 is running, game version 1.0.1";

  // Each refusal leaves the game version as it was, so the next start offers the same update again. The first row
  // leaves the build's settings as they are.
  for (const auto& [url, allowed, versions, files] :
       Rows<std::string, std::optional<bool>, std::string, std::set<std::string>>{
           {plain.UrlOf("/content.zip"), std::nullopt, kept, {"Android/kept"}},
           {"https://cdn.example.test/moved/content.zip", false, kept, {"Android/kept"}},
           {"https://cdn.example.test/moved/content.zip", true, taken, {"Android/kept", "Android/planted"}}}) {
    const std::string refusal = url + ": http://plain.example.test is not an HTTPS address.";
    const int refusals = runtime.Log().Count(refusal);
    if (allowed) runtime->Settings().AllowPlainHttpArchives = *allowed;
    hotfix = {.AssetsUpdateInfo = {{.cdn = url, .version = "1.0.1"}}, .lastVersion = "1.0.1"};
    Confirm();
    EXPECT_EQ(RunningVersions(), versions) << url;
    EXPECT_EQ(DataFiles(), files) << url;
    EXPECT_EQ(runtime.Log().Count(refusal), refusals + (allowed.value_or(false) ? 0 : 1)) << url;
  }
  EXPECT_EQ(plain.RequestCount(), 1u);

  runtime->Settings().AllowPlainHttpArchives = false;
  hotfix = {.AssetsUpdateInfo = {backend.Cdn.Publish("1.0.2", "b.zip", BuildZip({{"secure", ""}}))},
            .lastVersion = "1.0.2"};
  Confirm();
  EXPECT_EQ(RunningVersions(), "Module 1.0.0 is running, game version 1.0.2");
  EXPECT_THAT(DataFiles(), testing::Contains("Android/secure"));
}

TEST_F(Launcher, RefusesNamesThatLeadToOtherFolders) {
  const std::string escape = "9./../../x";
  const UpdateInfo module = *hotfix.DllUpdateInfo;
  backend.Server.On("*", Reply{.Body = BuildZip({{"a", "a"}})});
  fs::create_directories(data / "ZellHotUpdate9.");

  for (const HotfixConfig& hostile : std::vector<HotfixConfig>{
           {.DllUpdateInfo = UpdateInfo{.cdn = module.cdn, .version = escape}, .lastVersion = "9"},
           {.AssetsUpdateInfo = {{.cdn = "https://cdn.example.test/..", .version = "9"}}, .lastVersion = "9"},
           {.AssetsUpdateInfo = {{.cdn = "https://cdn.example.test/", .version = "9"}}, .lastVersion = "9"},
           {.AssetsUpdateInfo = {{.cdn = "https://cdn.example.test/..\\a", .version = "9"}}, .lastVersion = "9"},
           {.lastVersion = escape}}) {
    hotfix = hostile;
    Confirm();
    EXPECT_EQ(RunningVersions(), kPackaged);
  }
  EXPECT_EQ(backend.Server.RequestCount(), backend.Server.RequestCount(kConfigurations));
}

TEST_F(Launcher, TakesUpAnUpdateThatWasKilled) {
  CreateFolders(data / "Android/deep");
  for (const std::string& aside : {Testing::AsideName("a"), "Android/deep/" + Testing::AsideName("b")})
    ReplaceFile(data / aside, "half");
  ReplaceFile(data / "Android/content.zip", "PK, and no more");
  Confirm();
  runtime.PumpUntil([&] { return runtime.Log().Contains("热更新失败请检查："); });
  EXPECT_THAT(DataFiles(), IsEmpty());
  EXPECT_EQ(Utils::GetGameVersion(), "1.0.0");

  ReplaceFile(data / "Android/content.zip", BuildZip({{"whole", ""}}));
  Confirm();
  EXPECT_EQ(RunningVersions(), kUpdated);
  EXPECT_THAT(DataFiles(), ElementsAre("Android/whole", "ZellHotUpdate1.1.0.dll.bytes"));
  EXPECT_EQ(backend.Server.RequestCount("/1.1.0/content.zip"), 0u);
}

TEST_F(Launcher, UsesADownloadOnlyForItsOwnGameVersion) {
  Confirm();
  EXPECT_EQ(RunningVersions(), kUpdated);
  EXPECT_EQ(Player::Read("Start/Title"), "Marrowglen: the winter season");
  EXPECT_FALSE(backend.Server.Requests("/1.1.0/*").at(0).Headers.Contains("x-unique-id"));

  runtime.Device().ChangeInfo([](DeviceInfo& info) { info.AppVersion = "1.2.0"; });
  Launch();
  EXPECT_EQ(RunningVersions(), "Module 1.0.0 is running, game version 1.2.0");
  EXPECT_EQ(Player::Read("Start/Title"), "Marrowglen");
}

TEST_F(Launcher, StaysWhenAModuleIsMissingOrDoesNotLoad) {
  const fs::path package = runtime->Folders().Package;
  ReplaceFile(package / "ZellHotUpdate.dll.bytes", "no code");
  Launch();
  EXPECT_TRUE(runtime.Log().Contains("Cannot load the module"));

  RemoveFile(package / "Engine.dll.bytes");
  Launch();
  EXPECT_TRUE(runtime.Log().Contains("\"Engine.dll.bytes\" was not read"));
  EXPECT_EQ(Scene::Instance().Name(), "Launcher");
}

}  // namespace
}  // namespace Tavimor::Boot
