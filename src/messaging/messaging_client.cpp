/*
 * Joins a user's topics to one managed broker connection. Receivers sit in a map by ID, the same
 * number goes out as the MQTT subscription identifier, and an incoming message is handed out by
 * the identifiers it carries. Connects and disconnects are counted under the mutex, so the latest
 * wins while an older one waits for the connection to end. The client's own events and those of
 * its receivers are raised without that mutex.
 */
#include "messaging/messaging_client.h"

#include "base/async/waits.h"
#include "base/enum.h"
#include "messaging/broker_connection.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random_source.h"

namespace Tavimor::Infra::Messaging {
namespace {

/// A handler that calls the method while the client lives.
template <typename Method>
auto WhileAlive(const std::shared_ptr<MessagingClient>& client, Method MessagingClient::* method) {
  // The client owns the connection, so a strong pointer in the connection's events would close a
  // cycle that is never freed. The locked pointer keeps the client alive during the call.
  return [weak_client = std::weak_ptr(client), method](const auto&... arguments) {
    if (const auto alive = weak_client.lock()) std::invoke(method, *alive, arguments...);
  };
}

}  // namespace

MessagingClient::MessagingClient(int32_t gameId, std::string serverUrl)
    : game_id_(gameId),
      server_url_(std::move(serverUrl)),
      connection_(
          std::make_shared<MQTTClient::BrokerConnection>(Mqtt::MakeClient(), [](LogLevel, std::string_view) {})) {}

std::shared_ptr<MessagingClient> MessagingClient::Create(int32_t gameId, std::string serverUrl) {
  const std::shared_ptr<MessagingClient> client(new MessagingClient(gameId, std::move(serverUrl)));
  MQTTClient::BrokerConnection& connection = *client->connection_;
  connection.ConnectedAsync.Add(WhileAlive(client, &MessagingClient::HandleConnected));
  connection.ConnectingFailedAsync.Add(WhileAlive(client, &MessagingClient::HandleConnectingFailed));
  connection.DisconnectedAsync.Add(WhileAlive(client, &MessagingClient::HandleDisconnected));
  connection.ApplicationMessageReceivedAsync.Add(WhileAlive(client, &MessagingClient::Route));
  return client;
}

Task<> MessagingClient::ConnectAsUser(int64_t uId, std::optional<std::string> token) {
  // Game 7, user 42 and a random 123 give the client ID 7_42_123. An MQTT broker ends an older
  // connection with the same client ID, which the random part makes unlikely.
  const int random = RandomSource::Instance().Int(0, INT32_MAX);
  return ConnectToTcpServer(server_url_, fmt::format("{0}_{1}_{2}", game_id_, uId, random), uId, std::move(token));
}

Task<> MessagingClient::ConnectToTcpServer(std::string url, std::string clientId, int64_t uid,
                                           std::optional<std::string> token) {
  std::map<uint32_t, std::shared_ptr<MessagingReceiver>> forgotten;  // outlives the lock
  std::unique_lock lock(mutex_);
  const uint64_t request = ++latest_request_;
  // What was opened for a connect that still waits is its user's, like that of a running connection.
  if (std::exchange(connect_waiting_, true) || connection_->IsStarted()) {
    // Stopping makes the connection forget its subscriptions, so their receivers go in the same
    // locked step.
    forgotten.swap(receivers_);
    stopping_ = connection_->StopAsync(true);
  }
  // Copied under the lock, as another call can replace `stopping_` during the wait. `StartAsync`
  // fails while the old loop still runs, and waiting unlocked lets a newer request in.
  const Task<> stopped = WhenDone(stopping_);
  lock.unlock();
  co_await stopped;

  lock.lock();
  // If connect 1 waits and connect 2 comes, the count is 2 when the first resumes, so it throws
  // and leaves `connect_waiting_` to the second.
  if (request != latest_request_) throw CancelledError();
  connect_waiting_ = false;
  const Mqtt::ConnectOptions options{.Host = std::move(url),
                                     .ClientId = std::move(clientId),
                                     .UserName = std::to_string(uid),
                                     .Password = std::move(token)};
  // Still under the lock, so no other request fits between the check and the start. `Get` waits
  // for the loop to run, not for the broker to answer.
  connection_->StartAsync({.ClientOptions = options}).Get();
}

Task<> MessagingClient::Disconnect() {
  std::map<uint32_t, std::shared_ptr<MessagingReceiver>> forgotten;  // outlives the lock
  const std::lock_guard lock(mutex_);
  ++latest_request_;
  connect_waiting_ = false;
  forgotten.swap(receivers_);
  return stopping_ = connection_->StopAsync(true);
}

std::shared_ptr<MessagingReceiver> MessagingClient::OpenSubscribingConnection(
    const std::string& topic, MessagingReceiver::ReceivedStringMessageDelegate onText) {
  return Open("c/" + topic, std::nullopt, std::move(onText));
}

std::shared_ptr<MessagingReceiver> MessagingClient::OpenPublishingConnection(const std::string& topic) {
  return Open(std::nullopt, "s/" + topic);
}

std::shared_ptr<MessagingReceiver> MessagingClient::OpenBidirectionalConnections(const std::string& topic) {
  return Open("c/" + topic, "s/" + topic);
}

std::shared_ptr<MessagingReceiver> MessagingClient::Open(std::optional<std::string> subscribe_topic,
                                                         std::optional<std::string> publish_topic,
                                                         MessagingReceiver::ReceivedStringMessageDelegate on_text) {
  const std::lock_guard lock(mutex_);
  const uint32_t id = next_receiver_id_++;
  auto receiver = std::make_shared<MessagingReceiver>(weak_from_this(), id, subscribe_topic, std::move(publish_topic));
  if (on_text) receiver->OnReceiveStringMessage.Add(std::move(on_text));
  // Stored before the subscription is asked for, so that `Route` finds the ID in the first
  // message. The lock spans both steps; otherwise a disconnect in between could clear the map and
  // leave a subscription without a receiver.
  receivers_.emplace(id, receiver);
  if (subscribe_topic) {
    connection_->SubscribeAsync(
        {.TopicFilters = {{*subscribe_topic, Mqtt::Qos::AtLeastOnce}}, .SubscriptionIdentifier = id});
  }
  return receiver;
}

void MessagingClient::TerminateConnection(const MessagingReceiver& receiver) {
  if (receiver.Client().get() != this) throw Error("Receiver not created by this client");
  decltype(receivers_)::node_type forgotten;  // outlives the lock
  const std::lock_guard lock(mutex_);
  // The extracted node keeps the receiver alive until the function ends, so `receiver` stays valid
  // below even if the map held the last pointer to it.
  forgotten = receivers_.extract(receiver.ReceiverId());
  if (const auto& topic = receiver.SubscribeTopic()) connection_->UnsubscribeAsync({*topic});
}

Task<> MessagingClient::Publish(std::string topic, std::string bytes, bool isBinary, std::optional<std::string> mime,
                                Mqtt::Qos qos) {
  // A receiver raises its string event only for character data, so a message sent as binary raises
  // `OnReceiveMessage` alone.
  return connection_->EnqueueAsync(
      Mqtt::Message{.Topic = std::move(topic),
                    .Payload = std::move(bytes),
                    .Qos = qos,
                    .Format = isBinary ? Mqtt::PayloadFormat::Unspecified : Mqtt::PayloadFormat::CharacterData,
                    .ContentType = std::move(mime)});
}

void MessagingClient::Dispose() { connection_->Dispose(); }

void MessagingClient::HandleConnected() const {
  Log::Info("Connected to messageing broker");
  OnConnectionSuccess.Raise();
}

void MessagingClient::HandleConnectingFailed(const std::exception_ptr& failure) {
  Log::Info("failed connecting to messageing broker: {0}", Describe(failure));
  const auto* exchange = ErrorAs<Mqtt::ConnectFailedError>(failure);
  const Mqtt::ConnectReason reason = exchange ? exchange->Reason() : Mqtt::ConnectReason::ServerUnavailable;
  // Without the stop the loop would try the rejected token again after its pause. The task is not
  // waited for, since this runs inside the loop that has to end.
  if (reason == Mqtt::ConnectReason::NotAuthorized) StopUnlessReplaced();
  OnConnectionFailed.Raise(reason);
}

Task<> MessagingClient::HandleDisconnected(Mqtt::Disconnection disconnection) {
  Log::Info("disconnected from mqtt server, reason: {0} {1}, wasConnected: {2}", EnumName(disconnection.Reason),
            disconnection.ReasonString, disconnection.WasConnected);
  // The user has signed in elsewhere, and a reconnect would throw that device out. The stop begins inside this call,
  // before the connection is seen to be down.
  if (disconnection.Reason == Mqtt::DisconnectReason::AdministrativeAction) co_await StopUnlessReplaced();
  OnDisConnect.Raise(disconnection.Reason, disconnection.WasConnected);
}

/// A connection that was told to stop is left alone: what has been subscribed since belongs to the next one.
Task<> MessagingClient::StopUnlessReplaced() {
  // This is no coroutine: the lock covers the check and the call to stop, and the caller waits
  // without it.
  const std::lock_guard lock(mutex_);
  if (connection_->IsStarted()) stopping_ = connection_->StopAsync(true);
  return WhenDone(stopping_);
}

void MessagingClient::Route(const Mqtt::Message& message) const {
  try {
    for (const uint32_t id : message.SubscriptionIdentifiers) {
      // Held for the lookup alone: a handler may open or terminate receivers, which takes this
      // mutex again. The shared pointer keeps the receiver alive if it is forgotten meanwhile.
      std::unique_lock lock(mutex_);
      const auto found = receivers_.find(id);
      if (found == receivers_.end()) continue;
      const std::shared_ptr<MessagingReceiver> receiver = found->second;
      lock.unlock();
      receiver->NotifyReceivedMessage(message.Payload, message.Format, message.ContentType);
    }
  } catch (...) {
    Log::Warning("Unexpected exception when handling message");
    Log::Warning(Describe(std::current_exception()));
  }
}

}  // namespace Tavimor::Infra::Messaging
