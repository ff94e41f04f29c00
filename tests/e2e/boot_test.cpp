/*
 * Starts the real host against a sandbox back-end and plays it through the boot scene, with
 * updates that are absent, sound or broken. A test first arranges what the back-end serves, then
 * plays a script and judges by the exit status, the output, the log or the files on the phone. The
 * phone and the back-end last for the whole test, so a second script is a second start of the same
 * installation. The two tests at the end check how the host reports a failing script or bad
 * arguments.
 */
#include "base/text.h"
#include "e2e/played_app.h"
#include "game/install.h"
#include "support/rows.h"
#include "support/zip_builder.h"

namespace Tavimor::Testing {
namespace {

using Sandbox::Mishap;
using Sandbox::Reply;
using testing::HasSubstr;
using testing::Not;

const std::string kConfirm = "click Update/Confirm\n";
const std::string kPackagedRuns = "wait Module 1.0.0 is running, game version 1.0.0\n";
const std::string kUpdatedRuns = "wait Module 1.1.0 is running, game version 1.1.0\n";

class BootJourney : public PlayedApp {
 protected:
  // Hands over the configuration as it stands, so a test must change `hotfix` before this call.
  void Offer() { backend.Operations.SetUpdateConfig({.Hotfix = hotfix}); }

  Boot::HotfixConfig hotfix = Sandbox::PublishSampleUpdate(backend.Cdn);
};

TEST_F(BootJourney, StartsThePackagedGameWhenThereIsNoUpdate) {
  ASSERT_TRUE(Plays(kPackagedRuns));
  EXPECT_THAT(AppLog(), Not(HasSubstr("[Error]")));
  EXPECT_THAT(AppLog(), Not(HasSubstr("[Exception]")));
}

TEST_F(BootJourney, AppliesArchivesInVersionOrderAndOffersNothingAfterwards) {
  // The three archives write the same file, so its text names the one applied last. Compared as
  // numbers, 1.0.10 follows 1.0.9; compared as text it would come first and leave 1.0.9 behind.
  // The package already has 1.0.0, so that archive must not be fetched.
  for (const std::string version : {"1.0.10", "1.0.0", "1.0.9"}) {
    hotfix.AssetsUpdateInfo.push_back(backend.Cdn.Publish(version, "a.zip", BuildZip({{"last", version}})));
  }
  Offer();
  ASSERT_TRUE(Plays(kConfirm + kUpdatedRuns + "wait the winter season"));
  EXPECT_EQ(ReadFileText(phone.Files() / "Android/last"), "1.0.10");
  EXPECT_EQ(backend.Server.RequestCount("/1.0.9/a.zip"), 1u);
  EXPECT_EQ(backend.Server.RequestCount("/1.0.0/a.zip"), 0u);
  EXPECT_TRUE(Plays(kUpdatedRuns));
}

TEST_F(BootJourney, ShowsAForcedUpdateWithTheAnnouncements) {
  backend.Operations.SetUpdateConfig({.Dynamic = {{true, "https://store.example.test/game", "2.0"}}, .Hotfix = hotfix});
  backend.Operations.SetAnnouncements({{.Id = Guid::NewGuid(), .Title = "News", .Payload = "Snow is coming"}});
  ASSERT_TRUE(Plays("wait A new version is out\nclick Action\nclick BulletinTitle[1]\nwait Snow is coming"));
  EXPECT_THAT(Output(), HasSubstr("The browser opens https://store.example.test/game"));
  EXPECT_THAT(Output(), Not(HasSubstr("Bulletin/Close")));
}

TEST_F(BootJourney, SpeaksTheLanguageOfTheTerminal) {
  Offer();
  // LC_ALL and LC_MESSAGES take precedence over LANG, so both are blanked to let LANG decide.
  ASSERT_TRUE(Plays("wait 发现新内容\n" + kConfirm + kUpdatedRuns + "click Play\nwait 账号登录\nwait 手机号快速注册",
                    {"LC_ALL=", "LC_MESSAGES=", "LANG=zh_CN.UTF-8"}));
  EXPECT_THAT(Output(), Not(HasSubstr("Account sign-in")));
}

TEST_F(BootJourney, ReconnectsAfterAFailedFetch) {
  backend.Server.OnEach("/Configurator/Configurations", {{.Status = 503}, Reply::Json(R"({"configurations":"{}"})")});
  EXPECT_TRUE(Plays("click Error/Reconnect\n" + kPackagedRuns));
}

TEST_F(BootJourney, OffersAnUpdateAgainWhoseArchiveWasMissingOrCutOff) {
  Offer();
  // A failed update leaves the game at 1.0.0, so the second round must get the offer again. The
  // click on the confirm button proves that it did.
  for (const Reply& fault : {Reply{.Status = 404}, Reply{.Body = BuildZip({{"a", "a"}}), .Mishap = Mishap::CutOff}}) {
    backend.Server.On("/1.1.0/content.zip", fault);
    ASSERT_TRUE(Plays(kConfirm + kPackagedRuns));
    EXPECT_TRUE(is_empty(phone.Files() / "Android"));
  }
  Sandbox::PublishSampleUpdate(backend.Cdn);
  EXPECT_TRUE(Plays(kConfirm + kUpdatedRuns));
}

TEST_F(BootJourney, WritesNothingOfAHostileArchive) {
  // The harmless entry comes first: one bad name must keep out the whole archive, not just its own
  // entry.
  hotfix.AssetsUpdateInfo = {backend.Cdn.Publish("1.1.0", "a.zip", BuildZip({{"fine", ""}, {"../escaped", ""}}))};
  Offer();
  const auto app = Start(kConfirm + kUpdatedRuns);
  ASSERT_TRUE(Eventually([&] { return Contains(AppLog(), "热更新失败请检查："); })) << Output();
  EXPECT_TRUE(is_empty(phone.Files() / "Android"));
  EXPECT_FALSE(exists(phone.Files() / "escaped"));
}

TEST_F(BootJourney, LeavesNothingOfADownloadThatWasKilled) {
  Offer();
  backend.Cdn.Publish("1.1.0", "content.zip", std::string(1000, 'x'), Mishap::StallInBody);
  const auto app = Start(kConfirm + kUpdatedRuns);
  // The kill must land in mid-download, so the test waits until the server has stalled.
  ASSERT_TRUE(Eventually([&] { return backend.Server.StalledCount() > 0; })) << Output();
  app->Kill();
  EXPECT_TRUE(is_empty(phone.Files() / "Android")) << "the download has no name until it is whole";

  Sandbox::PublishSampleUpdate(backend.Cdn);
  ASSERT_TRUE(Plays(kConfirm + kUpdatedRuns));
  for (const auto& file : std::filesystem::recursive_directory_iterator(phone.Files())) {
    EXPECT_NE(file.path().extension(), ".partial");
  }
}

using Host = PlayedApp;

TEST_F(Host, NamesTheStepThatFailed) {
  for (const auto& [script, line] : Rows<std::string, std::string>{
           {"timeout 0\n\ntype Nowhere secret", "tavimor-host: line 4: type Nowhere: timed out\n"},
           {"dance", "tavimor-host: line 2: dance : the commands are"}}) {
    EXPECT_FALSE(Plays(script));
    EXPECT_THAT(Output(), HasSubstr(line));
  }
}

TEST_F(Host, RefusesBadArgumentsInOneLine) {
  for (const auto& [command, reason] : Rows<std::vector<std::string>, std::string>{
           {{TAVIMOR_HOST, "--fast"}, "unknown flag --fast"},
           {{TAVIMOR_HOST, "--package", phone.Package()}, "--data is missing"},
           {{TAVIMOR_HOST, "--package", phone.Package(), "--data", folder / "d", "--settings", "absent"}, "absent'"}}) {
    RemoveFile(folder / "output");
    EXPECT_EQ(Sandbox::ChildProcess(command, folder / "output").Wait(), 1);
    EXPECT_THAT(Output(), HasSubstr(reason));
    EXPECT_EQ(std::ranges::count(Output(), '\n'), 1);
  }
}

}  // namespace
}  // namespace Tavimor::Testing
