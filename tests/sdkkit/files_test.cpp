/*
 * Covers the files the kit keeps on a device: guarded reads and writes, numbered save slots,
 * purchase records, engine states and the build cache, followed by two checks of packaging
 * records. The KitFiles fixture scripts the Android activity so that the internal folder resolves
 * to a folder of the test runtime. Several of the classes keep static state, so the tests reload
 * or restart to prove that a value came from disk.
 */
#include "base/files.h"

#include <gmock/gmock.h>

#include "sdkkit/config/engine_states.h"
#include "sdkkit/config/packaging.h"
#include "sdkkit/files/purchase_recorder.h"
#include "sdkkit/files/serialized_data.h"
#include "support/recording_android.h"
#include "support/test_runtime.h"

namespace Saves {

// The save file name comes from the namespace and type, giving "saves.progress.data", so renaming
// either one changes the path. Level 1 marks a fresh record.
struct Progress {
  int Level = 1;

  static constexpr auto JsonFields() { return Tavimor::Json::Fields(Tavimor::Json::Field("Level", &Progress::Level)); }
};

}  // namespace Saves

namespace ViviRor::Util {
namespace {

using namespace Config;
using testing::ElementsAre;

class KitFiles : public testing::Test {
 protected:
  // getFilesDir answers with an object whose toString gives the path, so both calls must be
  // scripted.
  KitFiles() {
    android_.Answer("activity", "getFilesDir", android_.Object("files"));
    android_.Answer("files", "toString", folders_.Internal.string());
  }

  Testing::TestRuntime runtime_;
  Testing::RecordingAndroid android_;
  const Folders folders_ = runtime_->Folders();
};

TEST_F(KitFiles, TheInternalFolderFallsBackToTheDataFolder) {
  EXPECT_EQ(FileUtil::InternalPersistentPath(), folders_.Internal);
  android_.Throw("activity", "getFilesDir", "no context");
  EXPECT_EQ(FileUtil::InternalPersistentPath(), folders_.Data);
  EXPECT_TRUE(runtime_.Log().Contains("no context"));
}

TEST_F(KitFiles, WritesAreGuardedByComponentsAndNotByText) {
  // These names start with the full text of the real folders, so a plain prefix comparison would
  // take them for paths inside.
  const std::filesystem::path beside_data = folders_.Data.string() + "2";
  const std::filesystem::path beside_package = folders_.Package.string() + "2";
  CreateFolders(beside_data);
  CreateFolders(beside_package);

  for (const auto& refused : {folders_.Data / ".." / "x", beside_data / "x"}) {
    FileUtil::WriteByte(refused, "bytes");
    EXPECT_FALSE(FileUtil::Exists(refused)) << refused;
  }
  // The path starts in the data folder but resolves into the package, where WriteFile refuses to
  // write.
  FileUtil::WriteFile(folders_.Data / ".." / folders_.Package.filename() / "x", "text");
  EXPECT_FALSE(FileUtil::Exists(folders_.Package / "x"));
  // Two refused WriteByte calls and one refused WriteFile call.
  EXPECT_EQ(runtime_.Log().Lines(LogLevel::Error).size(), 3U);

  // The leading byte order mark is gone when the text is read back.
  FileUtil::WriteFile(beside_package / "x", "\uFEFFtext");
  EXPECT_EQ(FileUtil::ReadFile(beside_package / "x"), "text");
  FileUtil::WriteByte(folders_.Data / "x", "abc");
  EXPECT_EQ(FileUtil::GetMD5HashFromFile(folders_.Data / "x"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST_F(KitFiles, AMissingFileIsEmptyOnlyInThePackage) {
  // A missing file reads as empty text in the package, throws from LoadJson, and gives an empty
  // result from LoadJsonWithCrypt.
  EXPECT_EQ(FileUtil::ReadFile(folders_.Package / "none"), "");
  EXPECT_THROW(JsonUtil::LoadJson<int>(folders_.Data / "none"), FileNotFoundError);
  EXPECT_FALSE(JsonUtil::LoadJsonWithCrypt<int>(folders_.Data / "none", "password"));
  EXPECT_THAT(runtime_.Log().Lines(), testing::IsEmpty());
}

TEST_F(KitFiles, ASlotThatFailsToLoadDoesNotInheritThePreviousRecord) {
  using Slots = SerializedData<Saves::Progress>;
  EXPECT_EQ(Slots::Path(), folders_.Internal / "saves.progress.data");
  Slots::Load(2);
  Slots::data().Level = 40;
  Slots::Save();
  EXPECT_EQ(ReadFileBytes(folders_.Internal / "saves.progress2.data"), "{\n  \"Level\": 40\n}");

  ReplaceFile(Slots::GetPath(3), "{broken");
  Slots::Load(3);
  // Level is back at its default and not the 40 left in memory by slot 2.
  EXPECT_EQ(Slots::data().Level, 1);
  // One message comes from the first load of slot 2, which had no file yet, and one from the
  // broken slot 3.
  EXPECT_EQ(runtime_.Log().Count("Load Data Progress Fail, Create New. "), 2);
  Slots::Load(2);
  EXPECT_EQ(Slots::data().Level, 40);
}

TEST_F(KitFiles, PurchasesOutliveTheProcessAndAreShownInOrder) {
  PurchaseRecorder::RecordPurchase("gem_pack", "order-1");
  runtime_.Clock().Advance(1h + 5s);
  // Restarting forces the first purchase to come back from its file; the Android double must then
  // be installed again.
  runtime_.Restart();
  android_.Install();
  PurchaseRecorder::RecordPurchase("pass", "order-2");
  PurchaseRecorder::ShowRecords();

  const auto shown = android_.Calls("com.tavimorsdk.purchaserecorder.PurchaseManager", "showInfos").at(0);
  // The clock moved by 1 h 5 s between the purchases, so 12:00:00 is followed by 13:00:05.
  EXPECT_THAT(shown.Arguments.at(1).As<std::vector<std::string>>(),
              ElementsAre("gem_pack;2024-03-15 12:00:00", "pass;2024-03-15 13:00:05"));
  EXPECT_FALSE(runtime_.Log().Contains("gem_pack"));

  runtime_->Settings().PurchaseLogPassword = "another build";
  // Records that cannot be decrypted leave the list empty; those already in memory are not kept.
  PurchaseRecorder::LoadRecords();
  EXPECT_THAT(PurchaseRecorder::records(), testing::IsEmpty());
}

TEST_F(KitFiles, EngineStatesAreCreatedKeptAndCleared) {
  const auto file = folders_.Internal / "engine_state";
  EngineStates states = EngineStates::GetStates();
  EXPECT_TRUE(FileExists(file));
  states.HasAgreePrivatePolicy = true;
  states.States["tutorial"] = "done";
  states.SaveStates();
  EXPECT_EQ(EngineStates::GetStates().States.At("tutorial"), "done");

  // Clearing empties the States map, also on disk, but the privacy consent survives.
  states.ClearStates();
  EXPECT_TRUE(EngineStates::GetStates().States.empty());
  EXPECT_TRUE(EngineStates::GetStates().HasAgreePrivatePolicy);

  ReplaceFile(file, "damaged");
  EXPECT_FALSE(EngineStates::GetStates().HasAgreePrivatePolicy);
  // Reading a damaged file replaces it with default states, which loses the consent.
  EXPECT_NE(ReadFileBytes(file), "damaged");
}

TEST_F(KitFiles, TheBuildCacheIsKeyedByWrapperName) {
  EngineSdkConfig::CacheConfigBeforeBuild();
  const auto file = folders_.Data / "Build/engine_sdk_configs.json";
  EXPECT_EQ(ReadFileBytes(file), "{}");

  ReplaceFile(file, R"({"None": {}, "UMP": {"sdkType": "UMP", "gradleDependencies": ["a:b:1"]}})");
  EngineSdkConfig::CacheConfigBeforeBuild();
  EXPECT_THAT(EngineSdkConfig::GetConfig(EngineSdkType::UMP)->gradleDependencies, ElementsAre("a:b:1"));
  // The file has an entry under "None", but it is not returned; PDNS has no entry at all.
  EXPECT_FALSE(EngineSdkConfig::GetConfig(EngineSdkType::None));
  EXPECT_FALSE(EngineSdkConfig::GetConfig(EngineSdkType::PDNS));
}

TEST(Packaging, ReadsAndWritesTheToolsRecords) {
  const auto game = JsonUtil::ParseJson<GameConfigsFromRemote>(R"({"distros": [{"id": "a"}, {"id": "b"}]})");
  EXPECT_EQ(game->Distros.at(1).Id, "b");
  EXPECT_EQ(Json::ToValue(iOSConfigData{.Local = EiOSArea::iOS_TW})["Local"], "iOS_TW");
}

TEST(Packaging, DeclaresWhatAnAgentRequires) {
  PayAgentConfig agent;
  // An agent with neither an engine agent nor an Android agent set requires no parameters.
  EXPECT_THAT(RequiredSdkParams(agent).Items, testing::IsEmpty());
  agent.engineAgent = EnginePayAgent::PingXXPayAgent;
  agent.androidAgentInfo = {AndroidAgentType::PingXXPay};
  EXPECT_EQ(RequiredSdkParams(agent).GetDeclareCode(), R"([RequireSdkParamAttribute("payway", "qqpay_key")])");
  EXPECT_EQ(RequireAndroidAttribute{AndroidAgentType::UCAd}.GetDeclareCode(),
            "[RequireAndroidAttribute(AndroidAgentType.UCAd)]");
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("international"), 2);
  // Names match regardless of case, but the text "2" is not taken as an index.
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("2"), -1);
}

}  // namespace
}  // namespace ViviRor::Util
