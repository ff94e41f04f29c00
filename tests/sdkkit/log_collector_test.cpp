/*
 * Feeds lines to a log collector and reads back what reaches a scripted server, on a clock that
 * the tests move. Lines come from the engine's log, from a device log listener or straight from
 * the test, and leave as numbered posts that carry the session they were collected in. Batches
 * settles the runtime and turns each post into one string, so path, session, number and body are
 * compared together. Stop sends what is still held, without a Flush.
 */
#include "sdkkit/logs/log_collector.h"

#include <thread>

#include <gmock/gmock.h>

#include "base/gzip.h"
#include "base/text.h"
#include "support/recording_android.h"
#include "support/rows.h"
#include "support/test_server.h"

namespace ViviRor::Util {
namespace {

using namespace Testing;
using testing::ElementsAre;

constexpr const char* kJavaCollector = "com.tavimor.logcollector.LogCollector";

class LogUpload : public testing::Test {
 protected:
  LogUpload() { server_.On("*", Reply::Json(R"({"err": 0})")); }

  void Start(const std::string& session = "one") { collector_.Start(server_.UrlOf("/" + session), session); }

  void Send(std::string line) {
    collector_.ReceivedLog(std::move(line));
    collector_.Flush();
    runtime_.Settle();
  }

  /// Each batch as "path session number body".
  std::vector<std::string> Batches() {
    runtime_.Settle();
    std::vector<std::string> batches;
    for (const Sandbox::Request& request : server_.Requests()) {
      const bool packed = request.Headers.Get("Content-Encoding") == "gzip";
      batches.push_back(fmt::format("{} {} {} {}", request.Path, *request.Headers.Get("SESSION-ID"),
                                    *request.Headers.Get("LOG-ID"), packed ? Gunzip(request.Body) : request.Body));
    }
    return batches;
  }

  // The order matters: the server is built on the runtime, and the collector, declared last, is
  // destroyed before both.
  TestRuntime runtime_;
  TestServer server_{runtime_, "http://logs.example.test"};
  LogCollector collector_;
};

TEST_F(LogUpload, FormatsTheEngineLogWhereThereIsNoDeviceLog) {
  // A label given before Start is kept and opens the first batch.
  collector_.Label("early");
  Start();
  Log::Error("broken");
  // The trace follows a warning on a line of its own but is left out for an info line.
  collector_.ReceivedEngineLog("odd", "at Load", LogLevel::Warning);
  collector_.ReceivedEngineLog("fine", "at Load", LogLevel::Info);
  collector_.Stop();
  Log::Error("after the stop");
  runtime_.Settle();
  collector_.Flush();

  // Any digits pass in the brackets, while the time is exact because the test clock has not moved.
  const std::string stamp = R"(\[[0-9]+\] 2024-03-15T12:00:00 )";
  EXPECT_THAT(Batches(), ElementsAre(testing::MatchesRegex(
                             fmt::format("/one one 1 {0}L early\n{0}E broken\n{0}W odd\nat Load\n{0}I fine", stamp))));
  EXPECT_EQ(server_.Requests().at(0).Headers.Get("Content-Type"), "text/plain");
}

TEST_F(LogUpload, TakesOnlyTheDeviceLogWhereThereIsOne) {
  const RecordingAndroid android;
  android.Answer(kJavaCollector, "canReadFromLogcat", true);
  Start();
  const auto arguments = android.Calls(kJavaCollector, "Start").at(0).Arguments;
  EXPECT_TRUE(arguments.at(1).IsNull());
  const auto listener = arguments.at(0).As<Android::JavaObject>();

  // The listener must accept a call from another thread; the join makes sure that the line is in
  // before Stop.
  std::thread([&] { listener.Call("OnLogReceived", "I/Game: hello"); }).join();
  // Engine lines are not collected while the device log is the source, or they would arrive twice.
  Log::Info("already in the device log");
  collector_.Stop();
  listener.Call("OnLogReceived", "too late");
  runtime_.Settle();
  collector_.Flush();
  EXPECT_THAT(Batches(), ElementsAre("/one one 1 I/Game: hello"));
  EXPECT_EQ(android.Calls(kJavaCollector, "Stop").size(), 1U);
}

TEST_F(LogUpload, FlushesByCountAndByAge) {
  Start();
  // The 500th line is still held. The 501st sends the batch and is part of it.
  for (int line = 0; line < 500; ++line) collector_.ReceivedLog("x");
  EXPECT_THAT(Batches(), testing::IsEmpty());
  collector_.ReceivedLog("x");
  EXPECT_EQ(Split(Batches().at(0), "\n").size(), 501U);

  // Age is checked when a line comes in: at exactly 60 s the line is only held, and at 60.5 s the
  // next one sends both.
  runtime_.Clock().Advance(60s);
  collector_.ReceivedLog("in time");
  runtime_.Clock().Advance(500ms);
  collector_.ReceivedLog("late");
  EXPECT_EQ(Batches().at(1), "/one one 2 in time\nlate");
}

TEST_F(LogUpload, CompressesFrom500Bytes) {
  Start();
  for (const size_t size : {499, 500}) {
    Send(std::string(size, 'x'));
    // This looks at the raw body, since Batches unpacks it.
    EXPECT_EQ(IsGzip(server_.Requests().back().Body), size == 500);
    EXPECT_TRUE(Batches().back().ends_with(" " + std::string(size, 'x')));
  }
}

TEST_F(LogUpload, ABatchKeepsItsSessionThroughARestartAndRetries) {
  server_.OnEach("/one", {{.Body = "cut off", .Mishap = Mishap::CutOff}, Reply::Json("{}")});
  Start("one");
  collector_.ReceivedLog("old");
  // The restart sends "old" under session one. Numbers run on across sessions, so "new" is log 2,
  // while the retry of "old" repeats number 1.
  Start("two");
  Send("new");  // waits, for the first batch is still under way
  runtime_.Advance(339ms, 339ms);
  collector_.Stop();
  EXPECT_THAT(Batches(), ElementsAre("/one one 1 old", "/one one 1 old", "/two two 2 new"));
}

TEST_F(LogUpload, RetriesOnlyWhatMayPass) {
  const std::string lost = "to http://logs.example.test/one/one, log Lost";
  // An error code from the server is final after one post. A null reply is tried three times
  // without a pause, an unreadable or cut-off one three times with pauses.
  for (auto [reply, attempts, waited, line] : Rows<Reply, size_t, Duration, std::string>{
           {Reply::Json(R"({"err": 7, "msg": "full"})"), 1, 0ms, "failed post to log server, err 7: full"},
           {Reply::Json("null"), 3, 0ms, lost},
           {Reply::Json("<html>"), 3, 1356ms, lost},
           {{.Body = "cut off", .Mishap = Mishap::CutOff}, 3, 1356ms, lost}}) {
    server_.On("/one", reply);
    Start();
    runtime_.Settle();
    runtime_.Log().Clear();
    const size_t before = server_.RequestCount();
    collector_.ReceivedLog("line");
    collector_.Stop();
    // Time moves in steps of 113 ms, so the 1356 ms are twelve steps and the real pauses are
    // rounded up to them.
    EXPECT_EQ(runtime_.AdvanceUntil([&] { return runtime_.Log().Contains(line); }, 2s, 113ms), waited) << reply.Body;
    EXPECT_EQ(server_.RequestCount() - before, attempts) << reply.Body;
    runtime_.Settle();
  }
}

TEST_F(LogUpload, DropsABatchSilentlyOnAnErrorStatus) {
  server_.On("/one", Reply{.Status = 500});
  Start();
  runtime_.Log().Clear();
  Send("first");
  Send("second");
  // Two seconds are longer than the 1356 ms that the retries take in the test above, so a retry
  // would show up here.
  runtime_.Advance(2s, 1s);
  EXPECT_THAT(Batches(), ElementsAre("/one one 1 first", "/one one 2 second"));
  EXPECT_THAT(runtime_.Log().Lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace ViviRor::Util
