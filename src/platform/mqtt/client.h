#pragma once

#include <memory>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/event.h"
#include "platform/mqtt/protocol.h"

namespace Tavimor::Mqtt {

/// An MQTT 5.0 client with one connection at a time, which never reconnects by itself. Usable from any thread; no call
/// blocks, and tasks end on the pool. Operations fail with `CommunicationError`, or with `PacketTooLargeError` for a
/// packet over the broker's Maximum Packet Size, which is not sent and leaves the connection as it is. A refusal in a
/// SUBACK, UNSUBACK or PUBACK is not a failure.
class Client {
 public:
  virtual ~Client() = default;

  /// Stays true until the handlers of `Disconnected` have returned, so whoever reconnects on seeing false can count on
  /// what those handlers decided.
  virtual bool IsConnected() const = 0;

  virtual Task<ConnectResult> Connect(ConnectOptions options, CancellationToken token) = 0;

  /// Sends a normal DISCONNECT, and ends after `Disconnected` was raised. Without a connection it does nothing.
  virtual Task<> Disconnect(CancellationToken token) = 0;

  virtual Task<> Subscribe(SubscribeOptions options) = 0;
  virtual Task<> Unsubscribe(std::vector<std::string> topics) = 0;
  virtual Task<> Publish(Message message) = 0;

  /// Drops the connection, or the attempt at one, for good, without a DISCONNECT. No event is raised for it.
  virtual void Close() = 0;

  /// Raised on the pool, before `Connect` ends.
  Event<> Connected;
  /// Raised on the pool when a connection ends, and after an attempt that failed.
  Event<Disconnection> Disconnected;
  /// Raised on the receiving thread, one message at a time and in order.
  Event<Message> MessageReceived;
};

/// The real client.
std::shared_ptr<Client> MakeClient();

}  // namespace Tavimor::Mqtt
