#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/event.h"
#include "base/text.h"
#include "platform/mqtt/protocol.h"

namespace Tavimor::Infra::Messaging {

class MessagingClient;

/// One opened topic. Its events are raised on the receiving thread, one message at a time: a slow handler delays every
/// later message, and one that touches the scene moves to the main thread itself.
class MessagingReceiver {
 public:
  /// Both carry the payload and its Content Type.
  using ReceivedMessageDelegate = Event<std::string, std::optional<std::string>>::Handler;
  using ReceivedStringMessageDelegate = ReceivedMessageDelegate;

  MessagingReceiver(std::weak_ptr<MessagingClient> client, uint32_t subscriptionId,
                    std::optional<std::string> subscribeTopic, std::optional<std::string> publishTopic)
      : client_(std::move(client)),
        id_(subscriptionId),
        subscribe_topic_(std::move(subscribeTopic)),
        publish_topic_(std::move(publishTopic)) {}

  /// Null once the client is gone.
  std::shared_ptr<MessagingClient> Client() const { return client_.lock(); }
  /// Also the Subscription Identifier of its subscription.
  uint32_t ReceiverId() const { return id_; }
  const std::optional<std::string>& SubscribeTopic() const { return subscribe_topic_; }
  const std::optional<std::string>& PublishTopic() const { return publish_topic_; }

  /// Every message, as bytes.
  Event<std::string, std::optional<std::string>> OnReceiveMessage;
  /// After that, a message that is marked as text, as valid UTF-8.
  Event<std::string, std::optional<std::string>> OnReceiveStringMessage;

  void NotifyReceivedMessage(const std::string& message, Mqtt::PayloadFormat format,
                             const std::optional<std::string>& mime) const {
    OnReceiveMessage.Raise(message, mime);
    if (format == Mqtt::PayloadFormat::CharacterData && OnReceiveStringMessage.HasHandlers()) {
      OnReceiveStringMessage.Raise(ReplaceInvalidUtf8(message), mime);
    }
  }

 private:
  const std::weak_ptr<MessagingClient> client_;
  const uint32_t id_;
  const std::optional<std::string> subscribe_topic_;
  const std::optional<std::string> publish_topic_;
};

}  // namespace Tavimor::Infra::Messaging
