#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "base/async/task.h"
#include "messaging/messaging_receiver.h"

namespace Tavimor::Infra::Messaging {

namespace MQTTClient {
class BrokerConnection;
}

/// Topic messaging for one signed-in user, over a connection that is kept up. Subscriptions are to "c/" and the topic,
/// publications to "s/" and the topic. Usable from any thread; its tasks end, and its events are raised, on the pool.
///
/// Connect first, then open receivers: a disconnect, and a connect that replaces an earlier one, forget them.
class MessagingClient : public std::enable_shared_from_this<MessagingClient> {
 public:
  using ConnectedDelegate = Event<>::Handler;
  using ConnectFailedDelegate = Event<Mqtt::ConnectReason>::Handler;
  using DisConnectedDelegate = Event<Mqtt::DisconnectReason, bool>::Handler;

  /// `serverUrl` is the broker's host, without scheme or port.
  static std::shared_ptr<MessagingClient> Create(int32_t gameId, std::string serverUrl);
  ~MessagingClient() { Dispose(); }

  /// Ends once connecting has begun; the events tell how it goes. It first ends a running connection, and waits for one
  /// that is still ending. If another connect or a disconnect comes meanwhile, that one wins and this one is cancelled.
  Task<> ConnectAsUser(int64_t uId, std::optional<std::string> token);
  Task<> ConnectToTcpServer(std::string url, std::string clientId, int64_t uid, std::optional<std::string> token);

  /// No receiver gets a message after the call. The task ends when the connection has.
  Task<> Disconnect();

  /// A topic that is no valid filter gives `ArgumentError`. `onText` is in place before the broker is asked, so unlike
  /// a handler that is added to the receiver afterwards it cannot miss the first message.
  std::shared_ptr<MessagingReceiver> OpenSubscribingConnection(
      const std::string& topic, MessagingReceiver::ReceivedStringMessageDelegate onText = {});
  std::shared_ptr<MessagingReceiver> OpenPublishingConnection(const std::string& topic);
  std::shared_ptr<MessagingReceiver> OpenBidirectionalConnections(const std::string& topic);

  /// Forgets the receiver and unsubscribes its topic, for every other receiver of that topic too.
  void TerminateConnection(const MessagingReceiver& receiver);

  /// Ends once the message is queued. `topic` is used as it stands: pass a receiver's `PublishTopic`.
  Task<> Publish(std::string topic, std::string bytes, bool isBinary, std::optional<std::string> mime, Mqtt::Qos qos);

  /// Drops the connection for good.
  void Dispose();

  /// For each attempt. Every refusal is tried again after 5 s, but for `NotAuthorized`.
  Event<Mqtt::ConnectReason> OnConnectionFailed;
  /// For each reconnect too.
  Event<> OnConnectionSuccess;
  /// With whether the connection had been established. After `AdministrativeAction` there is no reconnect.
  Event<Mqtt::DisconnectReason, bool> OnDisConnect;

 private:
  MessagingClient(int32_t gameId, std::string serverUrl);

  std::shared_ptr<MessagingReceiver> Open(std::optional<std::string> subscribe_topic,
                                          std::optional<std::string> publish_topic,
                                          MessagingReceiver::ReceivedStringMessageDelegate on_text = {});
  void HandleConnected() const;
  void HandleConnectingFailed(const std::exception_ptr& failure);
  Task<> HandleDisconnected(Mqtt::Disconnection disconnection);
  void Route(const Mqtt::Message& message) const;
  Task<> StopUnlessReplaced();

  const int32_t game_id_;
  const std::string server_url_;
  const std::shared_ptr<MQTTClient::BrokerConnection> connection_;

  mutable std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<MessagingReceiver>> receivers_;
  uint32_t next_receiver_id_ = 1;
  uint64_t latest_request_ = 0;   // counts connects and disconnects
  bool connect_waiting_ = false;  // the latest request is a connect that has not started yet
  Task<> stopping_ = CompletedTask();
};

}  // namespace Tavimor::Infra::Messaging
