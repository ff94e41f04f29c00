#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "base/duration.h"
#include "base/guid.h"
#include "base/ordered_map.h"
#include "platform/mqtt/client.h"
#include "platform/runtime/log.h"

namespace Tavimor::Infra::Messaging::MQTTClient {

struct ManagedOptions {
  enum class Overflow { DropNewMessage, DropOldestQueuedMessage };

  std::optional<Mqtt::ConnectOptions> ClientOptions;
  /// The pause after an attempt that failed. After a loss the first attempt comes with the next check.
  Duration AutoReconnectDelay = 5s;
  Duration ConnectionCheckInterval = 1s;
  size_t MaxPendingMessages = INT32_MAX;
  Overflow PendingMessagesOverflowStrategy = Overflow::DropNewMessage;
};

struct QueuedMessage {
  Guid Id;
  Mqtt::Message ApplicationMessage;
};

/// Keeps one MQTT connection up: it reconnects after every loss, brings the broker in line with the subscriptions that
/// were asked for, and publishes queued messages in order. Held by `shared_ptr` and usable from any thread. Its loops
/// run on the pool, hold no thread while they wait, and keep it alive until it is stopped or disposed.
///
/// Events are raised from inside the loops. A handler may stop the connection, but must not block on that.
class BrokerConnection : public std::enable_shared_from_this<BrokerConnection> {
 public:
  using Logger = std::function<void(LogLevel level, std::string_view text)>;

  BrokerConnection(std::shared_ptr<Mqtt::Client> mqttClient, Logger logger);

  Mqtt::Client& InternalClient() const { return *client_; }
  bool IsStarted() const;
  /// Those of the last start.
  std::optional<ManagedOptions> Options() const;

  /// Ends once the loop runs, not once it is connected. Fails while an earlier loop has not ended.
  Task<> StartAsync(ManagedOptions options);

  /// At once: stops the loops, empties the queue and forgets every subscription. The task ends when the loop has, which
  /// can take until a running attempt to connect is over.
  Task<> StopAsync(bool cleanDisconnect = true);

  /// Stores a subscription to one topic filter, in place of any other to that topic. Both throw from the call.
  Task<> SubscribeAsync(Mqtt::SubscribeOptions options);
  Task<> UnsubscribeAsync(const std::vector<std::string>& topics);

  Task<> EnqueueAsync(Mqtt::Message applicationMessage);
  Task<> EnqueueAsync(QueuedMessage applicationMessage);

  /// Stops the loops and drops the connection, without waiting for either. No operation is possible afterwards.
  void Dispose();

 private:
  const std::shared_ptr<Mqtt::Client> client_;

 public:
  Event<>& ConnectedAsync = client_->Connected;
  Event<Mqtt::Disconnection>& DisconnectedAsync = client_->Disconnected;
  Event<Mqtt::Message>& ApplicationMessageReceivedAsync = client_->MessageReceived;
  Event<std::exception_ptr> ConnectingFailedAsync;
  /// After each attempt to publish, with its error or null.
  Event<QueuedMessage, std::exception_ptr> ApplicationMessageProcessedAsync;
  /// The full queue dropped this message, or the broker would not accept its size.
  Event<QueuedMessage> ApplicationMessageSkippedAsync;

 private:
  using Subscriptions = OrderedMap<std::string, Mqtt::SubscribeOptions>;
  enum class Outcome { StillConnected, Reconnected, Recovered, NotConnected };
  struct Run;

  Task<> MaintainConnectionAsync(std::shared_ptr<Run> run);
  Task<> TryMaintainConnectionAsync(std::shared_ptr<Run> run);
  Task<Outcome> ReconnectIfRequiredAsync(std::shared_ptr<Run> run);
  Task<> DisconnectAtEnd(Duration timeout);

  Task<> PublishSubscriptionsAsync(std::shared_ptr<Run> run);
  Task<> PublishReconnectSubscriptionsAsync(std::shared_ptr<Run> run);
  Task<> SendSubscribeUnsubscribe(Subscriptions addedSubscriptions, std::vector<std::string> removedSubscriptions);

  void StartPublishing(Run& run);
  Task<> PublishQueuedMessagesAsync(CancellationToken token);
  Task<bool> TryPublishQueuedMessageAsync(QueuedMessage message);

  std::unique_lock<std::mutex> LockUnlessDisposed() const;
  void Report(LogLevel level, std::string_view text, const std::exception_ptr& error = nullptr) const;

  const Logger logger_;

  mutable std::mutex mutex_;
  bool disposed_ = false;
  bool clean_disconnect_ = true;
  std::optional<ManagedOptions> options_;
  std::optional<CancellationSource> stop_;  // present while started
  Task<> maintaining_ = CompletedTask();
  Subscriptions subscriptions_;  // asked for and not yet sent
  std::vector<std::string> unsubscriptions_;
  CompletionSource<> subscriptions_changed_;
  std::deque<QueuedMessage> queue_;
  CompletionSource<> message_queued_;
};

}  // namespace Tavimor::Infra::Messaging::MQTTClient
