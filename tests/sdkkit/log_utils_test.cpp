/*
 * Checks the log filter by module and the cache that copies log lines to a file in the data
 * folder. Lines captured in a 100 ms cycle are appended as one Base64 block, and a new start moves
 * the file of the previous run to a second name. A cache that has reached its limit still counts
 * as running, so it must be stopped before it can start again.
 */
#include "sdkkit/logs/log_utils.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/files.h"
#include "support/test_runtime.h"

namespace ViviRor::Util {
namespace {

TEST(LogUtils, ShowsTheLinesOfModulesThatAreOn) {
  Testing::TestRuntime runtime;
  // EngineIAP is off until it is switched on, while Pay starts on. Braces in the text are printed
  // as they stand.
  LogUtils::ShowLog("EngineIAP", "hidden");
  LogUtils::ShowLog("hidden");
  LogUtils::ShowLog("Pay", "{one}");
  LogUtils::SetLogEnbale("EngineIAP", true);
  LogUtils::SetLogEnbale("Pay", false);
  LogUtils::ShowLog("Pay", "hidden");
  LogUtils::ShowLog("EngineIAP", "two");
  EXPECT_THAT(runtime.Log().Lines(), testing::ElementsAre("[MT] Pay {one}", "[MT] EngineIAP two"));
}

class LogCacheFiles : public testing::Test {
 protected:
  void Start(int64_t limit = 10'000) {
    LogUtils::StartLogCache(100, limit);
    runtime_.Settle();
  }

  void LogForOneCycle(std::string_view line) {
    Log::Info(line);
    runtime_.Advance(100ms);
  }

  Testing::TestRuntime runtime_;
  const std::filesystem::path file_ = runtime_->Folders().Data / "mt";
  const std::filesystem::path last_ = runtime_->Folders().Data / "mt_last";
};

TEST_F(LogCacheFiles, AppendOneBlockACycleAndKeepThePreviousRun) {
  Start();
  LogForOneCycle("ab");
  runtime_.Advance(100ms);
  LogForOneCycle("宝石");
  // Each block is encoded by itself: "ab" and two line ends are 4 bytes, which give 8 characters
  // with padding, so the file as a whole is not one Base64 text.
  const std::string first_run = ToBase64("ab\n\n") + ToBase64("宝石\n\n");
  EXPECT_EQ(ReadFileBytes(file_), first_run);

  // The stop comes before the cycle ends, so this line stays in memory and becomes the first block
  // of the next run.
  Log::Info("left over");
  LogUtils::StopLogCache();
  LogForOneCycle("not captured");
  EXPECT_TRUE(runtime_.Log().Contains("[MT] Waiting cancelled."));
  Start();
  EXPECT_EQ(ReadFileBytes(last_), first_run);
  EXPECT_EQ(ReadFileBytes(file_), ToBase64("left over\n\n"));

  LogUtils::ClearLogCache();
  LogForOneCycle("not captured");
  EXPECT_FALSE(FileExists(file_) || FileExists(last_));
}

TEST_F(LogCacheFiles, EndAtTheLimitAndGoOnAfterARestart) {
  Start(100);
  // The letters and two line ends make 50 characters, which are counted as 100. Reaching the limit
  // is enough to end the cache, and the block is not written.
  LogForOneCycle(std::string(48, 'x'));
  EXPECT_TRUE(runtime_.Log().Contains("[MT] Has Cache Limit.hasCacheCount:0log.Length:100MAX_LOG_SIZE:100"));
  Start();
  EXPECT_TRUE(runtime_.Log().Contains("[MT] LogCache Has Enabled"));
  EXPECT_FALSE(FileExists(file_));

  LogUtils::StopLogCache();
  Start();
  LogForOneCycle("again");
  EXPECT_THAT(ReadFileBytes(file_), testing::EndsWith(ToBase64("again\n\n")));
}

TEST_F(LogCacheFiles, GoOnAfterAFailedWriteAndARestart) {
  // A folder in the place of the file makes the write fail.
  CreateFolders(file_);
  Start();
  LogForOneCycle("lost");
  EXPECT_TRUE(runtime_.Log().Contains("[MT] Write operation cancelled."));

  std::filesystem::remove(file_);
  LogUtils::StopLogCache();
  Start();
  LogForOneCycle("again");
  EXPECT_THAT(ReadFileBytes(file_), testing::EndsWith(ToBase64("again\n\n")));
}

}  // namespace
}  // namespace ViviRor::Util
