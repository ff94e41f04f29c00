/*
 * Keeps an MQTT client connected and passes it the subscriptions and messages that callers hand
 * in. StartAsync launches a maintain loop that connects, reconnects and sends subscription
 * changes; after each new connection it starts a publishing loop, which empties the queue from the
 * head. SubscribeAsync, UnsubscribeAsync and EnqueueAsync do not wait for the broker: they store
 * the request under the mutex and wake the loop concerned. What belongs to one start lives in Run,
 * while the queue, the pending subscriptions and the flags are shared. Events and log reports are
 * raised with the mutex released.
 */
#include "messaging/broker_connection.h"

#include <algorithm>

#include "base/async/waits.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Infra::Messaging::MQTTClient {
namespace {

constexpr Duration kPublishRetryPause = 1s;

/// Wakes whoever waits on `signal`, by way of the pool, and leaves a new signal in its place.
void Wake(CompletionSource<>& signal) {
  // Callers hold the mutex, so a waiter must not be resumed on their stack, where it would try to
  // take it again.
  Runtime::Current().PostToPool([woken = std::exchange(signal, {})] { woken.TrySetResult(); });
}

/// Waits until `signal` is given or `token` fires. The token fires the signal, so that a wait which comes to nothing
/// leaves nothing behind on it; callers look again at what they were waiting for.
Task<> WaitFor(CompletionSource<> signal, CancellationToken token) {
  const Subscription cancellation = token.OnCancelled([signal] { signal.TrySetResult(); });
  co_await signal.GetTask();
  // The token may fire under the mutex, as in StopAsync, so the waiter moves to the pool before it
  // goes on and locks.
  co_await OnPool();
}

}  // namespace

/// What belongs to one start, and to its maintain loop alone.
struct BrokerConnection::Run {
  ManagedOptions Options;
  CancellationToken Token;
  /// What the broker has been sent, and is sent again after each reconnect.
  Subscriptions Sent;
  // Ends the publishing loop alone. It is cancelled when the connection is found lost, and made
  // anew for the next one.
  CancellationSource Publishing;
  Task<> Publisher = CompletedTask();
};

BrokerConnection::BrokerConnection(std::shared_ptr<Mqtt::Client> mqttClient, Logger logger)
    : client_(mqttClient ? std::move(mqttClient) : throw ArgumentError("mqttClient")),
      logger_(logger ? std::move(logger) : throw ArgumentError("logger")) {}

bool BrokerConnection::IsStarted() const {
  const std::lock_guard lock(mutex_);
  return stop_.has_value();
}

std::optional<ManagedOptions> BrokerConnection::Options() const {
  const std::lock_guard lock(mutex_);
  return options_;
}

Task<> BrokerConnection::StartAsync(ManagedOptions options) {
  {
    const auto lock = LockUnlessDisposed();
    if (!options.ClientOptions) throw ArgumentError("The client options are not set.");
    // Not done until the old loop has ended, so a start during a stop that is still under way
    // throws as well.
    if (!maintaining_.IsDone()) throw InvalidOperationError("The managed client is already started.");
    options_ = options;
    maintaining_ = MaintainConnectionAsync(std::make_shared<Run>(std::move(options), stop_.emplace().Token()));
  }
  Report(LogLevel::Info, "Started");
  co_return;
}

Task<> BrokerConnection::StopAsync(bool cleanDisconnect) {
  auto lock = LockUnlessDisposed();
  // Set before the cancel, since the loop reads it once its token has fired.
  clean_disconnect_ = cleanDisconnect;
  // Under the lock, so that the stopped loop cannot take what is subscribed or queued for the next start.
  if (const auto stop = std::exchange(stop_, std::nullopt)) stop->Cancel();
  queue_.clear();
  subscriptions_.Clear();
  unsubscriptions_.clear();
  // Taken under the lock, because a later start puts its own loop in maintaining_. The wait itself
  // must come after the unlock: the loop takes the mutex on its way out.
  const Task<> ended = WhenDone(maintaining_);
  lock.unlock();
  co_await ended;
}

// Does not wait for the loop, which ends by itself once it sees the token. Later calls do nothing,
// and methods that use LockUnlessDisposed then throw.
void BrokerConnection::Dispose() {
  const std::lock_guard lock(mutex_);
  if (std::exchange(disposed_, true)) return;
  if (const auto stop = std::exchange(stop_, std::nullopt)) stop->Cancel();
  client_->Close();
}

Task<> BrokerConnection::MaintainConnectionAsync(std::shared_ptr<Run> run) {
  // StartAsync calls this with the mutex held; the hop lets it return and unlock, so that the loop
  // does not run inside that lock.
  co_await OnPool();
  while (!run->Token.IsCancelled()) co_await TryMaintainConnectionAsync(run);

  std::unique_lock lock(mutex_);
  const bool disposed = disposed_;
  const bool clean_disconnect = clean_disconnect_;
  lock.unlock();
  if (disposed) co_return;
  if (clean_disconnect) co_await DisconnectAtEnd(run->Options.ClientOptions->Timeout);
  Report(LogLevel::Info, "Stopped");
}

Task<> BrokerConnection::TryMaintainConnectionAsync(std::shared_ptr<Run> run) {
  try {
    switch (co_await ReconnectIfRequiredAsync(run)) {
      case Outcome::NotConnected:
        run->Publishing.Cancel();
        co_await DelayOnPool(run->Options.AutoReconnectDelay, run->Token);
        break;
      case Outcome::Reconnected:
        // The broker kept no session, so it has to be told the subscriptions again, and before
        // publishing starts.
        co_await PublishReconnectSubscriptionsAsync(run);
        StartPublishing(*run);
        break;
      case Outcome::Recovered:
        StartPublishing(*run);
        break;
      case Outcome::StillConnected:
        // Also the pause between checks: it returns when the check interval is over or the run is
        // stopped.
        co_await PublishSubscriptionsAsync(run);
        break;
    }
  } catch (const CancelledError&) {
  } catch (const Mqtt::CommunicationError&) {
    Report(LogLevel::Warning, "Communication error while maintaining connection.", std::current_exception());
  } catch (const std::exception&) {
    Report(LogLevel::Error, "Error exception while maintaining connection.", std::current_exception());
  }
}

Task<BrokerConnection::Outcome> BrokerConnection::ReconnectIfRequiredAsync(std::shared_ptr<Run> run) {
  if (client_->IsConnected()) co_return Outcome::StillConnected;
  // Only now is it certain that a handler of the disconnection has had its chance to stop this loop.
  run->Token.ThrowIfCancelled();
  run->Publishing.Cancel();

  const CancellationSource limit;
  // Not linked to the run's token, so a stop lets the attempt finish or time out.
  limit.CancelAfter(run->Options.ClientOptions->Timeout);
  try {
    const Mqtt::ConnectResult result = co_await client_->Connect(*run->Options.ClientOptions, limit.Token());
    co_return result.SessionPresent ? Outcome::Recovered : Outcome::Reconnected;
  } catch (const std::exception&) {
    // Guarded, or a handler's error would skip the pause before the next attempt.
    RunGuarded([&, error = std::current_exception()] { ConnectingFailedAsync.Raise(error); });
    co_return Outcome::NotConnected;
  }
}

Task<> BrokerConnection::DisconnectAtEnd(Duration timeout) {
  const CancellationSource limit;
  limit.CancelAfter(timeout);
  try {
    co_await client_->Disconnect(limit.Token());
  } catch (const CancelledError&) {
    Report(LogLevel::Warning, "Timeout while sending DISCONNECT packet.");
  } catch (const std::exception&) {
    Report(LogLevel::Error, "Error while disconnecting.", std::current_exception());
  }
}

Task<> BrokerConnection::SubscribeAsync(Mqtt::SubscribeOptions options) {
  const auto lock = LockUnlessDisposed();
  if (options.TopicFilters.size() != 1) throw ArgumentError("subscribe to a single topic");
  const std::string topic = options.TopicFilters.front().Topic;
  Mqtt::ValidateTopicFilter(topic);
  subscriptions_.Set(topic, std::move(options));
  // The last request for a topic wins: unsubscribing and then subscribing leaves just the
  // subscription, and UnsubscribeAsync does the reverse. No topic is in both lists.
  std::erase(unsubscriptions_, topic);
  Wake(subscriptions_changed_);
  return CompletedTask();
}

Task<> BrokerConnection::UnsubscribeAsync(const std::vector<std::string>& topics) {
  const auto lock = LockUnlessDisposed();
  for (const std::string& topic : topics) {
    subscriptions_.Remove(topic);
    if (std::ranges::count(unsubscriptions_, topic) == 0) unsubscriptions_.push_back(topic);
  }
  Wake(subscriptions_changed_);
  return CompletedTask();
}

Task<> BrokerConnection::PublishSubscriptionsAsync(std::shared_ptr<Run> run) {
  const CancellationSource interval(run->Token);
  interval.CancelAfter(run->Options.ConnectionCheckInterval);
  while (true) {
    std::unique_lock lock(mutex_);
    // Tested under the lock that StopAsync cancels under, so nothing stored after a stop is taken
    // here.
    if (interval.IsCancelled()) co_return;
    Subscriptions added = std::exchange(subscriptions_, {});
    std::vector<std::string> removed = std::exchange(unsubscriptions_, {});
    // Set in the same lock that emptied the lists, so a change made from now on fires this signal
    // even before the wait begins. The old one may have been spent by an interval that ran out.
    const CompletionSource<> changed = subscriptions_changed_ = {};
    lock.unlock();

    if (added.empty() && removed.empty()) {
      co_await WaitFor(changed, interval.Token());
      continue;
    }
    Report(LogLevel::Info,
           fmt::format("Publishing {0} added and {1} removed subscriptions", added.size(), removed.size()));
    for (const std::string& topic : removed) run->Sent.Remove(topic);
    for (const auto& [topic, options] : added) run->Sent.Set(topic, options);
    // Apart, so that a subscription which fails does not cost the removals, which nothing would send again.
    co_await SendSubscribeUnsubscribe(std::move(added), {});
    co_await SendSubscribeUnsubscribe({}, std::move(removed));
  }
}

Task<> BrokerConnection::PublishReconnectSubscriptionsAsync(std::shared_ptr<Run> run) {
  Report(LogLevel::Info, "Publishing subscriptions at reconnect");
  co_await SendSubscribeUnsubscribe(run->Sent, {});
}

// Reports failures and does not pass them on. An error other than an oversized packet ends the
// batch, so the topics behind it are not sent.
Task<> BrokerConnection::SendSubscribeUnsubscribe(Subscriptions addedSubscriptions,
                                                  std::vector<std::string> removedSubscriptions) {
  try {
    // A SUBSCRIBE has one identifier, so each subscription needs a packet of its own.
    for (auto& [topic, options] : addedSubscriptions) {
      try {
        co_await client_->Subscribe(std::move(options));
      } catch (const Mqtt::PacketTooLargeError&) {
        // It stays refused, and must not cost the subscriptions behind it.
        Report(LogLevel::Warning, "Synchronizing subscriptions failed.", std::current_exception());
      }
    }
    if (!removedSubscriptions.empty()) co_await client_->Unsubscribe(std::move(removedSubscriptions));
  } catch (const std::exception&) {
    Report(LogLevel::Warning, "Synchronizing subscriptions failed.", std::current_exception());
  }
}

Task<> BrokerConnection::EnqueueAsync(Mqtt::Message applicationMessage) {
  return EnqueueAsync(QueuedMessage{Guid::NewGuid(), std::move(applicationMessage)});
}

Task<> BrokerConnection::EnqueueAsync(QueuedMessage applicationMessage) {
  auto lock = LockUnlessDisposed();
  // Options outlast a stop, so a message can be queued between a stop and the next start.
  if (!options_) throw InvalidOperationError("call StartAsync before publishing messages");
  Mqtt::ValidateTopicName(applicationMessage.ApplicationMessage.Topic);
  queue_.push_back(std::move(applicationMessage));
  Wake(message_queued_);
  // The queue may be one over the limit for a moment, under the lock. With a limit of 2 and a, b
  // queued, adding c drops c or a, by strategy; with a limit of 0 either strategy drops the new
  // message.
  if (queue_.size() <= options_->MaxPendingMessages) co_return;

  const bool drops_new = options_->PendingMessagesOverflowStrategy == ManagedOptions::Overflow::DropNewMessage;
  const QueuedMessage skipped = std::move(drops_new ? queue_.back() : queue_.front());
  drops_new ? queue_.pop_back() : queue_.pop_front();
  lock.unlock();
  Report(LogLevel::Info, drops_new ? "Skipping publish of new application message because internal queue is full."
                                   : "Removed oldest application message from internal queue because it is full.");
  ApplicationMessageSkippedAsync.Raise(skipped);
}

void BrokerConnection::StartPublishing(Run& run) {
  run.Publishing = CancellationSource(run.Token);
  // After the loop before it, whose last attempt may still be deciding whether its message leaves the queue.
  run.Publisher = [](std::shared_ptr<BrokerConnection> self, Task<> previous, CancellationToken token) -> Task<> {
    // The lambda captures nothing: its arguments live in the coroutine's frame, while captures
    // would die with the lambda at the end of the statement. Holding self keeps the connection
    // alive meanwhile.
    co_await std::move(previous);
    co_await self->PublishQueuedMessagesAsync(std::move(token));
  }(shared_from_this(), run.Publisher, run.Publishing.Token());
}

Task<> BrokerConnection::PublishQueuedMessagesAsync(CancellationToken token) {
  try {
    while (client_->IsConnected()) {
      std::unique_lock lock(mutex_);
      if (token.IsCancelled()) break;
      // A copy; the original stays in the queue until the attempt is settled, so a retry finds the
      // message in its old place.
      const std::optional<QueuedMessage> head = queue_.empty() ? std::nullopt : std::optional(queue_.front());
      const CompletionSource<> queued = message_queued_ = {};
      lock.unlock();

      if (!head) {
        co_await WaitFor(queued, token);
      } else if (!co_await TryPublishQueuedMessageAsync(*head)) {
        co_await DelayOnPool(kPublishRetryPause, token);
      }
    }
  } catch (const CancelledError&) {
  } catch (const std::exception&) {
    Report(LogLevel::Error, "Error while publishing queued application messages.", std::current_exception());
  }
  Report(LogLevel::Info, "Stopped publishing messages.");
}

/// Returns whether the message has left the queue.
Task<bool> BrokerConnection::TryPublishQueuedMessageAsync(QueuedMessage message) {
  std::exception_ptr error;
  bool leaves_queue = true;
  bool refused = false;
  try {
    co_await client_->Publish(message.ApplicationMessage);
  } catch (const Mqtt::PacketTooLargeError&) {
    // It would never go through, and nothing behind it would either.
    error = std::current_exception();
    refused = true;
    Report(LogLevel::Warning,
           fmt::format("Skipping application message ({0}), which the broker does not accept.", message.Id.ToString()),
           error);
  } catch (const Mqtt::CommunicationError&) {
    error = std::current_exception();
    // At-most-once delivery allows a loss, so such a message is dropped; one with a higher quality
    // of service stays queued and is tried again.
    leaves_queue = message.ApplicationMessage.Qos == Mqtt::Qos::AtMostOnce;
    Report(LogLevel::Warning, fmt::format("Publishing application message ({0}) failed.", message.Id.ToString()),
           error);
  } catch (const std::exception&) {
    error = std::current_exception();
    leaves_queue = false;
    Report(LogLevel::Error, fmt::format("Error while publishing application message ({0}).", message.Id.ToString()),
           error);
  }
  if (leaves_queue) {
    const std::lock_guard lock(mutex_);
    // Looked up by its id and not taken from the front, because during the publish an overflow may
    // have dropped it or a stop cleared the queue.
    const auto queued = std::ranges::find(queue_, message.Id, &QueuedMessage::Id);
    if (queued != queue_.end()) queue_.erase(queued);
  }
  if (refused) ApplicationMessageSkippedAsync.Raise(message);
  // Raised for each attempt, so a message that is retried is reported again each time, with its
  // error.
  ApplicationMessageProcessedAsync.Raise(message, error);
  co_return leaves_queue;
}

// Hands back the lock still held, so that the test and the caller's work are one step against
// Dispose.
std::unique_lock<std::mutex> BrokerConnection::LockUnlessDisposed() const {
  std::unique_lock lock(mutex_);
  if (disposed_) throw InvalidOperationError("Cannot access a disposed object: BrokerConnection");
  return lock;
}

void BrokerConnection::Report(LogLevel level, std::string_view text, const std::exception_ptr& error) const {
  logger_(level, error ? fmt::format("{} {}", text, Describe(error)) : std::string(text));
}

}  // namespace Tavimor::Infra::Messaging::MQTTClient
