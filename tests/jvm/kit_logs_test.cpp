#include <gmock/gmock.h>

#include "jvm/real_android.h"
#include "sdkkit/files/purchase_recorder.h"
#include "sdkkit/logs/log_collector.h"
#include "support/test_server.h"

namespace ViviRor::Util {
namespace {

using namespace Testing;

TEST(KitLogsInJvm, TheDeviceLogReachesTheServer) {
  TestRuntime runtime;
  const Android::JavaObject device_log = UseRealAndroid().FindClass("com.tavimor.logcollector.LogCollector");
  TestServer server(runtime, "https://logs.example.test");
  server.On("/post", Reply::Json("{}"));

  LogCollector collector;
  collector.Start(server.UrlOf("/post"), "session");
  device_log.CallStatic("write", "I/Game: 你好 😀");
  collector.Stop();
  EXPECT_EQ(server.WaitForRequest().Body, "I/Game: 你好 😀");
}

TEST(KitLogsInJvm, ThePurchaseLogIsShown) {
  const TestRuntime runtime;
  const Android::JavaObject journal = UseRealAndroid().FindClass("com.tavimor.sandbox.Journal");
  PurchaseRecorder::RecordPurchase("gem_pack", "order-1");
  PurchaseRecorder::ShowRecords();
  EXPECT_THAT(journal.CallStatic<std::vector<std::string>>("take"),
              testing::Contains(testing::HasSubstr("gem_pack;2024-03-15 12:00:00")));
}

}  // namespace
}  // namespace ViviRor::Util
