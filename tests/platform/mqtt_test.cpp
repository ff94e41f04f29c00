#include <gmock/gmock.h>

#include "backend/broker.h"
#include "platform/mqtt/client.h"
#include "support/rows.h"
#include "support/scripted_broker.h"

namespace Tavimor::Mqtt {
namespace {

using Packet = Testing::ScriptedBroker::Packet;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

constexpr const char* kHost = "push.example.test";

Message Sized(Qos qos, size_t payload, std::optional<std::string> content_type = "text/plain") {
  return {.Topic = "c/big",
          .Payload = std::string(payload, 'x'),
          .Qos = qos,
          .Format = PayloadFormat::CharacterData,
          .ContentType = std::move(content_type)};
}

class PacketLimit : public testing::Test {
 protected:
  void Publish(Message message) { runtime.Await(client->Publish(std::move(message))); }
  void ExpectRefused(Message message, std::string_view size, std::string_view limit) {
    EXPECT_THAT([&] { Publish(std::move(message)); },
                ThrowsMessage<PacketTooLargeError>(AllOf(HasSubstr(size), HasSubstr(limit))));
  }

  Testing::TestRuntime runtime;
  std::shared_ptr<Client> client = MakeClient();
};

TEST_F(PacketLimit, APacketOverTheBrokersMaximumIsRefusedUnsentAndTheConnectionStays) {
  const Sandbox::Broker broker(runtime->Folders().Data, {}, "max_packet_size 1000");
  runtime->Settings().HostMap[kHost + std::string(":1883")] = broker.Address();
  std::vector<size_t> received;
  client->MessageReceived.Add([&](const Message& message) { received.push_back(message.Payload.size()); });
  client->Disconnected.Add([&](const Disconnection&) { ADD_FAILURE() << "disconnected"; });
  runtime.Await(client->Connect({.Host = kHost}, {}));
  runtime.Await(client->Subscribe({.TopicFilters = {{"c/big", Qos::AtLeastOnce}}}));

  const auto publish = [&](Qos qos) { return [&, qos](size_t size) { return client->Publish(Sized(qos, size)); }; };
  // The largest that fits: a PUBLISH has a 3-byte fixed header, a 7-byte topic, 16 bytes of properties (Payload Format
  // Indicator, Content Type) and at QoS 1 a packet id; a SUBSCRIBE and an UNSUBSCRIBE 9 and 8 bytes besides the filter.
  for (auto [what, send, fits] : Testing::Rows<const char*, std::function<Task<>(size_t)>, size_t>{
           {"publish at most once", publish(Qos::AtMostOnce), 974},
           {"publish at least once", publish(Qos::AtLeastOnce), 972},
           {"subscribe", [&](size_t size) { return client->Subscribe({{{std::string(size, 'f')}}}); }, 991},
           {"unsubscribe", [&](size_t size) { return client->Unsubscribe({std::string(size, 'f')}); }, 992}}) {
    EXPECT_THAT([&] { runtime.Await(send(fits + 1)); },
                ThrowsMessage<PacketTooLargeError>(AllOf(HasSubstr("1001 bytes"), HasSubstr("1000 bytes"))))
        << what;
    runtime.Await(send(fits));
  }
  Publish(Sized(Qos::AtLeastOnce, 5));
  runtime.PumpUntil([&] { return received.size() == 3; });
  EXPECT_THAT(received, ElementsAre(974, 972, 5));
  EXPECT_TRUE(client->IsConnected());
  EXPECT_THAT(broker.Log(), testing::Not(HasSubstr("oversize")));
}

/// The broker counts what it reads less strictly than the standard, so only a peer that measures the bytes tells an
/// exact size from one that is a byte or two short.
TEST_F(PacketLimit, TheSizeIsThatOfTheWholePacketAsWritten) {
  Testing::ScriptedBroker peer(runtime, kHost);
  const auto measured = [&](size_t count) {
    peer.WaitFor(Packet::Publish, count);
    const size_t remaining = peer.Received(Packet::Publish).back().size();
    return 1 + (remaining < 128 ? 1 : remaining < 16384 ? 2 : 3) + remaining;
  };
  size_t published = 0;
  // The remaining length takes one more byte past 127 and past 16,383, so those limits are met exactly only here.
  for (auto [limit, message, over] :
       Testing::Rows<uint32_t, Message, size_t>{{129, Sized(Qos::AtMostOnce, 117, std::nullopt), 131},
                                                {1000, Sized(Qos::AtLeastOnce, 972), 1001},
                                                {16386, Sized(Qos::AtLeastOnce, 16358), 16388}}) {
    peer.AnswerConnectWith({'\x20', '\x08', '\0', '\0', '\x05', '\x27', static_cast<char>(limit >> 24),
                            static_cast<char>(limit >> 16), static_cast<char>(limit >> 8), static_cast<char>(limit)});
    runtime.Await(client->Connect({.Host = kHost}, {}));
    Publish(message);
    EXPECT_EQ(measured(++published), limit);
    message.Payload += 'x';
    ExpectRefused(message, std::to_string(over), std::to_string(limit));
    EXPECT_TRUE(client->IsConnected());
    runtime.Await(client->Disconnect({}));
  }
  EXPECT_EQ(peer.Received(Packet::Publish).size(), published);
}

}  // namespace
}  // namespace Tavimor::Mqtt
