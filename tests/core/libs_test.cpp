/*
 * Checks the result type, the log, data and JSON facades, the per-game cache, MD5 texts, device
 * ids and time helpers, each through its public calls. A `TestRuntime` stands in for the platform
 * and must exist before the facades are used. The facades are process-wide instances that work
 * through installed agents, so a test either runs without them or uses the fixture, which installs
 * the default ones. Restarting the runtime and installing again separates what was stored from
 * what was held in memory.
 */
#include <thread>

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/files.h"
#include "core/error_kinds.h"
#include "core/libs/log_helper.h"
#include "core/libs/sdk_cache.h"
#include "core/libs/time_util.h"
#include "core/md5.h"
#include "core/native_adapter.h"
#include "platform/storage/preferences.h"
#include "support/recording_android.h"
#include "support/rows.h"
#include "support/test_backend.h"

namespace Tavimor::Services::Core {

// Has no way to print itself, so a `Failure` falls back to its dotted type name. It stands outside
// the unnamed namespace because that expected name contains the namespaces around it.
struct PlainRecord {};

namespace {

namespace fs = std::filesystem;
using namespace Libs;
using namespace Testing;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;
using testing::IsEmpty;
using testing::Optional;
using Kind = FetchConfigurationsErrorKind;
using Texts = std::vector<std::string>;

TEST(Result, OnlyTheFlagDecidesWhichSideCounts) {
  // `Data` is filled in on purpose: a failed result must ignore it, so `UnwrapOr(1)` gives 1 and
  // not 5. The function given to `Map` throws when called, which shows that a failure skips it and
  // passes its error on.
  auto failed = FetchConfigurationsResult<int>::Err({Kind::UnknownError});
  failed.Data = 5;
  EXPECT_EQ(failed.UnwrapOr(1), 1);
  EXPECT_EQ(failed.Map([](int) -> char { throw Error("called"); }).Error.Error, Kind::UnknownError);
  EXPECT_THAT([&] { failed.Unwrap(); },
              testing::ThrowsMessage<decltype(failed)::ResultException>("Failure`1: UnknownError\r\n"));
  EXPECT_EQ(FetchConfigurationsResult<int>::Ok(2).Map([](int n) { return std::to_string(n); }).Unwrap(), "2");
  // A default-made result counts as failed. Its error pointer is null, so there is nothing to
  // describe and the message is empty.
  EXPECT_THAT(([] { Result<int, std::shared_ptr<PlainRecord>>().Unwrap(); }),
              testing::ThrowsMessage<Error>(testing::StrEq("")));
}

TEST(Result, AFailurePrintsItsErrorAndItsException) {
  const Failure<Kind> caught{.Error = Kind::InternalError, .Exception = std::make_exception_ptr(Error("M"))};
  EXPECT_EQ(caught.ToString(), "Failure`1: InternalError\r\nM\r\n");
  // A value-initialised error is 0, which has no enumerator name and prints as its number. An
  // absent optional below prints as an unknown error instead of a type name.
  EXPECT_EQ(Failure<Kind>().ToString(), "Failure`1: 0\r\n");
  EXPECT_EQ(Failure<PlainRecord>().ToString(), "Failure`1: Tavimor.Services.Core.PlainRecord\r\n");
  EXPECT_EQ(Failure<std::optional<PlainRecord>>().ToString(), "Failure`1: unknown error\r\n");
}

TEST(Result, FromARequestCatchesOnlyTheDeclaredErrorAndKeepsItWhole) {
  // Taking the error by value as `auto` keeps its exact type inside the exception pointer. That is
  // what lets the check below find `FileNotFoundError` again, although `IoError` is the type
  // declared to be caught.
  const auto failing = [](auto error) {
    return FromHttpRequest<IoError>(FailedTask<int>(std::make_exception_ptr(error)));
  };
  const TestRuntime runtime;
  EXPECT_EQ(FromHttpRequest<IoError>(CompletedTask(3)).Get().Unwrap(), 3);
  const auto result = failing(FileNotFoundError("gone")).Get();
  EXPECT_FALSE(result.IsOk());
  EXPECT_TRUE(ErrorAs<FileNotFoundError>(result.Error.Pointer()));
  EXPECT_THAT(ErrorText(result.Error), Optional(testing::EndsWith("FileNotFoundError: gone")));
  // Cancellation is not an `IoError`, so it passes through as an exception and does not become a
  // failed result.
  EXPECT_THROW(failing(CancelledError()).Get(), CancelledError);
}

TEST(Facades, WithoutAgentsGiveEmptyValuesOrRefuse) {
  TestRuntime runtime;
  LogHelper& log = LogHelper::Instance();
  ILog::Lines found;
  log.LogError("lost");
  EXPECT_FALSE(log.GetAllLog());
  EXPECT_FALSE(log.FindLog("lost", found));
  // Without a log agent the search returns false yet sets `found` to an empty list. With an agent
  // and no match, `found` is left without a value, as the log test below checks.
  EXPECT_THAT(found, Optional(IsEmpty()));

  // With a log but no JSON agent, parsing gives the type's default and writing gives empty text,
  // and each leaves a line in that log. The data facade has no such fallback and throws.
  log.Init(std::make_shared<ConcreteLog>(), false);
  EXPECT_EQ(JsonHelper::Instance().ParseJson<int>("5"), 0);
  EXPECT_EQ(JsonHelper::Instance().ToJson(5, false), "");
  EXPECT_EQ(log.GetAllLog(), (Texts{"ParseJson fail, IJson is null", "ToJson fail, IJson is null"}));
  EXPECT_THAT(runtime.Log().Lines(), IsEmpty());
  EXPECT_THROW(DataHelper::Instance().HasKey("k"), InvalidOperationError);
}

class InstalledFacades : public testing::Test {
 protected:
  // Runs after the members are built, so `cache` is constructed before any agent is installed; its
  // constructor must not need one.
  InstalledFacades() { InstallDefaultAgents(); }

  // Agents have to be installed again after the runtime restarts. `cache` itself lives on, so
  // tests that must not see its memory make a new `SdkCache`.
  void Restart() {
    runtime.Restart();
    InstallDefaultAgents();
  }

  TestRuntime runtime;
  SdkCache cache{"g1"};
};

TEST_F(InstalledFacades, KeepTheirFirstAgentsUnlessForced) {
  LogHelper::Instance().Log("first");
  // The second installation is refused: "first" is still in the log, followed by one complaint for
  // the log agent and one for the data agent. A forced `Init` does replace the log, and the old
  // entries go with it.
  InstallDefaultAgents();
  EXPECT_THAT(LogHelper::Instance().GetAllLog(),
              Optional(ElementsAre("first", testing::StartsWith("请勿重复设置log代理"),
                                   testing::StartsWith("请勿重复设置数据代理"))));
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
  EXPECT_THAT(LogHelper::Instance().GetAllLog(), Optional(IsEmpty()));
}

TEST_F(InstalledFacades, TheLogEchoesImportsAndFindsEntries) {
  LogHelper& log = LogHelper::Instance();
  log.Log("one", "net");
  log.LogWarning("two", 7);
  log.LogError("three");
  // Imported entries join the search but are not echoed as warnings or errors. Reading "null" adds
  // nothing.
  log.ReadLog(R"([{"logType":1,"Tag1":"net","Tag2":7,"data":"four","UnixTick":1}])");
  log.ReadLog("null");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Warning), ElementsAre("two"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), ElementsAre("three"));

  ILog::Lines found;
  EXPECT_TRUE(log.FindTagLog("net", found) && found == (Texts{"one", "four"}));
  // Entries logged without a number tag carry -1. "one" has just a text tag and "three" has none,
  // so both match, while "two" and the imported "four" carry 7.
  EXPECT_TRUE(log.FindTagLog(-1, found) && found == (Texts{"one", "three"}));
  EXPECT_TRUE(log.FindLog("t", found) && found == (Texts{"two", "three"}));
  // The search is case-sensitive. `||` reads `found` after the call, so this also checks that a
  // failed search clears the earlier matches.
  EXPECT_FALSE(log.FindLog("T", found) || found);
  log.ClearLog();
  EXPECT_THAT(log.GetAllLog(), Optional(IsEmpty()));
}

TEST_F(InstalledFacades, WritesAreJudgedByWhereThePathReallyLeads) {
  DataHelper& files = DataHelper::Instance();
  const Folders& folders = runtime->Folders();
  // Starts with the data folder as text, but the ".." leads out of it to a neighbour. The "-2"
  // path in the loop shares the data folder's text as a prefix without lying inside it. Comparing
  // plain strings would accept both.
  const fs::path via_data = folders.Data / ".." / folders.Package.filename() / "x";
  files.WriteFile(via_data, "text");
  for (const fs::path& outside : {via_data, fs::path(folders.Data.string() + "-2/x")}) {
    files.WriteByte(outside, "bytes");
    EXPECT_FALSE(files.Exists(outside)) << outside;
  }
  // One refused `WriteFile` and two refused `WriteByte` calls: each logs an error and does not
  // throw.
  EXPECT_EQ(runtime.Log().Lines(LogLevel::Error).size(), 3);

  // `WriteObject` may write beside the package folder, so a name that merely begins like the
  // package's is not mistaken for it.
  const fs::path beside_package = folders.Package.string() + "-2/list.json";
  files.WriteObject(Texts{"a"}, beside_package);
  EXPECT_EQ(files.ReadFile(beside_package), "[\n  \"a\"\n]");
  EXPECT_EQ(JsonHelper::Instance().LoadJson<Texts>(beside_package), Texts{"a"});
  // The missing folder "new" is created on the way. The byte 0xFF is not valid UTF-8, so it must
  // travel unchanged, and the read shows that a file URL has its %20 decoded.
  files.WriteByte(folders.Data / "new/a b", "\xFF");
  EXPECT_EQ(files.ReadByte("file://" + (folders.Data / "new/a%20b").string()), "\xFF");
  EXPECT_THROW(files.ReadObject<Texts>(folders.Data / "missing"), FileNotFoundError);
}

TEST_F(InstalledFacades, TheInternalFolderIsAndroidsOrElseTheDataFolder) {
  EXPECT_EQ(DataHelper::Instance().InternalPersistentPath(), runtime->Folders().Data);
  const RecordingAndroid android;
  android.Answer("activity", "getFilesDir", android.Object("folder"));
  android.Answer("folder", "toString", "/data/files");
  // The second answer differs from the first, so the path is looked up again and not remembered
  // from the earlier call.
  EXPECT_EQ(DataHelper::Instance().InternalPersistentPath(), "/data/files");
}

TEST_F(InstalledFacades, CacheEntriesBelongToOneGameAndSurviveARestart) {
  EXPECT_THAT(cache.UsedAccounts(), IsEmpty());
  // Reading a missing entry leaves an empty list stored under the name joined with the game's id.
  EXPECT_EQ(Preferences::Instance().GetString("UsedAccounts#g1"), "[]");
  cache.UsedAccounts().push_back("ann");
  cache.SaveUsedAccounts();
  Restart();
  // Saves before anything has been read. The stored list must survive this, so a fresh cache may
  // not overwrite it with an empty one.
  SdkCache("g1").SaveUsedAccounts();
  EXPECT_THAT(SdkCache("g1").UsedAccounts(), ElementsAre("ann"));
  EXPECT_THAT(SdkCache("g2").UsedAccounts(), IsEmpty());
}

TEST_F(InstalledFacades, ADamagedEntryRaisesAndIsLeftAsItIs) {
  cache.SetString("UsedAccounts", "[\"an");
  EXPECT_THROW(cache.UsedAccounts(), Json::SyntaxError);
  EXPECT_EQ(cache.GetString("UsedAccounts"), "[\"an");
  EXPECT_EQ(QuillJsonExtension::ToJsonOrDefault("[\"an", Texts{"x"}), Texts{"x"});
}

TEST_F(InstalledFacades, TheRememberedPasswordIsNeverOnTheDisk) {
  const std::string password = "correct horse 1";
  cache.SetLastLoginSuccessPassword(password);
  Restart();
  EXPECT_EQ(cache.LastLoginSuccessPassword(), password);
  std::string disk;
  for (const auto& file : fs::directory_iterator(runtime->Folders().Internal)) disk += ReadFileBytes(file);
  // Finding the entry's name proves that the scan reached the stored preferences; without it the
  // two absences below would prove nothing.
  EXPECT_TRUE(Contains(disk, "LastLoginSuccessPassword#g1"));
  EXPECT_FALSE(Contains(disk, password) || Contains(disk, ToBase64(password)));

  // The first text is not Base64 because of its "!", the second is Base64 of something that was
  // never encrypted. Both read as empty text and do not throw.
  for (const std::string& undecryptable : {password + "!", ToBase64(password)}) {
    cache.SetString("LastLoginSuccessPassword", undecryptable);
    EXPECT_EQ(cache.LastLoginSuccessPassword(), "");
  }
}

TEST(Md5Text, RepeatsTheDigestAndPadsOrCutsTheText) {
  EXPECT_EQ(MD5::GetHashFromString("abc", 2), "af5da9f45af7a300e3aded972f8ff687");
  // Zero rounds leave the input bytes as they are: two bytes give four hex digits, filled up with
  // 28 zeros to the usual 32.
  EXPECT_EQ(MD5::GetHashFromBytes("\x0A\xFF", 0), std::string(28, '0') + "0aff");
  EXPECT_EQ(MD5::GetHashFromFile("no-such-file", 1), "");
  // The last argument cuts characters from the end. A 16-byte digest makes 24 Base64 characters,
  // so cutting 2 removes the "==" and leaves 22, while cutting 25 is more than there are.
  EXPECT_EQ(MD5::GetBase64HashFromString("abc", 1, 2), "kAFQmDzST7DWlj99KOF/cg");
  EXPECT_THROW(MD5::GetBase64HashFromString("abc", 1, 25), ArgumentError);
}

TEST(DeviceId, IsTheAndroidIdOnceThereIsOneAndTheHashedIdUntilThen) {
  TestRuntime runtime;
  runtime.Device().ChangeInfo([](DeviceInfo& info) { info.UniqueId = "abc"; });
  // The same two-round digest of "abc" as in the MD5 test above, in Base64 without its padding.
  const std::string hashed = "r12p9Fr3owDjre2XL4/2hw";
  EXPECT_EQ(NativeAdapter::GetUniqueId(), hashed);
  const RecordingAndroid android;
  // The order of the rows matters. Null and empty answers fall back to the hash without fixing it,
  // "a1" is then kept, and the later "a2" no longer changes the id.
  for (const auto& [answer, id] :
       Rows<Android::JavaValue, std::string>{{nullptr, hashed}, {"", hashed}, {"a1", "a1"}, {"a2", "a1"}}) {
    android.Answer("activity", "getAndroidID", answer);
    EXPECT_EQ(NativeAdapter::GetUniqueId(), id);
  }

  // The restart drops the kept "a1". In the editor the hashed id is used even though Android is
  // installed again.
  runtime.Restart();
  android.Install();
  runtime.Device().ChangeInfo([](DeviceInfo& info) { info.IsEditor = true; });
  EXPECT_EQ(NativeAdapter::GetUniqueId(), hashed);
}

TEST(DeviceId, IsTheSameForThreadsThatAskAtOnce) {
  const TestRuntime runtime;
  runtime.Device().ChangeInfo([](DeviceInfo& info) { info.UniqueId = "abc"; });
  const RecordingAndroid android;
  android.Answer("activity", "getAndroidID", "a1");
  std::vector<std::string> ids(8);
  {
    // The inner scope joins the threads before `ids` is read. The vector has its full size
    // beforehand, so the references handed to the threads stay valid.
    std::vector<std::jthread> askers;
    for (std::string& id : ids)
      askers.emplace_back(
          [&id] { id = NativeAdapter::GetUniqueId() + " " + NativeAdapter::GetDeviceUniqueIdentifier(); });
  }
  EXPECT_THAT(ids, Each(Eq("a1 r12p9Fr3owDjre2XL4/2hw")));
}

TEST(TimeUtil, CountsFromTheEpochAsTheZoneShowedItIn1970) {
  const TestRuntime runtime;
  // The zone is 7:30 ahead on the first day of 1970 and 8:00 ahead later. Counting from the
  // epoch's local reading of 07:30 therefore gives 30 minutes, or 1800 seconds, more than true
  // Unix time, and `ToDateTime` has to undo the same amount.
  runtime.Clock().SetZone([](std::chrono::sys_seconds at) { return at.time_since_epoch() < 24h ? 450min : 480min; });
  const DateTime local = runtime.Clock().LocalNow();
  EXPECT_EQ(TimeUtil::Unix(local), local.ToUnixSeconds() + 1800);
  EXPECT_EQ(TimeUtil::ToDateTime(TimeUtil::Unix(local)).Ticks(), local.Ticks());
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(TimeUtil::Unix(TimeUtil::Add2000_01_01Day(366))), 366);
  // 23 hours before 2000 count as 0 days, not -1.
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(DateTime(1999, 12, 31, 1)), 0);
  EXPECT_EQ(TimeUtil::EndOfDay(local).ToIso8601(), "2024-03-15T23:59:59.9999999+08:00");
  // Minute 59 shows that the hour alone decides: 7:59 is still night and 21:59 is not yet.
  for (const auto& [hour, night] : Rows<int, bool>{{7, true}, {8, false}, {21, false}, {22, true}})
    EXPECT_EQ(TimeUtil::AtNight(DateTime(2024, 1, 1, hour, 59)), night) << hour;
}

TEST(TimeUtil, ShowsSpansInChinese) {
  // The two texts round differently. 45 seconds become a whole minute in the largest unit. 1:05:40
  // reads as 6 minutes past the hour, yet 2:00:45 shows no minutes at all. 47 hours stay one day,
  // and a negative span keeps its signs in one text but becomes 0 minutes in the other.
  for (const auto& [span, readable, largest] :
       Rows<std::chrono::seconds, std::string, std::string>{{0s, "0秒", "0分钟"},
                                                            {45s, "45秒", "1分钟"},
                                                            {5min + 30s, "5分钟", "5分钟"},
                                                            {1h + 5min + 40s, "1小时6分钟", "1小时"},
                                                            {2h + 45s, "2小时", "2小时"},
                                                            {47h, "1天23小时", "1日"},
                                                            {-90min, "-1小时-30分钟", "0分钟"}}) {
    EXPECT_EQ(TimeUtil::ToReadableString(span), readable);
    EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(span.count()), largest);
  }
  // Ten years of 365 days plus two leap days.
  EXPECT_EQ(TimeUtil::ToReadableAgeString(3652 * 24h), "10");
}

}  // namespace
}  // namespace Tavimor::Services::Core
