#include "platform/http/client.h"

#include <atomic>
#include <future>
#include <thread>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/gzip.h"
#include "support/rows.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace Tavimor::Http {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

class HttpTest : public testing::Test {
 protected:
  static std::shared_ptr<Client> NewClient(ClientOptions options = {}) {
    options.BaseAddress = "https://api.example.test/v1/";
    return std::make_shared<Client>(std::move(options));
  }

  Response Send(Request request) { return runtime.Await(client->Send(std::move(request))); }

  std::exception_ptr ErrorOf(const Task<Response>& task) {
    runtime.PumpUntil([&] { return task.IsDone(); });
    return task.Exception();
  }

  TestRuntime runtime;
  TestServer server{runtime, "https://api.example.test"};
  std::shared_ptr<Client> client = NewClient();
};

TEST(HttpHeaders, RefuseWhatCouldSmuggleAnotherLine) {
  Headers headers{{"x-token", "old"}};
  for (auto [name, value] : Rows<std::string, std::string>{{"x-token", "a\r\nHost: b"},
                                                           {"x-token", "a\n"},
                                                           {"x-token", "a\0b"s},
                                                           {"x\r\ny", "a"},
                                                           {"x:", "a"},
                                                           {"", "a"}})
    EXPECT_THROW(headers.Set(name, value), ArgumentError) << name << value;
  EXPECT_EQ(headers, (Headers{{"x-token", "old"}}));
}

TEST_F(HttpTest, SendsExactlyTheGivenHeadersAndBody) {
  client->EditDefaultHeaders([](Headers& headers) {
    headers = {
        {"x-empty", ""}, {"Accept-Language", "ja-US"}, {"Accept-Language", "en-US"}, {"x-id", "1"}, {"x-secret", "s"}};
  });
  const std::string body(2 << 20, '\0');
  const auto task = client->Send({.Method = "PUT",
                                  .Url = "save?slot=1",
                                  .Headers = {{"X-ID", "2"}, {"Accept-Encoding", "gzip"}},
                                  .Body = body,
                                  .OmittedDefaults = {"x-secret"}});
  client->EditDefaultHeaders([](Headers& headers) { headers.Add("x-late", "1"); });

  EXPECT_EQ(runtime.Await(task).Status, 404);
  const Sandbox::Request seen = server.WaitForRequest("/v1/save");
  EXPECT_EQ(seen.Method + " " + seen.Query, "PUT slot=1");
  EXPECT_TRUE(seen.Body == body);
  EXPECT_EQ(seen.Headers, (Headers{{"Host", "api.example.test"},
                                   {"X-ID", "2"},
                                   {"Accept-Encoding", "gzip, deflate"},
                                   {"x-empty", ""},
                                   {"Accept-Language", "ja-US, en-US"},
                                   {"Content-Length", "2097152"}}));
}

TEST_F(HttpTest, AnEditOfTheDefaultHeadersThatFailsChangesNothing) {
  const auto edit = [](Headers& headers) {
    headers.Add("a", "1");
    headers.Add("b", "\n");
  };
  EXPECT_THROW(client->EditDefaultHeaders(edit), ArgumentError);
  EXPECT_EQ(client->DefaultHeaders(), Headers());
}

TEST_F(HttpTest, CompletesUrlsByTheBaseAddress) {
  for (auto [url, path] : Rows<std::string, std::string>{{"", "/v1/"},
                                                         {"/Time/UtcNow", "/Time/UtcNow"},
                                                         {"../a b/é%41", "/a%20b/%c3%a9%41"},
                                                         {"https://API.example.test/x y", "/x%20y"}}) {
    Send({.Url = url});
    EXPECT_THAT(server.Requests().back().Path, testing::StrCaseEq(path)) << url;
  }
  for (const std::string& url : {"file:///etc/passwd"s, "https://a@api.example.test/"s, "a\r\nb"s, "a\0b"s})
    EXPECT_THROW(Send({.Url = url}), FormatError) << url;
  EXPECT_THROW(Send({.Method = "GET / HTTP/1.1\r\n"}), ArgumentError);
}

TEST_F(HttpTest, KeepsEveryValueAndTheSpellingOfResponseHeaders) {
  server.On("*", Reply{.Status = 503, .Headers = {{"X-Trace-id", "a"}, {"Set-Cookie", "b"}, {"Set-Cookie", "c, d"}}});
  const Response response = Send({});
  EXPECT_EQ(response.Status, 503);
  EXPECT_THAT(response.Headers, testing::Contains(Headers::Field{"X-Trace-id", {"a"}}));
  EXPECT_THAT(response.Headers.Values("set-cookie"), ElementsAre("b", "c, d"));

  Headers received;
  received.AddLine("content-ENCODING:  br \r\n");
  EXPECT_THAT(received, ElementsAre(Headers::Field{"Content-Encoding", {"br"}}));
}

TEST_F(HttpTest, DecodesTheOutermostCodingOnce) {
  const std::string gzipped = Gzip("text");
  const std::string deflated = gzipped.substr(10, gzipped.size() - 18);
  for (auto [coding, sent, body, left] : Rows<std::string, std::string, std::string, std::vector<std::string>>{
           {"gzip", gzipped, "text", {}},
           {"gzip", "", "", {}},
           {"deflate", deflated, "text", {}},
           {"br, gzip", gzipped, "text", {"br"}},
           {"gzip, br", gzipped, gzipped, {"gzip", "br"}}}) {
    server.On("*", Reply{.Body = sent, .Headers = {{"Content-Encoding", coding}}});
    const Response response = Send({});
    EXPECT_EQ(response.Body, body) << coding;
    EXPECT_EQ(response.Headers.Values("Content-Encoding"), left) << coding;
  }
  for (const std::string& damaged : {"not gzip"s, gzipped.substr(0, 15)}) {
    server.On("*", Reply{.Body = damaged, .Headers = {{"Content-Encoding", "gzip"}}});
    EXPECT_THROW(Send({}), FormatError);
  }
  client = NewClient({.Decompress = false});
  EXPECT_EQ(Send({}).Body, gzipped.substr(0, 15));
  EXPECT_FALSE(server.Requests().back().Headers.Contains("Accept-Encoding"));
}

TEST_F(HttpTest, AThousandRequestsInARowMakeOneHandshake) {
  server.On("*", Reply{.Body = "pong"});
  const auto ping_all = [](std::shared_ptr<Client> sender) -> Task<> {
    for (int i = 0; i < 1000; ++i) EXPECT_EQ((co_await sender->Send({.Url = "ping"})).Body, "pong");
  };
  runtime.Await(ping_all(client));
  EXPECT_EQ(server.RequestCount(), 1000);
  EXPECT_EQ(server.Handshakes(), 1);
}

TEST_F(HttpTest, SixtyFourRequestsAreUnderWayAtOnceAndKeepTheirConnections) {
  server.On("*", [](const Sandbox::Request& request) { return Reply{.Body = request.Query, .Mishap = Mishap::Stall}; });
  for (const size_t total : {64, 128}) {
    std::vector<Task<Response>> tasks;
    for (int i = 0; i < 64; ++i) tasks.push_back(client->Send({.Url = "echo?" + std::to_string(i)}));
    server.WaitForRequest("*", total);
    server.Resume();
    for (int i = 0; i < 64; ++i) EXPECT_EQ(runtime.Await(tasks[i]).Body, std::to_string(i));
  }
  EXPECT_EQ(server.Handshakes(), 64);
}

TEST_F(HttpTest, NamesTheKindOfAFailure) {
  server.On("/reset", Reply{.Mishap = Mishap::Reset});
  server.On("/cut", Reply{.Body = "0123456789", .Mishap = Mishap::CutOff});
  server.On("/loop", Reply::Redirect("/loop"));
  server.On("/file", Reply::Redirect("file:///etc/passwd"));
  auto& hosts = runtime->Settings().HostMap;
  hosts["closed.example.test:443"] = "127.0.0.1:1";
  hosts["nameless.example.test:443"] = std::string(64, 'x') + ".invalid:1";  // too long to be asked of any server

  for (auto [url, kind, after_headers] :
       Rows<std::string, Failure, bool>{{"https://nameless.example.test", Failure::Name, false},
                                        {"https://closed.example.test", Failure::Connect, false},
                                        {"/reset", Failure::Receive, false},
                                        {"/cut", Failure::Receive, true},
                                        {"/loop", Failure::Protocol, false},
                                        {"/file", Failure::Protocol, false}}) {
    const std::exception_ptr error = ErrorOf(client->Send({.Url = url}));
    ASSERT_TRUE(ErrorAs<RequestError>(error)) << url << Describe(error);
    EXPECT_EQ(FailureOf(error), kind) << Describe(error);
    EXPECT_EQ(ErrorAs<RequestError>(error)->AfterHeaders(), after_headers) << url;
  }
}

TEST_F(HttpTest, TheTimeOutReadsTheRuntimesClockAndBoundsTheBody) {
  server.On("*", Reply{.Body = "0123456789", .Mishap = Mishap::StallInBody});
  client->SetTimeout(10s);
  const auto in_time = client->Send({});
  server.WaitForRequest();
  runtime.Advance(9999ms, 1s);
  server.Resume();
  EXPECT_EQ(runtime.Await(in_time).Body, "0123456789");

  const auto late = client->Send({});
  server.WaitForRequest("*", 2);
  runtime.Advance(10s, 1s);
  EXPECT_TRUE(ErrorAs<CancelledError>(ErrorOf(late)));
  EXPECT_EQ(FailureOf(ErrorOf(late)), Failure::Timeout);
}

TEST_F(HttpTest, CancellationEndsOnlyItsOwnRequest) {
  server.On("*", Reply{.Mishap = Mishap::Stall});
  CancellationSource source;
  const auto cancelled = client->Send({}, source.Token());
  const auto other = client->Send({});
  server.WaitForRequest("*", 2);
  source.Cancel();
  EXPECT_EQ(FailureOf(ErrorOf(cancelled)), Failure::Cancelled);
  EXPECT_EQ(FailureOf(ErrorOf(client->Send({}, source.Token()))), Failure::Cancelled);
  server.Resume();
  EXPECT_EQ(runtime.Await(other).Status, 200);
  EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(HttpTest, ACancellationThatComesBeforeTheExchangeOpensKeepsTheRequestFromGoingOut) {
  // Another client's certificate check holds the I/O thread, so that each request below waits for it with its opening
  // and its cancellation both posted: by then none has gone out, and none may go out after.
  TestServer held_up(runtime, "https://held.example.test");
  std::promise<void> release;
  std::atomic<bool> holding = false;
  const auto holder =
      NewClient({.CertificateCheck = [&holding, released = release.get_future().share()](const ServerCertificate&) {
        holding = true;
        released.wait();
        return true;
      }});
  const Task<Response> held = holder->Send({.Url = held_up.UrlOf("/")});
  runtime.PumpUntil([&] { return holding.load(); });

  // The canceller cancels each request at another moment of its start, from its beginning to the time that a start
  // takes, so that some cancellations come while the transport sets the exchange up, before its opening is posted.
  using SteadyClock = std::chrono::steady_clock;
  SteadyClock::duration start_time = SteadyClock::duration::max();
  for (int request = 0; request < 20; ++request) {
    const auto before = SteadyClock::now();
    client->Send({.Url = "uncancelled"});
    start_time = std::min(start_time, SteadyClock::now() - before);
  }
  constexpr int kRequests = 1000;
  constexpr int kMoments = 100;
  const std::vector<CancellationSource> callers(kRequests);
  std::atomic<int> started = -1;
  std::atomic<int> ready = -1;
  std::atomic<int> cancelled = -1;
  const std::jthread canceller([&] {
    for (int request = 0; request < kRequests; ++request) {
      while (started < request) {
      }
      const auto moment = SteadyClock::now() + start_time * (request % kMoments) / kMoments;
      ready = request;
      while (SteadyClock::now() < moment) {
      }
      callers[request].Cancel();
      cancelled = request;
    }
  });
  std::vector<Task<Response>> sent;
  for (int request = 0; request < kRequests; ++request) {
    started = request;
    while (ready < request) {
    }
    sent.push_back(client->Send({}, callers[request].Token()));
    while (cancelled < request) std::this_thread::yield();
  }

  release.set_value();
  runtime.Await(held);
  for (const Task<Response>& request : sent) EXPECT_EQ(FailureOf(ErrorOf(request)), Failure::Cancelled);
  runtime.Settle();
  EXPECT_EQ(server.RequestCount("/v1/"), 0);
}

/// Whether the body was in by the time the answer was reported.
Task<bool> BodyCameWithTheAnswer(std::shared_ptr<Client> client) {
  const Answer answer = co_await client->Begin({});
  co_return answer.Body.IsDone();
}

TEST_F(HttpTest, AnAnswerThatArrivesWholeIsReportedWithItsBodyInOneStep) {
  server.On("*", Reply{.Body = "pong"});
  for (int call = 0; call < 20; ++call) EXPECT_TRUE(runtime.Await(BodyCameWithTheAnswer(client))) << call;
}

TEST_F(HttpTest, OnceTheHeadersAreInOnlyTheTokenOfSendStillCutsTheExchangeShort) {
  for (const bool whole : {false, true}) {
    runtime.Settle();
    // With every thread of the runtime's pool (it has four) held, the answer's report waits, and the caller, who
    // cannot know of it yet, cancels after the headers have reached the I/O thread. A promise given up lets all go.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held = 0;
    for (int thread = 0; thread < 4; ++thread) runtime->PostToPool([&held, released] { ++held, released.wait(); });
    runtime.PumpUntil([&] { return held == 4; });

    std::promise<void> answer;
    server.On("*", [answering = answer.get_future().share()](const Sandbox::Request&) {
      answering.wait();
      return Reply{.Body = "0123456789", .Mishap = Mishap::StallInBody};
    });
    const CancellationSource caller;
    const Task<Answer> begun = whole ? Task<Answer>() : client->Begin({}, caller.Token());
    const Task<Response> sent = whole ? client->Send({}, caller.Token()) : Task<Response>();
    server.WaitForRequest("*", whole ? 2 : 1);
    const int before = runtime->PendingWork();
    answer.set_value();
    runtime.PumpUntil([&] { return runtime->PendingWork() == before + 1; });  // the report is posted
    caller.Cancel();
    runtime.PumpUntil([&] { return runtime->PendingWork() == before + 1; });  // and the cancellation has been handled
    EXPECT_FALSE(whole ? sent.IsDone() : begun.IsDone()) << whole;

    release.set_value();
    server.Resume();
    if (whole) {
      EXPECT_EQ(FailureOf(ErrorOf(sent)), Failure::Cancelled);
    } else {
      EXPECT_EQ(runtime.Await(runtime.Await(begun).Body), "0123456789");
    }
  }
}

TEST_F(HttpTest, RedirectsKeepTheBodyOnlyWhereHttpSaysSoAndTheTokenOnlyAtHome) {
  TestServer other(runtime, "https://other.example.test");
  for (auto [status, target, method, body, has_token] : Rows<int, TestServer*, std::string, std::string, bool>{
           {302, &server, "GET", "", true}, {303, &other, "GET", "", false}, {307, &other, "POST", "data", false}}) {
    server.On("/from", Reply::Redirect(target->UrlOf("/to"), status));
    Send({.Method = "POST", .Url = "/from", .Headers = {{"Authorization", "Bearer t"}}, .Body = "data"});
    const Sandbox::Request seen = target->Requests("/to").back();
    EXPECT_EQ(std::tie(seen.Method, seen.Body), std::tie(method, body)) << status;
    EXPECT_EQ(seen.Headers.Contains("Authorization"), has_token) << status;
  }
}

enum class Road { Send, Begin, Download };

/// The body of the answer to which `road` leads from "/from".
Task<std::string> Reach(std::shared_ptr<Client> client, Road road, std::filesystem::path file) {
  switch (road) {
    case Road::Send:
      co_return (co_await client->Send({.Url = "/from"})).Body;
    case Road::Begin:
      co_return co_await (co_await client->Begin({.Url = "/from"})).Body;
    case Road::Download:
      co_await client->StartDownload({.Url = "/from"}, file).Done;
      co_return ReadFileBytes(file);
  }
  throw ArgumentError("No such road.");
}

/// That body, or the error that ended the road.
Task<std::string> Follow(std::shared_ptr<Client> client, Road road, std::filesystem::path file) {
  try {
    co_return co_await Reach(std::move(client), road, std::move(file));
  } catch (...) {
    co_return Describe(std::current_exception());
  }
}

TEST_F(HttpTest, ARedirectsBodyIsDrainedUndecodedOnItsConnectionWhateverItHoldsAndHoweverItArrives) {
  // Gzip members of a megabyte of zeros each, which unpack to more than may be kept in memory.
  const std::string member = Gzip(std::string(1 << 20, '\0'));
  std::string unpacks_too_large;
  for (size_t unpacked = 0; unpacked <= kMaxUnpackedSize; unpacked += 1 << 20) unpacks_too_large += member;
  const std::string page = "<html><body>Moved</body></html>";
  const std::string larger_than_any_buffer(16 << 20, 'x');

  const TempFolder folder;
  server.On("/to", Reply{.Body = "target"});
  Send({.Url = "/to"});  // the one connection
  for (auto [body, coding, chunked, mishap] :
       Rows<std::string, std::string, bool, Mishap>{{page, "", false, Mishap::None},
                                                    {page, "gzip", false, Mishap::None},
                                                    {"not deflate", "deflate", false, Mishap::None},
                                                    {unpacks_too_large, "gzip", false, Mishap::None},
                                                    {"", "gzip", false, Mishap::None},
                                                    {page, "gzip", false, Mishap::StallInBody},
                                                    {larger_than_any_buffer, "", false, Mishap::StallInBody},
                                                    {page + page + page, "gzip", true, Mishap::None},
                                                    {larger_than_any_buffer, "deflate", true, Mishap::StallInBody}}) {
    Reply redirect{.Status = 302, .Body = body, .Headers = {{"Location", "/to"}}, .Mishap = mishap};
    if (!coding.empty()) redirect.Headers.Add("Content-Encoding", coding);
    if (chunked) redirect.Headers.Add("Transfer-Encoding", "chunked");
    server.On("/from", redirect);
    for (const Road road : {Road::Send, Road::Begin, Road::Download}) {
      const std::string row = fmt::format("{} bytes as {}, chunked {}, mishap {}, road {}", body.size(), coding,
                                          chunked, int(mishap), int(road));
      const int connections = server.Handshakes();
      const Task<std::string> followed = Follow(client, road, folder / "target");
      if (mishap == Mishap::StallInBody) {
        runtime.PumpUntil([&] { return server.StalledCount() == 1 || followed.IsDone(); });
        server.Resume();
      }
      EXPECT_EQ(runtime.Await(followed), "target") << row;
      Send({.Url = "/to"});  // on the connection that the redirect left, if it left one
      EXPECT_EQ(server.Handshakes(), connections) << row;
    }
  }

  // The drain is part of the request, and its time-out bounds it.
  client->SetTimeout(10s);
  server.On("/from",
            Reply{.Status = 302, .Body = page, .Headers = {{"Location", "/to"}}, .Mishap = Mishap::StallInBody});
  const size_t targets = server.RequestCount("/to");
  const auto late = client->Send({.Url = "/from"});
  runtime.PumpUntil([&] { return server.StalledCount() == 1; });
  runtime.Advance(10s, 1s);
  EXPECT_EQ(FailureOf(ErrorOf(late)), Failure::Timeout);
  EXPECT_EQ(server.RequestCount("/to"), targets);
}

TEST_F(HttpTest, ARedirectsBodyWithoutEndEndsAtTheTimeOutOnEveryRoadAndKeepsNoDownloadAlive) {
  const TempFolder folder;
  server.On("/from", Reply{.Status = 302, .Headers = {{"Location", "/to"}}, .Mishap = Mishap::Endless});
  server.On("/ping", Reply{});
  for (const auto& [road, timeout, ending] :
       Rows<Road, Duration, Duration>{{Road::Send, 10s, 10s},
                                      {Road::Begin, 10s, 10s},
                                      {Road::Download, 10s, 10s},
                                      {Road::Download, Client::kDefaultTimeout, Client::kDownloadSilence}}) {
    const std::string row = fmt::format("road {}, time-out {} s", int(road), timeout / 1s);
    client->SetTimeout(timeout);
    const Task<std::string> reached = Reach(client, road, folder / "target");
    runtime.PumpUntil([&] { return server.StalledCount() == 1; });
    // What the server sent before this request went, the client has read by its answer: here the redirect's headers,
    // and then a part of the body that it sent once half the time had passed.
    Send({.Url = "/ping"});
    runtime.Advance(ending / 2, 1s);
    const size_t sent = server.EndlessBytes();
    runtime.PumpUntil([&] { return server.EndlessBytes() > sent; });
    Send({.Url = "/ping"});
    // The I/O thread sees the clock's last second in its own time, which a busy machine may make late.
    runtime.Advance(ending / 2 - 1s, 1s);
    EXPECT_FALSE(reached.IsDone()) << row;
    runtime.Advance(1s, 1s);
    runtime.PumpUntil([&] { return reached.IsDone(); });
    EXPECT_EQ(FailureOf(reached.Exception()), Failure::Timeout) << row;
    runtime.PumpUntil([&] { return server.StalledCount() == 0; });
  }
  EXPECT_EQ(server.RequestCount("/to"), 0u);
}

TEST_F(HttpTest, HttpsOnlyHoldsAcrossRedirects) {
  TestServer plain(runtime, "http://plain.example.test");
  plain.On("*", Reply{.Body = "clear"});
  server.On("*", Reply::Redirect(plain.UrlOf("/")));
  for (const TestServer* first : {&plain, &server})
    EXPECT_EQ(FailureOf(ErrorOf(client->Send({.Url = first->UrlOf("/"), .HttpsOnly = true}))), Failure::Insecure);
  EXPECT_EQ(plain.Handshakes(), 0);
  EXPECT_EQ(Send({}).Body, "clear");
}

TEST_F(HttpTest, GoesThroughTheProxy) {
  Sandbox::Server proxy;
  client = NewClient({.Proxy = "http://" + proxy.Address()});
  Send({.Url = "http://far.example.test/a"});
  EXPECT_EQ(proxy.RequestCount("http://far.example.test/a"), 1);
}

TEST_F(HttpTest, TheConnectStepRunsOnceForEachNewConnection) {
  TestServer chosen(runtime, "https://api.example.test");
  runtime->Settings().HostMap = {{"api.example.test:443", server.Address()}, {"192.0.2.1:443", chosen.Address()}};
  chosen.On("/last", Reply{.Headers = {{"Connection", "close"}}});
  std::vector<std::string> asked;
  client = NewClient({.ConnectStep = [&](std::string host, CancellationToken) {
    asked.push_back(host);
    return CompletedTask<std::string>(asked.size() == 1 ? "192.0.2.1" : "");
  }});

  for (const char* path : {"/a", "/b", "/last", "/c", "/d"}) Send({.Url = path});

  EXPECT_THAT(asked, ElementsAre("api.example.test", "api.example.test"));
  EXPECT_EQ(chosen.RequestCount(), 3);
  EXPECT_EQ(chosen.WaitForRequest().Headers.Get("Host"), "api.example.test");
  EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(HttpTest, AConnectStepThatHangsOrFailsEndsTheRequest) {
  CompletionSource<std::string> lookup;
  client = NewClient({.ConnectStep = [&](std::string, CancellationToken) { return lookup.GetTask(); }});
  const auto hanging = client->Send({});
  runtime.Advance(Client::kDefaultTimeout, 10s);
  EXPECT_EQ(FailureOf(ErrorOf(hanging)), Failure::Timeout);

  lookup.TrySetException(std::make_exception_ptr(IoError("no lookup")));
  const std::exception_ptr error = ErrorOf(client->Send({}));
  EXPECT_EQ(FailureOf(error), Failure::Connect);
  EXPECT_TRUE(FindInChain<IoError>(error));
}

class HttpDownloadTest : public HttpTest {
 protected:
  HttpDownloadTest() { ReplaceFile(file, "old"); }

  void ExpectOnlyTheFileWith(const std::string& content) {
    EXPECT_TRUE(ReadFileBytes(file) == content);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }

  TempFolder folder;
  std::filesystem::path file = folder / "archive.zip";
};

TEST_F(HttpDownloadTest, ShowsProgressAndOutlastsTheTimeOutWhileBytesArrive) {
  const std::string body(1 << 20, 'x');
  server.On("/moved",
            Reply{.Status = 302, .Body = "see there", .Headers = {{"Location", "/a"}}, .Mishap = Mishap::Stall});
  server.On("/a", Reply{.Body = body, .Mishap = Mishap::StallInBody});
  client->SetTimeout(1s);
  const Download download = client->StartDownload({.Url = "/moved"}, file);
  server.WaitForRequest();
  runtime.Advance(29s, 1s);
  server.Resume();
  runtime.PumpUntil([&] { return download.BytesReceived() == std::ssize(body) / 2; });
  runtime.Advance(29s, 1s);
  EXPECT_EQ(ReadFileBytes(file), "old");

  server.Resume();
  EXPECT_THAT(runtime.Await(download.Done).Body, IsEmpty());
  ExpectOnlyTheFileWith(body);
}

TEST_F(HttpDownloadTest, OnlyItsOwnAnswerBreaksItsSilence) {
  server.On("/moved", Reply{.Status = 302, .Headers = {{"Location", "/a"}}, .Mishap = Mishap::Stall});
  server.On("/a", Reply{.Body = "body", .Mishap = Mishap::Stall});
  const Download download = client->StartDownload({.Url = "/moved"}, file);
  server.WaitForRequest("/moved");
  runtime.Advance(20s, 1s);
  server.Resume();
  server.WaitForRequest("/a");
  EXPECT_EQ(runtime.AdvanceUntil([&] { return download.Done.IsDone(); }, 2min, 1s), 10s);
  EXPECT_EQ(FailureOf(ErrorOf(download.Done)), Failure::Timeout);
  ExpectOnlyTheFileWith("old");
}

TEST_F(HttpDownloadTest, DecodesWhileItStreams) {
  std::string body;
  for (int i = 0; i < 100'000; ++i) body += std::to_string(i);
  server.On("*", Reply{.Body = Gzip(body) + Gzip("!"), .Headers = {{"Content-Encoding", "gzip"}}});
  runtime.Await(client->StartDownload({}, file).Done);
  ExpectOnlyTheFileWith(body + "!");
}

TEST_F(HttpDownloadTest, AnyOtherEndLeavesTheFileAsItWas) {
  server.On("/same", Reply{.Status = 304});
  server.On("/gone", Reply{.Status = 404, .Body = "gone"});
  server.On("/cut", Reply{.Body = "0123456789", .Mishap = Mishap::CutOff});
  server.On("/silent", Reply{.Body = "0123456789", .Mishap = Mishap::StallInBody});

  EXPECT_EQ(runtime.Await(client->StartDownload({.Url = "/same"}, file).Done).Status, 304);
  EXPECT_EQ(runtime.Await(client->StartDownload({.Url = "/gone"}, file).Done).Body, "gone");
  EXPECT_EQ(FailureOf(ErrorOf(client->StartDownload({.Url = "/cut"}, file).Done)), Failure::Receive);
  EXPECT_THROW(runtime.Await(client->StartDownload({}, folder / "missing/a").Done), IoError);

  const Download silent = client->StartDownload({.Url = "/silent"}, file);
  runtime.PumpUntil([&] { return silent.BytesReceived() == 5; });
  runtime.Advance(30s, 1s);
  EXPECT_TRUE(ErrorAs<RequestError>(ErrorOf(silent.Done)));
  EXPECT_EQ(FailureOf(ErrorOf(silent.Done)), Failure::Timeout);
  ExpectOnlyTheFileWith("old");
}

TEST_F(HttpDownloadTest, ShutdownDoesNotWaitForADownloadAndLeavesNoPartOfIt) {
  server.On("*", Reply{.Body = "0123456789", .Mishap = Mishap::StallInBody});
  const Download download = client->StartDownload({}, file);
  runtime.PumpUntil([&] { return download.BytesReceived() == 5; });
  runtime.Shutdown();
  ExpectOnlyTheFileWith("old");
}

}  // namespace
}  // namespace Tavimor::Http
