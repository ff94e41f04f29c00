/*
 * Drives the messaging client, and in places the MQTT library's client beneath it, against three
 * kinds of peer: a real broker that can be killed and restarted, a port that never answers, and a
 * scripted broker whose packets the test chooses. Reports from the client and its receivers become
 * text lines in one log, and a test compares those lines, the broker's log or the packets received
 * with what it expects. The runtime's clock is moved by the test, so that delays of 1, 5 or 100
 * seconds can be checked exactly. The usual order is to connect, open receivers, let the
 * subscriptions settle, and then publish.
 */
#include "messaging/messaging_client.h"

#include <gmock/gmock.h>
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

#include "backend/broker.h"
#include "backend/listener.h"
#include "platform/mqtt/client.h"
#include "support/rows.h"
#include "support/scripted_broker.h"

namespace Tavimor::Infra::Messaging {
namespace {

using Mqtt::Qos;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Packet = Testing::ScriptedBroker::Packet;

// The name that the clients dial. Tests with a real socket map it, together with port 1883, to a
// local address; the scripted broker is given the name itself.
constexpr const char* kHost = "push.example.test";

/// Notes, as lines, what a client and its receivers report from their threads.
class Messaging : public testing::Test {
 protected:
  // The handlers belong to this one client object. A test that puts another client into `client`
  // gets no lines from it unless it attaches handlers of its own.
  Messaging() {
    client->OnConnectionSuccess.Add([this] { Note("connected"); });
    client->OnConnectionFailed.Add([this](auto reason) { Note(fmt::format("failed {}", static_cast<int>(reason))); });
    // An end without a connection is dropped here, so a failed attempt leaves its "failed" line
    // and no "ended" line beside it.
    client->OnDisConnect.Add([this](auto reason, bool was_connected) {
      if (was_connected) Note(fmt::format("ended {}", static_cast<int>(reason)));
    });
  }

  void Note(const std::string& line) { events.Add({.Text = line}); }

  // Receivers are numbered from 1 in the order in which they are opened, and the count goes on
  // over later connects. The second one opened therefore writes "2 got ...", whatever its topic
  // is.
  std::shared_ptr<MessagingReceiver> Listen(const std::string& topic) {
    auto receiver = client->OpenSubscribingConnection(topic);
    // The id is copied in place of the receiver, since a shared pointer to the receiver inside its
    // own handler could keep it alive for good.
    receiver->OnReceiveStringMessage.Add([this, id = receiver->ReceiverId()](const std::string& text, const auto&) {
      Note(fmt::format("{} got {}", id, text));
    });
    return receiver;
  }

  // Text matches as part of a line, so "three" finds "1 got three". The count runs from the start
  // of the test and not from this call.
  void WaitFor(std::string_view line, int count = 1) {
    runtime.PumpUntil([&] { return events.Count(line) >= count; });
  }

  // The awaited task ends without waiting for success: a refused or unanswered connect returns
  // here as well. Whether the connection came up has to be read from the noted lines.
  void Connect() {
    runtime.Await(client->ConnectAsUser(1234, "secret-token"));
    runtime.Settle();
  }

  // Members go in reverse order: first the client, then the runtime, and the log last, so that a
  // line noted while the others stop still has somewhere to go.
  Testing::LogCapture events;
  Testing::TestRuntime runtime;
  // The 7 comes back as the first part of the MQTT client id, as in "7_1234_" followed by digits.
  std::shared_ptr<MessagingClient> client = MessagingClient::Create(7, kHost);
};

class RealBroker : public Messaging {
 protected:
  // The one account matches what Connect sends. The address is mapped after the client was made
  // but before it first dials, which is soon enough.
  explicit RealBroker(std::string config = {}) : broker{runtime->Folders().Data, {{"1234", "secret-token"}}, config} {
    runtime->Settings().HostMap[kHost + std::string(":1883")] = broker.Address();
  }

  // The text goes out through the client under test and comes back to it. The topic is written in
  // full here: Listen("mail") hears what is said to "c/mail".
  void Say(const std::string& topic, const std::string& text, Qos qos = Qos::AtLeastOnce) {
    runtime.Await(client->Publish(topic, text, false, "text/plain", qos));
  }

  Sandbox::Broker broker;
};

// With a limit of 1000 bytes for a whole packet, a topic or payload of 1000 characters is already
// too much, since the header and the other fields come on top.
class LimitedBroker : public RealBroker {
 protected:
  LimitedBroker() : RealBroker("max_packet_size 1000") {}
};

TEST_F(LimitedBroker, PacketsTooLargeForTheBrokerAreSkippedAndThoseBehindThemGoOut) {
  Connect();
  // This subscription cannot be sent, yet its receiver has taken number 1, which is why "mail"
  // reports as 2.
  Listen(std::string(1000, 'x'));
  Listen("mail");
  runtime.Settle();
  // One oversize message at a level that waits for an acknowledgement and one at a level that does
  // not: neither may hold up "small".
  Say("c/mail", std::string(1000, 'x'), Qos::AtLeastOnce);
  Say("c/mail", std::string(1000, 'x'), Qos::AtMostOnce);
  Say("c/mail", "small");
  WaitFor("2 got small");
  // Leaves time for a late consequence to show, such as an "ended" line from a broker that cut the
  // connection.
  runtime.Advance(3s, 1s);
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "2 got small"));
  EXPECT_THAT(broker.Log(), Not(HasSubstr("oversize")));
}

TEST_F(RealBroker, EachReceiverGetsTheMessagesOfItsTopicInOrder) {
  Listen("mail/1234");  // before the connect: it waits
  Connect();
  const auto gift = Listen("gift/1234");
  // This receiver now has two handlers, the text one from Listen and this one for the raw bytes.
  Listen("item/+")->OnReceiveMessage.Add([this](const std::string& bytes, const auto& mime) {
    Note(fmt::format("{} bytes of {}", bytes.size(), mime.value_or("nothing")));
  });
  runtime.Settle();
  // In the broker's log p5 is the protocol version, c1 the clean start, k15 the keep-alive in
  // seconds and u the user name.
  EXPECT_THAT(broker.Log(), ContainsRegex("as 7_1234_[0-9]+ \\(p5, c1, k15, u'1234'\\)"));

  Say("c/gift/1234", "礼物", Qos::AtMostOnce);
  // The byte FF is not valid UTF-8, so the text handler gets the replacement character U+FFFD in
  // its place.
  Say("c/mail/1234", "a\xFF", Qos::AtLeastOnce);
  // Without a content type the three zero bytes reach the bytes handler alone, while "sword", sent
  // as text/plain, reaches the bytes handler first and the text handler after it.
  runtime.Await(client->Publish("c/item/9", std::string(3, '\0'), true, std::nullopt, Qos::AtLeastOnce));
  Say("c/item/9", "sword", Qos::ExactlyOnce);
  WaitFor("3 got");
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "2 got 礼物", "1 got a\uFFFD", "3 bytes of nothing",
                                          "5 bytes of text/plain", "3 got sword"));
  for (const char* qos : {"q0", "q1", "q2"})
    EXPECT_THAT(broker.Log(), ContainsRegex(fmt::format("Received PUBLISH [^\n]*{}", qos)));

  client->TerminateConnection(*gift);
  runtime.Settle();
  EXPECT_THAT(broker.Log(), HasSubstr("Received UNSUBSCRIBE"));
  runtime.Await(client->Disconnect());
  EXPECT_EQ(events.Lines().back(), "ended 0");
  // The broker writes its log in its own time, so the entry is waited for even though the client
  // has already finished.
  runtime.PumpUntil([&] { return broker.Log().find("Received DISCONNECT") != std::string::npos; });
  EXPECT_THAT(runtime.Log().Text(), Not(HasSubstr("secret-token")));
}

TEST_F(RealBroker, AfterARestartTheSubscriptionsAreBackAndQueuedMessagesGoOutInOrder) {
  Connect();
  Listen("mail");
  runtime.Settle();
  broker.Kill();
  // A connection that breaks without a DISCONNECT packet is reported with reason 128.
  WaitFor("ended 128");
  // These awaits return although nothing is connected, which shows that a publish is finished once
  // it is queued.
  for (const char* text : {"one", "two", "three"}) Say("c/mail", text);

  // The first new attempt comes 1 s after the loss and finds no broker. The one after that failure
  // comes 5 s later, and by then the broker is back. The subscription has to go out ahead of the
  // queue, or there would be nobody to pass "one" to.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return events.Contains("failed 136"); }), 1s);
  broker.Restart();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return events.Count("connected") == 2; }), 5s);
  WaitFor("three");
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "ended 128", "failed 136", "connected", "1 got one", "1 got two",
                                          "1 got three"));
}

TEST_F(RealBroker, AConnectRightAfterAnUnawaitedDisconnectGetsOnlyItsOwnPushes) {
  Connect();
  Listen("old");
  // The task is dropped on purpose: the stop must still run to its end before the connect below
  // starts.
  client->Disconnect();
  const Task<> connecting = client->ConnectAsUser(1234, "secret-token");
  Listen("new");
  runtime.Await(connecting);
  runtime.Settle();

  // "stale" goes first, so once "fresh" has arrived, a "1 got stale" would have been noted
  // already.
  Say("c/old", "stale");
  Say("c/new", "fresh");
  WaitFor("2 got fresh");
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "ended 0", "connected", "2 got fresh"));
}

// Opening /proc/self/fd takes a descriptor that is itself listed there. It is part of both counts
// and so does not disturb their comparison.
size_t CountEntries(const char* folder) { return std::distance(std::filesystem::directory_iterator(folder), {}); }

TEST_F(RealBroker, TwoHundredRoundsLeaveNoThreadOrSocketBehind) {
  Connect();
  runtime.Restart();  // whatever the process starts once, as a sanitizer does, is now there
  client = MessagingClient::Create(7, kHost);
  client->OnConnectionSuccess.Add([this] { Note("round"); });
  runtime.PumpUntil([] { return CountEntries("/proc/self/task") <= 2; });
  const size_t threads = CountEntries("/proc/self/task");
  const size_t descriptors = CountEntries("/proc/self/fd");

  for (int round = 0; round < 200; ++round) {
    const int connects = events.Count("round");
    runtime.Await(client->ConnectAsUser(1234, "secret-token"));
    // Waits in 50 of the 200 rounds, for one report more than there was before the round.
    if (round % 4 == 0) WaitFor("round", connects + 1);  // the others meet an attempt that has barely begun
    Listen("mail");
    // Not awaited, so the next round's connect overlaps with this stop.
    client->Disconnect();
  }
  Connect();
  Listen("mail");
  runtime.Settle();
  Say("c/mail", "last");
  // The receiver's number is left out, because the rounds before have opened receivers too.
  WaitFor("got last");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Exception), IsEmpty());

  runtime.Restart();
  // The count taken at first may hold a thread of an earlier test that was still ending.
  runtime.PumpUntil([&] { return CountEntries("/proc/self/task") <= threads; });
  EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
}

TEST_F(Messaging, AConnectionThatNeverOpensIsUnavailableAlsoWhenItIsGivenUpOn) {
  const Sandbox::UnansweringPort down;
  runtime->Settings().HostMap[kHost + std::string(":1883")] = Sandbox::LoopbackAddress(down.Port());
  const Subscription dialling = runtime.CountAsParked([&] { return down.IsBeingDialled() ? 1 : 0; });
  Connect();
  // The attempt is given up after 100 s and carries the same reason, 136, as a dial to a broker
  // that is not running.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return !events.Lines().empty(); }, 200s, 1s), 100s);
  EXPECT_THAT(events.Lines(), ElementsAre("failed 136"));
}

// Accepts a connect unless told otherwise. AnswerConnectWith sets the answer for connects to come,
// whereas Send and SendMessage put a packet on the connection there is.
class ScriptedPeer : public Messaging {
 protected:
  size_t Connects() const { return broker.Received(Packet::Connect).size(); }

  Testing::ScriptedBroker broker{runtime, kHost};
};

TEST_F(ScriptedPeer, ARefusalIsTriedAgainEveryFiveSecondsUnlessItIsNotAuthorized) {
  broker.AnswerConnectWith(broker.Connack(134));
  Connect();
  // The attempts fall at 0, 5 and 10 s, which makes three refusals; the fourth is due at 15 s,
  // just after this step.
  runtime.Advance(14s, 1s);
  EXPECT_THAT(events.Lines(), ElementsAre("failed 134", "failed 134", "failed 134"));

  broker.AnswerConnectWith(broker.Connack(135));
  // The attempt at 15 s is the fourth CONNECT and meets 135. That ends the retrying, so a further
  // minute adds none.
  runtime.Advance(60s, 1s);
  EXPECT_EQ(events.Lines().back(), "failed 135");
  EXPECT_EQ(Connects(), 4U);

  broker.AnswerConnectWith(broker.Connack(0));
  Connect();
  EXPECT_EQ(events.Lines().back(), "connected");
}

TEST_F(ScriptedPeer, OnlyAnAdministrativeDisconnectEndsTheReconnecting) {
  Connect();
  broker.SendDisconnect(141);
  WaitFor("ended 141");
  runtime.Advance(1s);
  EXPECT_EQ(Connects(), 2U);

  // The check falls due while the disconnection is being reported, which is the race that the stop must win.
  const Subscription hurry = runtime->Logged.Subscribe([this](const LogEntry& entry) {
    // Runs inside the logging call, so the second that the next check needs has passed before the
    // handling of the end goes on.
    if (entry.Text.find("AdministrativeAction") != std::string_view::npos) runtime.Clock().Advance(1s);
  });
  broker.SendDisconnect(152, "signed in elsewhere");
  WaitFor("ended 152");
  runtime.Advance(60s, 1s);
  EXPECT_EQ(Connects(), 2U);
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "ended 141", "connected", "ended 152"));
  EXPECT_TRUE(runtime.Log().Contains("reason: AdministrativeAction signed in elsewhere, wasConnected: True"));
}

TEST_F(ScriptedPeer, AConnectionCountsAsUpUntilItsEndHasBeenHandled) {
  const auto mqtt = Mqtt::MakeClient();
  // Captures the client by reference, as a shared pointer held in its own handler would make it
  // own itself.
  mqtt->Disconnected.Add([&](const auto&) { Note(mqtt->IsConnected() ? "ended while up" : "ended while down"); });
  runtime.Await(mqtt->Connect({.Host = kHost}, {}));
  broker.SendDisconnect(152);
  WaitFor("ended");
  runtime.Settle();
  EXPECT_THAT(events.Lines(), ElementsAre("ended while up"));
  EXPECT_FALSE(mqtt->IsConnected());
}

TEST_F(ScriptedPeer, AMessageReachesTheReceiversOfItsIdentifiersUntilOneThrows) {
  Connect();
  Listen("a");
  Listen("b");
  Listen("c")->OnReceiveMessage.Add([](auto, auto) { throw FormatError("from a handler"); });
  broker.WaitFor(Packet::Subscribe, 3);

  // Receivers are called in the order of the identifiers in the packet, here 2 and then 1, and the
  // unknown 9 is passed over. The topic plays no part: the next message, also to "c/a" but without
  // identifiers, reaches nobody.
  broker.SendMessage("c/a", "both", {2, 9, 1});
  broker.SendMessage("c/a", "nobody", {});
  // Receiver 3 throws, so receiver 1 misses this message, but the connection stays up and "next"
  // arrives.
  broker.SendMessage("c/a", "cut short", {3, 1});
  broker.SendMessage("c/a", "next", {1});
  WaitFor("next");
  EXPECT_THAT(events.Lines(), ElementsAre("connected", "2 got both", "1 got both", "1 got next"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Warning),
              ElementsAre("Unexpected exception when handling message", HasSubstr("from a handler")));
}

TEST_F(ScriptedPeer, GarbageAndSilenceEndAnAttemptOrAConnectionAndItComesBack) {
  const std::string garbage = "\x30\xFF\xFF\xFF\xFF\xFF\x01";
  broker.AnswerConnectWith(garbage);
  Connect();
  EXPECT_THAT(events.Lines(), ElementsAre("failed 128"));

  broker.AnswerConnectWith("");
  // 5 s pass until the next attempt, and 100 s more until that one is given up for want of an
  // answer.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return events.Count("failed 128") == 2; }, 200s, 1s), 105s);

  broker.AnswerConnectWith(broker.Connack(0));
  runtime.Advance(5s, 1s);
  broker.Send(garbage);
  WaitFor("ended 128");
  runtime.Advance(1s);
  // The first of the two is the attempt made 5 s after the timeout, the second the return 1 s
  // after the garbage had ended that connection.
  EXPECT_EQ(events.Count("connected"), 2);
}

TEST_F(ScriptedPeer, ADisconnectWinsOverAConnectThatIsStillWaiting) {
  broker.AnswerConnectWith("");
  Connect();
  // Both calls are started without waiting, so they queue up behind the first attempt, which still
  // lacks its CONNACK.
  const Task<> overtaken = client->ConnectAsUser(5678, "other-token");
  const Task<> disconnecting = client->Disconnect();
  broker.Send(broker.Connack(0));
  runtime.Await(disconnecting);

  EXPECT_THROW(runtime.Await(overtaken), CancelledError);
  runtime.Advance(10s, 1s);
  // The single CONNECT is that of the first attempt: the overtaken one was never sent, and nothing
  // is retried after the stop.
  EXPECT_EQ(Connects(), 1U);
}

TEST_F(ScriptedPeer, AConnectDoesNotInheritTheReceiversOfTheOneThatItOvertakes) {
  broker.AnswerConnectWith("");
  Connect();
  const Task<> overtaken = client->ConnectAsUser(5678, "other-token");
  // Opened after the connect for 5678, so this receiver, number 1, belongs to that connect and
  // goes when it is overtaken.
  Listen("mail/5678");
  const Task<> connecting = client->ConnectAsUser(1234, "secret-token");
  Listen("mail/1234");
  broker.WaitFor(Packet::Connect, 1);
  // The answer for later connects is set before the waiting attempt gets its own; otherwise the
  // connect that follows could still meet the old one.
  broker.AnswerConnectWith(broker.Connack(0));
  broker.Send(broker.Connack(0));
  runtime.Await(connecting);
  EXPECT_THROW(runtime.Await(overtaken), CancelledError);

  broker.WaitFor(Packet::Subscribe, 1);
  // Carries both identifiers, so that receiver 1 would be called if it were still registered.
  broker.SendMessage("c/mail", "news", {1, 2});
  WaitFor("2 got news");
  EXPECT_FALSE(events.Contains("1 got"));
  EXPECT_EQ(broker.Received(Packet::Subscribe).size(), 1U);
}

TEST_F(ScriptedPeer, OnlyACleanStopSaysGoodbye) {
  std::shared_ptr<Mqtt::Client> mqtt;
  const auto connect_client = [&] {
    client = MessagingClient::Create(7, kHost);
    Connect();
  };
  const auto connect_library_client = [&] {
    mqtt = Mqtt::MakeClient();
    runtime.Await(mqtt->Connect({.Host = kHost}, {}));
  };
  // The broker counts over the whole test, so both expectations are running totals and not counts
  // for one row.
  size_t ends = 0;
  size_t goodbyes = 0;
  for (auto [how, connect, end, says_goodbye] :
       Testing::Rows<const char*, std::function<void()>, std::function<void()>, bool>{
           {"disconnect", connect_client, [&] { runtime.Await(client->Disconnect()); }, true},
           {"dispose", connect_client, [&] { client->Dispose(); }, false},
           {"last reference", connect_client, [&] { client = nullptr; }, false},
           {"last reference to the library's client", connect_library_client, [&] { mqtt = nullptr; }, false}}) {
    connect();
    end();
    // The packets are counted after the connection is over, since a goodbye could otherwise still
    // be on its way.
    broker.WaitForEnds(++ends);
    goodbyes += says_goodbye ? 1 : 0;
    EXPECT_EQ(broker.Received(Packet::Disconnect).size(), goodbyes) << how;
  }
}

// Spins on the real clock, because a sleep would overshoot the few microseconds that matter here.
void SpinFor(std::chrono::nanoseconds duration) {
  for (const auto until = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < until;) {
  }
}

/// The library takes a connection for open as it reads the CONNACK, a moment before it says so; a stop in that moment
/// is no clean one either, and what the library read is freed all the same. Each stop comes a microsecond later after
/// the CONNACK than the one before.
TEST_F(ScriptedPeer, AStopAsTheConnackArrivesSaysNoGoodbyeAndLeavesNothingBehind) {
  std::shared_ptr<Mqtt::Client> mqtt;
  // Keeps the tasks of the closed clients, so that the test can see below that they end.
  std::vector<Task<Mqtt::ConnectResult>> attempts;
  const auto start_client = [&] {
    client = MessagingClient::Create(7, kHost);
    runtime.Await(client->ConnectAsUser(1234, "secret-token"));
  };
  const auto start_library_client = [&] {
    mqtt = Mqtt::MakeClient();
    attempts.push_back(mqtt->Connect({.Host = kHost}, {}));
  };
  broker.AnswerConnectWith("");
  constexpr int kStops = 20;
  size_t connects = 0;
  for (auto [how, start, stop] : Testing::Rows<const char*, std::function<void()>, std::function<void()>>{
           {"dispose", start_client, [&] { client->Dispose(); }},
           {"last reference", start_client, [&] { client = nullptr; }},
           // While it connects, the library's client is held by its connect.
           {"close of the library's client", start_library_client, [&] { mqtt->Close(); }}}) {
    const size_t goodbyes = broker.Received(Packet::Disconnect).size();
    for (int stop_at = 0; stop_at < kStops; ++stop_at) {
      start();
      broker.WaitFor(Packet::Connect, ++connects);
      // Sent by hand, which gives the stop a known moment to be timed from: 0 to 19 microseconds
      // later.
      broker.Send(broker.Connack(0));
      SpinFor(std::chrono::microseconds(stop_at));
      stop();
      broker.WaitForEnds(connects);
    }
    EXPECT_EQ(broker.Received(Packet::Disconnect).size() - goodbyes, 0U) << how << ", of " << kStops << " stops";
  }
  // Asks only whether the attempt has ended, since either a result or an error may come out of the
  // race.
  for (Task<Mqtt::ConnectResult>& attempt : attempts) {
    runtime.PumpUntil([&] { return attempt.IsDone(); });
  }

  // The end of the process, where the CONNACK comes as the library's client is stopped: the steps are larger, since
  // more of the process ends in between.
  const size_t goodbyes = broker.Received(Packet::Disconnect).size();
  for (int stop_at = 0; stop_at < kStops; ++stop_at) {
    // Stops the process of the turn before, and that is when the handler registered in that turn
    // runs. The restart after the loop does the same for the last turn.
    runtime.Restart();
    // `stop_at` is copied, as the handler runs when the loop has moved on. The delays go from 0 to
    // 95 microseconds.
    runtime->Stopping.Add([this, stop_at] {
      broker.Send(broker.Connack(0));
      SpinFor(std::chrono::microseconds(5 * stop_at));
    });
    start_client();
    broker.WaitFor(Packet::Connect, ++connects);
  }
  runtime.Restart();
  broker.WaitForEnds(connects);
  EXPECT_EQ(broker.Received(Packet::Disconnect).size() - goodbyes, 0U) << "at the end of the process";
  // What the test itself still holds is let go first, so that it cannot hide a leak from the
  // check.
  client = nullptr;
  mqtt = nullptr;
  runtime.Shutdown();
#if __has_feature(address_sanitizer)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a leak, reported above";
#endif
}

TEST_F(ScriptedPeer, MisuseIsRefused) {
  const auto publish = [&](const std::string& topic) {
    runtime.Await(client->Publish(topic, "", true, {}, Qos::AtMostOnce));
  };
  EXPECT_THAT([&] { publish("s/a"); }, testing::ThrowsMessage<Error>("call StartAsync before publishing messages"));
  Connect();
  for (const char* topic : {"", "s/+", "s/#"}) EXPECT_THROW(publish(topic), ArgumentError) << topic;
  // A wildcard has to fill a whole level and # has to come last; "item/+" is accepted in an
  // earlier test. For publishing, wildcards and an empty topic are refused altogether.
  for (const char* topic : {"a+", "#/a", "a#"}) EXPECT_THROW(Listen(topic), ArgumentError) << topic;

  // The client that made this receiver is a temporary and is gone by the next line, yet the
  // receiver can still be asked for its topic.
  const auto foreign = MessagingClient::Create(7, kHost)->OpenPublishingConnection("a");
  EXPECT_EQ(foreign->PublishTopic(), "s/a");
  EXPECT_THAT([&] { client->TerminateConnection(*foreign); },
              testing::ThrowsMessage<Error>("Receiver not created by this client"));

  client->Dispose();
  EXPECT_THROW(runtime.Await(client->ConnectAsUser(1234, "secret-token")), InvalidOperationError);
  // Ten seconds would show a reconnect. The disposal itself leaves no "ended" line either.
  runtime.Advance(10s, 1s);
  EXPECT_THAT(events.Lines(), ElementsAre("connected"));
}

}  // namespace
}  // namespace Tavimor::Infra::Messaging
