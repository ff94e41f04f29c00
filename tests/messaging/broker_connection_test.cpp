#include "messaging/broker_connection.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/test_runtime.h"

namespace Tavimor::Infra::Messaging::MQTTClient {
namespace {

using Mqtt::Qos;
using testing::ElementsAre;

/// A client whose requests can fail while it stays connected, which no peer can bring about.
struct FlakyClient final : Mqtt::Client {
  bool IsConnected() const override {
    Checked.Raise();
    return connected;
  }
  Task<Mqtt::ConnectResult> Connect(Mqtt::ConnectOptions, CancellationToken) override {
    ++connects;
    connected = true;
    co_return Mqtt::ConnectResult{};
  }
  Task<> Disconnect(CancellationToken) override {
    connected = false;
    co_return;
  }
  Task<> Subscribe(Mqtt::SubscribeOptions options) override {
    Note(fmt::format("subscribe {} as {}", options.TopicFilters.at(0).Topic, options.SubscriptionIdentifier));
    if (failing) throw Mqtt::CommunicationError("no answer");
    co_return;
  }
  Task<> Unsubscribe(std::vector<std::string> topics) override { return Note("unsubscribe " + Join(topics, " ")); }
  Task<> Publish(Mqtt::Message message) override {
    Note(message.Payload);
    if (message.Payload.size() > limit) throw Mqtt::PacketTooLargeError(message.Payload.size(), limit);
    if (failing) throw Mqtt::CommunicationError("no answer");
    co_return;
  }
  void Close() override {}

  Task<> Note(const std::string& line) {
    sent.Add({.Text = line});
    return CompletedTask();
  }

  Event<> Checked;
  std::atomic<int> connects = 0;
  std::atomic<bool> connected = false;
  std::atomic<bool> failing = false;
  std::atomic<uint32_t> limit = UINT32_MAX;
  Testing::LogCapture sent;
};

class ManagedConnection : public testing::Test {
 protected:
  void Start(ManagedOptions options = {}) {
    options.ClientOptions.emplace();
    runtime.Await(connection->StartAsync(options));
    runtime.Settle();
  }
  void Enqueue(const char* payload, Qos qos = Qos::AtLeastOnce) {
    runtime.Await(connection->EnqueueAsync(Mqtt::Message{.Topic = "s/a", .Payload = payload, .Qos = qos}));
  }
  void Subscribe(const char* topic, uint32_t id) { connection->SubscribeAsync({{{topic}}, id}); }

  // Before the runtime, for the connection's loops report until the runtime has ended them.
  Testing::LogCapture logged;
  Testing::TestRuntime runtime;
  std::shared_ptr<FlakyClient> client = std::make_shared<FlakyClient>();
  std::shared_ptr<BrokerConnection> connection = std::make_shared<BrokerConnection>(
      client, [this](LogLevel level, std::string_view text) { logged.Add({level, text}); });
};

TEST_F(ManagedConnection, AFailingMessageIsTriedOnceASecondUnlessItIsAtMostOnce) {
  Start();
  client->failing = true;
  Enqueue("once", Qos::AtMostOnce);
  Enqueue("again");
  Enqueue("behind");
  runtime.Advance(2500ms);
  EXPECT_THAT(client->sent.Lines(), ElementsAre("once", "again", "again", "again"));

  client->failing = false;
  client->sent.Clear();
  runtime.Advance(500ms);
  EXPECT_THAT(client->sent.Lines(), ElementsAre("again", "behind"));
}

TEST_F(ManagedConnection, TheLastRequestForATopicCountsAndAStopForgetsThemAll) {
  EXPECT_THROW(connection->SubscribeAsync({.TopicFilters = {{"a"}, {"b"}}}), ArgumentError);
  Subscribe("a", 1);
  connection->UnsubscribeAsync({"a", "b", "c"});
  Subscribe("b", 2);
  Subscribe("b", 3);
  Start();
  EXPECT_THROW(Start(), InvalidOperationError);
  client->connected = false;
  runtime.Advance(1s);
  EXPECT_THAT(client->sent.Lines(), ElementsAre("subscribe b as 3", "unsubscribe a c", "subscribe b as 3"));

  runtime.Await(connection->StopAsync());
  client->sent.Clear();
  Enqueue("waits for the next start");
  Start();
  EXPECT_THAT(client->sent.Lines(), ElementsAre("waits for the next start"));
}

TEST_F(ManagedConnection, AFailedSubscriptionDoesNotSwallowTheUnsubscriptions) {
  client->failing = true;
  Subscribe("a", 1);
  connection->UnsubscribeAsync({"b"});
  Start();
  EXPECT_THAT(client->sent.Lines(), ElementsAre("subscribe a as 1", "unsubscribe b"));
}

TEST_F(ManagedConnection, AStopThatComesDuringTheCheckPreventsTheReconnect) {
  Start();
  client->Checked.Add([this] {
    connection->StopAsync(false);
    client->connected = false;
  });
  runtime.Advance(10s, 1s);
  EXPECT_EQ(client->connects, 1);
}

TEST_F(ManagedConnection, AFullQueueDropsTheMessageThatItsStrategyNames) {
  std::vector<std::string> skipped;
  connection->ApplicationMessageSkippedAsync.Add(
      [&](const QueuedMessage& message) { skipped.push_back(message.ApplicationMessage.Payload); });
  client->failing = true;
  for (const auto strategy :
       {ManagedOptions::Overflow::DropNewMessage, ManagedOptions::Overflow::DropOldestQueuedMessage}) {
    Start({.MaxPendingMessages = 2, .PendingMessagesOverflowStrategy = strategy});
    for (const char* payload : {"oldest", "middle", "newest"}) Enqueue(payload);
    runtime.Await(connection->StopAsync());
  }
  EXPECT_THAT(skipped, ElementsAre("newest", "oldest"));
}

TEST_F(ManagedConnection, AMessageTooLargeForTheBrokerIsSkippedAndThoseBehindItGoOut) {
  std::vector<std::string> skipped;
  connection->ApplicationMessageSkippedAsync.Add(
      [&](const QueuedMessage& message) { skipped.push_back(message.ApplicationMessage.Payload); });
  client->limit = 6;
  Start();
  Enqueue("too large");
  Enqueue("fits");
  Enqueue("too large, at most once", Qos::AtMostOnce);
  Enqueue("last");
  runtime.Advance(3s);
  EXPECT_THAT(client->sent.Lines(), ElementsAre("too large", "fits", "too large, at most once", "last"));
  EXPECT_THAT(skipped, ElementsAre("too large", "too large, at most once"));
  EXPECT_THAT(logged.Lines(LogLevel::Warning),
              ElementsAre(testing::HasSubstr("9 bytes"), testing::HasSubstr("23 bytes")));
}

}  // namespace
}  // namespace Tavimor::Infra::Messaging::MQTTClient
