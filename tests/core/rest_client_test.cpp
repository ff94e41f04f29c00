/*
 * Drives a small service client against a test backend and checks what is sent, how replies are
 * read and which error each failure becomes. A test sets the backend's reply for a path pattern,
 * starts a call as a `Task`, lets the runtime run it, and then looks at the value, the caught
 * error or the recorded request. Replies stay set until replaced, so later calls in a test may
 * rely on an earlier one. Time-outs run on the runtime's clock, which tests move by hand. The last
 * tests add an `SdkContext`, which keeps the client's default headers up to date.
 */
#include "core/rest/rest_client.h"

#include <atomic>
#include <thread>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/gzip.h"
#include "core/json_converters.h"
#include "core/sdk_context.h"
#include "platform/http/status.h"
#include "support/recording_android.h"
#include "support/rows.h"
#include "support/test_backend.h"

namespace Tavimor::Sample {

// Its full dotted name appears in the expected messages about unreadable bodies, so moving or
// renaming it changes those texts.
struct Note {
  int64_t Id = 0;
  std::optional<std::string> Text;

  // `id` is written even when it is 0, while an absent `text` is left out, so an empty note is
  // sent as {"id":0}.
  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &Note::Id), Json::Field("text", &Note::Text).OmitAbsent());
  }
};

}  // namespace Tavimor::Sample

namespace Tavimor::Services::Core::Rest {
namespace {

using namespace Errors;
using namespace Testing;
using Sample::Note;
using testing::ElementsAre;
using testing::StartsWith;
using Text = std::optional<std::string>;

// Offers one method for each kind of endpoint: with or without a body, query values or a reply,
// and with settings of its own.
class NoteClient : public ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<Note> Save(const Note& body, CancellationToken token = {}) const {
    return Post<Note>("/Note/Save", body, token);
  }
  // An absent body is still sent, as the JSON text null.
  Task<> Import(const std::optional<Note>& body) const { return Post("/Note/Import", body, {}); }
  Task<> Check(const std::optional<Note>& body) const {
    // Here an absent body is an argument error, raised before anything is sent and before the
    // offline check.
    return Post(Endpoint("/Note/Check").RequiringBody(), body, {});
  }
  Task<int> Count(std::optional<int> since, Text tag) const {
    return Post<int>(Endpoint("/Note/Count").Query("since", since).Query("tag", tag), {});
  }
  Task<std::string> Title() const { return Get<std::string>("/Note/Title", {}); }
  Task<> Refresh(CancellationToken token = {}) const { return Put("/Note/Refresh", token); }
  // Declares its own 404, which takes precedence over what the client says about that status.
  Task<Note> Find() const { return Post<Note>(Endpoint("/Note/Find").With({404, "No such note"}), {}); }
  // Fixes its offline check, so the client's option does not apply to this call.
  Task<> Claim() const { return Post(Endpoint("/Note/Claim").With(OfflineCheck::BeforeSending), {}); }
};

class RestFrame : public testing::Test {
 protected:
  template <typename T>
  Caught<ApiException> Fails(Task<T> call) {
    // Runs the call to its end and hands back the `ApiException` it raised.
    return AwaitError<ApiException>(runtime, std::move(call));
  }
  Caught<ApiException> FailsOn(Reply reply) {
    // The reply applies to all paths and stays in place after the call, so a following call
    // through another method gets it too.
    backend.On("*", std::move(reply));
    return Fails(client.Save({}));
  }
  void GoOffline() { runtime.Device().SetReachability(NetworkReachability::NotReachable); }

  // The order matters: the backend is built on the runtime, and the client on the backend's HTTP
  // client. They are destroyed in reverse.
  TestRuntime runtime;
  TestBackend backend{runtime};
  NoteClient client{"", backend.Client};
};

TEST_F(RestFrame, SendsEachShapeOfEndpointAndReadsItsReply) {
  // Each row gives the expected request line, the call, the expected body and the reply. The id
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. In the query, the space, "&" and the
  // two UTF-8 bytes of "é" are escaped, and absent values vanish together with the "?".
  backend.ExpectEndpoints({
      {"POST /Note/Save", [&] { return client.Save({7, "é"}); }, R"({"id":7,"text":"é"})",
       R"({"id":9007199254740993})"},
      {"POST /Note/Import", [&] { return client.Import({}); }, "null"},
      {"POST /Note/Count?since=-7&tag=a%20b%26%C3%A9", [&] { return client.Count(-7, "a b&é"); }, "", "3"},
      {"POST /Note/Count", [&] { return client.Count({}, {}); }, "", "0"},
      {"GET /Note/Title", [&] { return client.Title(); }, "", R"("Notes")"},
      {"PUT /Note/Refresh", [&] { return client.Refresh(); }},
  });
}

TEST_F(RestFrame, JoinsTheBaseUrlAndThePathWithOneSlash) {
  // The base ends in two slashes and the path starts with one; together they must still give a
  // single slash.
  client.SetBaseUrl(backend.UrlOf("/gateway//"));
  backend.ExpectEndpoints({{"PUT /gateway/Note/Refresh", [&] { return client.Refresh(); }}});
}

TEST_F(RestFrame, MapsEveryStatusToItsError) {
  const std::string null = "Response was null which was not expected.";
  const std::string unreadable = "Could not deserialize the response body stream as ";
  const std::string unexpected = "The HTTP status code of the response was not expected (";
  // Columns: reply, first line of the message, response text, error code. The code comes from the
  // body for 400 and 401 alone; a 404 that names error 2 still gives 100, because that status is
  // not declared here. Even 201 and 204 are unexpected. The 503 has no response text at all, shown
  // as "(null)", whereas an empty 500 has an empty one.
  for (const auto& [reply, message, text, code] : Rows<Reply, std::string, Text, int>{
           {Reply::Json("null"), null, "", 100},
           {{}, null, "", 100},
           {Reply::Json("<html>"), unreadable + "Tavimor.Sample.Note.", "", 100},
           {Reply::Json(R"({"id":null})"), unreadable + "Tavimor.Sample.Note.", "", 100},
           {Reply::Json(R"({"error":20001})", 400), "Bad Request", "", 20001},
           {Reply::Json(R"({"error":7})", 401), "Unauthorized", "", 7},
           {Reply::Json("", 401), null, "", 100},
           {Reply::Json(R"({"error":null})", 400), unreadable + "Tavimor.Services.Core.Errors.ErrorResponse.", "", 100},
           {{500, "boom"}, "Server Error", "boom", 100},
           {{500}, "Server Error", "", 100},
           {{503}, unexpected + "503).", std::nullopt, 100},
           {Reply::Json("", 204), unexpected + "204).", "", 100},
           {Reply::Json("{}", 201), unexpected + "201).", "{}", 100},
           {Reply::Json(R"({"error":2})", 404), unexpected + "404).", R"({"error":2})", 100},
           {{429, "slow"}, unexpected + "429).", "slow", 33}}) {
    const auto error = FailsOn(reply);
    EXPECT_EQ(error->what(),
              fmt::format("{}\n\nStatus: {}\nResponse: \n{}", message, reply.Status, text.value_or("(null)")));
    EXPECT_EQ(error->StatusCode(), reply.Status);
    EXPECT_EQ(error->Response(), text) << message;
    EXPECT_EQ(error->Result().Error, code) << message;
    // Just the bodies that could not be parsed carry a JSON error as their cause.
    EXPECT_EQ(ErrorAs<Json::JsonError>(error->Cause()) != nullptr, message.starts_with(unreadable)) << message;
  }
}

TEST_F(RestFrame, ErrorDetailsComeFromTheBodyAndTheHeaders) {
  // The header's trace id replaces the one in the body, and the first of two is taken. It is
  // looked up in lower case, so "X-Trace-Id" leaves it empty. A 429 reports a wait of 10 when no
  // header names one, the 120 of the second header when there are two, and 0 for a date already
  // past.
  for (const auto& [reply, details] : Rows<Reply, std::string>{
           {{400, R"({"errordetails":{"k":"v","TraceId":"old"}})", {{"x-trace-id", "a"}, {"x-trace-id", "b"}}},
            R"({"k":"v","TraceId":"a"})"},
           {{400, "{}", {{"X-Trace-Id", "a"}}}, R"({"TraceId":""})"},
           {{429}, R"({"Response":null,"TraceId":"","Retry-After":"10"})"},
           {{429, "x", {{"Retry-After", "5"}, {"retry-after", "120"}}},
            R"({"Response":"x","TraceId":"","Retry-After":"120"})"},
           {{429, "x", {{"Retry-After", "Fri, 31 Dec 1999 23:59:59 GMT"}}},
            R"({"Response":"x","TraceId":"","Retry-After":"0"})"}})
    EXPECT_EQ(Json::Write(FailsOn(reply)->Result().Errordetails), details);
}

TEST_F(RestFrame, TheMessageQuotesOnlyTheStartOfALongAnswer) {
  std::string start;
  // 256 emoji take 1024 bytes, or 512 UTF-16 units. The message must stop exactly after them,
  // without splitting a character, while `ToString` still gives the whole answer.
  for (int i = 0; i < 256; ++i) start += "😀";
  const auto error = FailsOn({500, start + "rest"});
  EXPECT_EQ(error->what(), "Server Error\n\nStatus: 500\nResponse: \n" + start);
  EXPECT_EQ(error->Result().Msg, "Internal server error, status code: 500");
  EXPECT_THAT(error->ToString(), StartsWith("HTTP Response: \n\n" + start + "rest\n\n"));
}

TEST_F(RestFrame, ANumberIsNeverAbsentAndAnUnwantedBodyIsNotRead) {
  // For a note this bare reply is an error, because null was not expected. An int has no null, so
  // the result is 0. An empty body sent as JSON is different: it is parsed, and fails.
  backend.On("*", Reply{});
  EXPECT_EQ(runtime.Await(client.Count({}, {})), 0);
  backend.On("*", Reply::Json(""));
  EXPECT_THAT(Fails(client.Count({}, {}))->what(), StartsWith("Could not deserialize"));
  backend.On("*", Reply::Json("<html>"));
  // `Refresh` wants no reply, so a body that is not JSON does no harm.
  EXPECT_NO_THROW(runtime.Await(client.Refresh()));
}

TEST_F(RestFrame, CompressesFrom800UnitsOnlyWhenAskedTo) {
  backend.On("*", Reply::Json("{}"));
  for (const auto& [enabled, units, packed] :
       Rows<bool, int, bool>{{false, 800, false}, {true, 799, false}, {true, 800, true}}) {
    // The JSON around the text takes 18 units and the two leading characters take 1 and 2 UTF-16
    // units, hence the 21. The size is thus counted in UTF-16 units: at 799 units the body already
    // has 803 bytes and must still go out unpacked.
    const Note note{.Text = "汉😀" + std::string(units - 21, 'x')};
    client.SetEnableRequestCompression(enabled);
    runtime.Await(client.Save(note));
    const Sandbox::Request request = backend.Requests().back();
    EXPECT_EQ(request.Headers.Get("Content-Encoding"), packed ? Text("gzip") : Text()) << units;
    EXPECT_EQ(request.Headers.Get("Content-Type"), "application/json");
    EXPECT_EQ(packed ? Gunzip(request.Body) : request.Body, Json::Write(note));
  }
}

TEST_F(RestFrame, GunzipsAReplyOnceWhoeverDoesIt) {
  // This HTTP client leaves replies packed, so the service client has to unpack them. The
  // fixture's client unpacks on its own, and there a second attempt would fail.
  const NoteClient raw(backend.UrlOf(""), std::make_shared<Http::Client>(Http::ClientOptions{.Decompress = false}));
  backend.On("*", Reply{200, Gzip(R"({"id":4})"), {{"Content-Encoding", "gzip"}}});
  EXPECT_EQ(runtime.Await(client.Save({})).Id, 4);
  EXPECT_EQ(runtime.Await(raw.Save({})).Id, 4);
  // The last coding named decides. With "gzip, br" the body is taken as it is, and with "identity,
  // gzip" it is unpacked.
  backend.On("*", Reply{200, R"({"id":5})", {{"Content-Encoding", "gzip, br"}}});
  EXPECT_EQ(runtime.Await(raw.Save({})).Id, 5);
  backend.On("*", Reply{200, Gzip(R"({"id":6})"), {{"Content-Encoding", "identity, gzip"}}});
  EXPECT_EQ(runtime.Await(raw.Save({})).Id, 6);
}

TEST_F(RestFrame, ARequestWithoutAnAnswerIsClassifiedByItsCause) {
  // The connection breaks before any answer, so the status is -1 and the response is absent. The
  // original request error stays reachable through the result.
  const auto reset = FailsOn({.Mishap = Mishap::Reset});
  EXPECT_THAT(reset->what(), StartsWith("Error making api request\n\nStatus: -1\nResponse: \n(null)"));
  EXPECT_EQ(reset->Result().Error, NETWORK_UNREACHABLE);
  EXPECT_TRUE(ErrorAs<Http::RequestError>(reset->Result().Exception));

  const CancellationSource cancelled;
  cancelled.Cancel();
  // A call cancelled by its caller gets the same code as one that ran out of time.
  EXPECT_EQ(Fails(client.Save({}, cancelled.Token()))->Result().Error, NETWORK_TIMEOUT);

  // The certificate comes from a root made just for this server, so the client does not trust it.
  // The named variable keeps the server running during the call.
  const TestServer stranger(runtime, "https://x.test", Sandbox::Certificate::Root("X").Leaf({"x.test"}).Chain());
  EXPECT_EQ(Fails(NoteClient("https://x.test", backend.Client).Refresh())->Result().Error, NETWORK_UNTRUSTED);

  backend.On("*", Reply{200, R"({"id":1})", {}, Mishap::CutOff});
  // Once the headers have arrived, a broken body is no longer a failed send: the request error
  // reaches the caller without an `ApiException` around it.
  EXPECT_TRUE(AwaitError<Http::RequestError>(runtime, client.Save({}))->AfterHeaders());
}

TEST_F(RestFrame, TheTimeOutAlsoEndsAStalledBodyAndOutlivesTheClient) {
  backend.Client->SetTimeout(10s);
  backend.On("*", Reply{200, R"({"id":1})", {}, Mishap::StallInBody});
  // The client and the note are temporaries and are gone after this statement, so the running call
  // must hold what it needs by itself.
  const Task<Note> call = NoteClient("", backend.Client).Save({});
  // The clock moves in steps of 1 second for at most 20. The headers have arrived and the body
  // hangs, yet the call ends at exactly 10 seconds, so the limit covers the body as well.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return call.IsDone(); }, 20s, 1s), 10s);
  EXPECT_EQ(Fails(call)->Result().Error, NETWORK_TIMEOUT);
}

/// Answers that have begun, as clients with `SeeAnswer` count them.
std::atomic<int> begun_answers = 0;

// Nothing resets the count, so a test remembers the value from before its call and waits for a
// higher one.
void SeeAnswer(Http::Client&, const Http::Response&) { ++begun_answers; }

/// The id that `Save` reads, or 0 from `Refresh`, which wants no reply.
Task<int64_t> SaveOrRefresh(NoteClient client, bool reads, CancellationToken token) {
  // The client and the token are parameters by value: the coroutine keeps its own copies for as
  // long as it is suspended.
  if (reads) co_return (co_await client.Save({}, token)).Id;
  co_await client.Refresh(token);
  co_return 0;
}

TEST_F(RestFrame, AnAnswerThatHasBegunEndsTheCallWhateverTheCallerOrTheDeviceSays) {
  enum class Stage { CancelBeforeHeaders, CancelInBody, BodyStallsForEver, BodyIsCorruptGzip };
  enum class Outcome { NoAnswer, Offline, Reply, TimeOut, DecodingError };
  // With this offline check the call is tried first, and the device's state is consulted when no
  // answer came. The hook runs as soon as the headers are in, which lets the test act while the
  // body is still stalled.
  const NoteClient hopeful("", backend.Client,
                           {.Offline = OfflineCheck::AfterFailedSend, .ProcessResponse = SeeAnswer});
  backend.Client->SetTimeout(10s);
  // Before the headers, a cancel ends the call, and the device's state picks between the two
  // errors. After them, neither matters any more. A call that reads then depends on its body,
  // which may arrive, time out or prove corrupt, while a call that wants no reply succeeds in each
  // of these cases.
  for (const auto& [stage, offline, reads, expected] : Rows<Stage, bool, bool, Outcome>{
           {Stage::CancelBeforeHeaders, false, true, Outcome::NoAnswer},
           {Stage::CancelBeforeHeaders, false, false, Outcome::NoAnswer},
           {Stage::CancelBeforeHeaders, true, true, Outcome::Offline},
           {Stage::CancelBeforeHeaders, true, false, Outcome::Offline},
           {Stage::CancelInBody, false, true, Outcome::Reply},
           {Stage::CancelInBody, false, false, Outcome::Reply},
           {Stage::CancelInBody, true, true, Outcome::Reply},
           {Stage::CancelInBody, true, false, Outcome::Reply},
           {Stage::BodyStallsForEver, false, true, Outcome::TimeOut},
           {Stage::BodyStallsForEver, false, false, Outcome::Reply},
           {Stage::BodyStallsForEver, true, true, Outcome::TimeOut},
           {Stage::BodyStallsForEver, true, false, Outcome::Reply},
           {Stage::BodyIsCorruptGzip, false, true, Outcome::DecodingError},
           {Stage::BodyIsCorruptGzip, false, false, Outcome::Reply},
           {Stage::BodyIsCorruptGzip, true, true, Outcome::DecodingError},
           {Stage::BodyIsCorruptGzip, true, false, Outcome::Reply},
       }) {
    const std::string row = fmt::format("stage {}, offline {}, reads {}", int(stage), offline, reads);
    runtime.Device().SetReachability(offline ? NetworkReachability::NotReachable : NetworkReachability::LocalNetwork);
    backend.On(
        "*",
        stage == Stage::BodyIsCorruptGzip
            ? Reply{200, "not gzip", {{"Content-Encoding", "gzip"}}}
            : Reply{200, R"({"id":1})", {}, stage == Stage::CancelBeforeHeaders ? Mishap::Stall : Mishap::StallInBody});
    // Both counts are taken before the call starts, because the request may arrive at any time
    // afterwards.
    const size_t sent = backend.RequestCount();
    const int answers = begun_answers;
    const CancellationSource caller;
    const Task<int64_t> call = SaveOrRefresh(hopeful, reads, caller.Token());
    // The cancel must hit a request that is already at the server; an earlier one would test a
    // call that was never sent.
    backend.WaitForRequest("*", sent + 1);
    if (stage == Stage::CancelBeforeHeaders) caller.Cancel();
    if (stage == Stage::CancelInBody || stage == Stage::BodyStallsForEver)
      runtime.PumpUntil([&] { return begun_answers > answers; });  // half of the body is on its way
    // The held half of the body is released after the cancel, so the call can end with its reply
    // only if it ignores the cancel.
    if (stage == Stage::CancelInBody) {
      caller.Cancel();
      backend.Resume();
    }
    // `Refresh` is left out, since it ends without waiting for the body and no time has to pass.
    if (stage == Stage::BodyStallsForEver && reads)
      EXPECT_EQ(runtime.AdvanceUntil([&] { return call.IsDone(); }, 20s, 1s), 10s) << row;
    runtime.PumpUntil([&] { return call.IsDone(); });
    // Lets go of whatever the server still holds, so that the next row starts without a stalled
    // reply.
    backend.Resume();

    switch (expected) {
      case Outcome::Reply:
        EXPECT_EQ(runtime.Await(call), reads ? 1 : 0) << row;
        break;
      case Outcome::DecodingError:
        // The decoding error arrives as it is, not as an `ApiException`.
        EXPECT_FALSE(ErrorAs<ApiException>(AwaitError<FormatError>(runtime, call).Pointer())) << row;
        break;
      case Outcome::Offline:
        EXPECT_EQ(Fails(call)->StatusCode(), -100) << row;
        break;
      case Outcome::NoAnswer:
      case Outcome::TimeOut: {
        const auto error = Fails(call);
        EXPECT_THAT(error->what(), StartsWith("Error making api request\n\nStatus: -1")) << row;
        EXPECT_TRUE(ErrorAs<CancelledError>(error->Cause())) << row;
        // A cancel and a time-out give the same message and both have a `CancelledError` as their
        // cause. A `TimeoutError` further down the chain is what tells them apart.
        EXPECT_EQ(FindInChain<TimeoutError>(error->Cause()) != nullptr, expected == Outcome::TimeOut) << row;
      }
    }
  }
}

TEST_F(RestFrame, ABodyThatNobodyReadsIsDrainedWithinTheTimeOutKeptNowhereAndKeepsItsConnection) {
  // Gzip members of a megabyte of zeros each, which unpack to more than may be kept in memory.
  const std::string member = Gzip(std::string(1 << 20, '\0'));
  std::string unpacks_too_large;
  // Gzip members may simply follow one another. The count starts at 0 and the limit is included,
  // so there is one member more than fits: a limit of 4 megabytes would give 5 members.
  for (size_t unpacked = 0; unpacked <= kMaxUnpackedSize; unpacked += 1 << 20) unpacks_too_large += member;
  backend.On("*", Reply{200, unpacks_too_large, {{"Content-Encoding", "gzip"}}});
  runtime.Await(client.Refresh());
  // The call is over before its body is. The rest must be read off, or the second call would need
  // a new connection and the handshake count below would be 2.
  runtime.Settle();  // the rest of the body
  runtime.Await(client.Refresh());
  runtime.Settle();
  EXPECT_EQ(backend.RequestCount(), 2);
  EXPECT_EQ(backend.Handshakes(), 1);

  // The draining that goes on after the call has the same limit: at 10 seconds the client gives
  // up, and the server no longer holds a stalled reply.
  backend.Client->SetTimeout(10s);
  backend.On("*", Reply{200, R"({"id":1})", {}, Mishap::StallInBody});
  runtime.Await(client.Refresh());
  runtime.PumpUntil([&] { return backend.StalledCount() == 1; });  // the server holds the rest of the body
  EXPECT_EQ(runtime.AdvanceUntil([&] { return backend.StalledCount() == 0; }, 20s, 1s), 10s);
}

TEST_F(RestFrame, ACallWithOrWithoutAReplyFollowsARedirectWhateverItsBodyHolds) {
  backend.On("/Moved/*", Reply::Json(R"({"id":3})"));
  // Neither body matches the coding it claims, so trying to decode a redirect's body would fail
  // the call. A 307 repeats the method and the body at the new address.
  for (const auto& [body, coding] :
       Rows<std::string, std::string>{{"<html>Moved</html>", "gzip"}, {"not deflate", "deflate"}}) {
    backend.On("/Note/*", Reply{307, body, {{"Location", "/Moved/Note"}, {"Content-Encoding", coding}}});
    Note saved;
    EXPECT_NO_THROW(saved = runtime.Await(client.Save({}))) << coding;
    EXPECT_EQ(saved.Id, 3) << coding;
    EXPECT_NO_THROW(runtime.Await(client.Refresh())) << coding;
  }
  // Four calls with a redirect each share one connection, so the redirect bodies are read off and
  // not dropped along with it.
  EXPECT_EQ(backend.Handshakes(), 1);
}

TEST_F(RestFrame, OfflineCallsAreRefusedOrTriedAsTheirEndpointSays) {
  const NoteClient hopeful("", backend.Client, {.Offline = OfflineCheck::AfterFailedSend});
  GoOffline();
  // Two ways to the same refusal: the first client checks before sending by default, and `Claim`
  // insists on that check although its client would try first.
  for (const Task<>& call : {client.Refresh(), hopeful.Claim()}) {
    const auto error = Fails(call);
    EXPECT_THAT(error->what(), StartsWith("Network Unreachable\n\nStatus: -100"));
    EXPECT_EQ(error->Result().Error, NETWORK_UNREACHABLE);
  }
  // The missing body is reported even while offline, so arguments are checked before the network.
  AwaitError<ArgumentError>(runtime, client.Check({}));
  EXPECT_EQ(backend.RequestCount(), 0);

  // This call is tried in spite of the device's state. When it fails it gets the status -100 of a
  // refusal, without a cause, and not the -1 of a failed send.
  backend.On("*", Reply{.Mishap = Mishap::Reset});
  const auto error = Fails(hopeful.Refresh());
  EXPECT_EQ(error->StatusCode(), -100);
  EXPECT_FALSE(error->Cause());
  backend.On("*", Reply{});
  // An answer counts for more than the device's claim to be offline.
  EXPECT_NO_THROW(runtime.Await(hopeful.Refresh()));
}

TEST_F(RestFrame, AClientAndAnEndpointDeclareTheirOwnStatuses) {
  // Declared statuses replace the defaults one by one: 400 and 500 change, while 401 keeps its
  // text.
  client = NoteClient("", backend.Client, {.Statuses = {{400, "Wrong"}, {500, "Broken", false}}});
  EXPECT_THAT(FailsOn({400, "{}"})->what(), StartsWith("Wrong\n"));
  EXPECT_THAT(FailsOn({401, "{}"})->what(), StartsWith("Unauthorized\n"));
  EXPECT_THAT(FailsOn({500, "why"})->what(), StartsWith("Broken\n\nStatus: 500\nResponse: \nwhy"));
  EXPECT_EQ(FailsOn({404, R"({"error":2})"})->Result().Error, INTERNAL_ERROR);
  // Gets the same 404 as the line before. As `Find` declares that status, the body is read and its
  // error 2 becomes `NOT_FOUND`; undeclared, it gave `INTERNAL_ERROR`.
  EXPECT_EQ(Fails(client.Find())->Result().Error, NOT_FOUND);
  client = NoteClient("", backend.Client, {.Statuses = {{404, "Lost"}}});
  // Both the client and the endpoint declare 404, and the endpoint wins.
  EXPECT_THAT(Fails(client.Find())->what(), StartsWith("No such note\n"));
}

TEST_F(RestFrame, HooksShapeTheRequestAndSeeEveryAnswer) {
  client =
      NoteClient("", backend.Client,
                 {.PrepareRequest =
                      [](Http::Client&, Http::Request&) {
                        // An exception from this hook reaches the caller unchanged. The last check
                        // gets 10005 and not the usual offline code, so the hook comes before the
                        // client's own offline check.
                        if (!Device::Instance().IsNetworkReachable())
                          throw ApiException("Early", 400, {}, {}, {.Error = 10005}, {});
                      },
                  .ProcessResponse = [](Http::Client&,
                                        const Http::Response& answer) { Log::Info(Http::StatusName(answer.Status)); },
                  .UpdateJsonSerializerSettings = LongToStringConverter::AddTo});
  FailsOn({404});
  FailsOn({599});
  // The second hook also sees failed answers, and a status without a name is shown as its number.
  EXPECT_THAT(runtime.Log().Lines(), ElementsAre("NotFound", "599"));
  // The settings hook reaches the request body too: the 64-bit id is written as text.
  EXPECT_EQ(backend.Requests().back().Body, R"({"id":"0"})");
  GoOffline();
  EXPECT_EQ(Fails(client.Refresh())->Result().Error, 10005);
}

// Carries the body of a declared error status, parsed as a `Note`, beside what `ApiError` holds.
struct NoteError : ApiError {
  NoteError(const std::string& message, int status, Text text, Http::Headers headers, Note body,
            std::exception_ptr cause)
      : ApiError(message, status, text, headers, cause), Result(body) {}
  Note Result;
};

TEST_F(RestFrame, AClientWithItsOwnErrorsLeavesTransportFailuresAlone) {
  client = NoteClient("", backend.Client,
                      {.Offline = OfflineCheck::None,
                       .WrapsSendFailures = false,
                       .Errors = ErrorModel::Of<ApiError, NoteError, Note>()});
  GoOffline();
  backend.On("*", Reply{.Mishap = Mishap::Reset});
  // With wrapping switched off and no offline check, the transport's own error comes through,
  // although the device is offline as well.
  AwaitError<Http::RequestError>(runtime, client.Refresh());
  backend.On("*", Reply{400, R"({"id":3})"});
  EXPECT_EQ(AwaitError<NoteError>(runtime, client.Refresh())->Result.Id, 3);
  backend.On("*", Reply{500});
  // A client with its own error model must not fall back to the default exception type, even for a
  // status without a body.
  EXPECT_FALSE(ErrorAs<ApiException>(AwaitError<ApiError>(runtime, client.Refresh()).Pointer()));
}

TEST(QueryValue, HasOneTextForEachKind) {
  // Enumerators become their number. Bytes become Base64 and not a list of numbers. Other lists
  // are joined with commas, where absent items leave no gap and nested lists are flattened.
  EXPECT_EQ(ConvertToString(true), "true");
  EXPECT_EQ(ConvertToString(NOT_FOUND), "2");
  EXPECT_EQ(ConvertToString(std::vector<uint8_t>{1, 2, 3}), "AQID");
  EXPECT_EQ(ConvertToString(std::vector<Text>{"1", std::nullopt, "a"}), "1,a");
  EXPECT_EQ(ConvertToString(std::vector<std::vector<int>>{{1, 2}, {3}}), "1,2,3");
}

class RequestContext : public RestFrame {
 protected:
  // Android's answer is set up before the context is made, so the id is available whenever the
  // context asks for it.
  RequestContext() {
    android.Answer("activity", "getAndroidID", "android-1");
    context = SdkContext::From("distro", "Japanese", "2.1", "");
    backend.On("*", Reply::Json("{}"));
  }

  Http::Headers SentHeaders() {
    // Sends an empty note and returns the headers as the server received them.
    runtime.Await(client.Save({}));
    return backend.Requests().back().Headers;
  }

  RecordingAndroid android;
  std::shared_ptr<SdkContext> context;
};

TEST_F(RequestContext, AServerSeesExactlyTheContextsHeaders) {
  context->SetToken("t1");
  context->PrepareHttpClient(backend.Client);
  // The comparison is exact, so one header too many fails as well. The length 8 is that of
  // {"id":0}. An empty game id is still sent.
  EXPECT_THAT(SentHeaders(), testing::UnorderedElementsAreArray(Http::Headers{{"Host", "api.example.test"},
                                                                              {"Content-Type", "application/json"},
                                                                              {"Content-Length", "8"},
                                                                              {"Accept", "application/json"},
                                                                              {"Accept-Encoding", "gzip, deflate"},
                                                                              {"Accept-Language", "ja-US, en-US"},
                                                                              {"Authorization", "Bearer t1"},
                                                                              {"x-distro-id", "distro"},
                                                                              {"x-unique-id", "android-1"},
                                                                              {"x-locale", "en-US"},
                                                                              {"x-game-version", "2.1"},
                                                                              {"x-game-lang", "Japanese"},
                                                                              {"x-game-id", ""},
                                                                              {"x-sdk-version", "1.19.20.0"}}));
  // The client is not prepared a second time: changes to the context reach it by themselves. An
  // empty token removes its header instead of sending an empty one.
  context->SetDistroId("other");
  context->SetToken("");
  const Http::Headers later = SentHeaders();
  EXPECT_EQ(later.Get("x-distro-id"), "other");
  EXPECT_FALSE(later.Contains("Authorization"));
}

TEST_F(RequestContext, TheGameLanguageLeadsAcceptLanguage) {
  context->PrepareHttpClient(backend.Client);
  // A language counts by its exact name or by its number, as "2" does. A name in other letter
  // case, a number without a language tag or an empty text leaves just the default. The game's own
  // header repeats the text as it was given.
  for (const auto& [language, accepted] : Rows<std::string, std::string>{{"FarsiIran", "fa-IR, en-US"},
                                                                         {"2", "zh-Hant-US, en-US"},
                                                                         {"English", "en-US, en-US"},
                                                                         {"japanese", "en-US"},
                                                                         {"16", "en-US"},
                                                                         {"", "en-US"}}) {
    context->SetGameLang(language);
    const Http::Headers sent = SentHeaders();
    EXPECT_EQ(sent.Get("Accept-Language"), accepted);
    EXPECT_EQ(sent.Get("x-game-lang"), language);
  }
}

TEST_F(RequestContext, RefusesValuesThatWouldBreakOutOfTheirHeader) {
  // The length is passed because the text would otherwise end at its zero character.
  EXPECT_THROW(context->SetGameId(std::string("a\0b", 3)), ArgumentError);
  context->PrepareHttpClient(backend.Client);
  context->SetToken("good");
  // The line break would start a new header line, so the value is refused before anything changes:
  // both the context and the client keep "good".
  EXPECT_THROW(context->SetToken("bad\r\nx-admin: 1"), ArgumentError);
  EXPECT_EQ(context->Token(), "good");
  EXPECT_EQ(SentHeaders().Get("Authorization"), "Bearer good");
}

TEST_F(RequestContext, AnotherThreadNeverSeesHalfAChange) {
  context->PrepareHttpClient(backend.Client);
  // The destructor asks the thread to stop and joins it, which also happens when the assertion
  // below ends the test early.
  const std::jthread switcher([&](std::stop_token stop) {
    for (int i = 0; !stop.stop_requested(); ++i) context->SetGameLang(i % 2 ? "Japanese" : "Thai");
  });
  for (int i = 0; i < 200; ++i) {
    // Takes one copy of the headers and compares within it; two separate reads could straddle a
    // change. Both headers must stem from the same language. The context starts with Japanese, so
    // a copy taken before the first switch fits too.
    const Http::Headers headers = backend.Client->DefaultHeaders();
    ASSERT_EQ(headers.Get("Accept-Language"), headers.Get("x-game-lang") == "Thai" ? "th-US, en-US" : "ja-US, en-US");
  }
}

}  // namespace
}  // namespace Tavimor::Services::Core::Rest
