#include <array>
#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/broker.h"
#include "backend/listener.h"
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
  // Until the broker goes.
  const Subscription dropped =
      client->Disconnected.Subscribe([&](const Disconnection&) { ADD_FAILURE() << "disconnected"; });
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

/// However Paho words a failure, it was an exchange that failed only if the CONNECT went out.
TEST(ConnectFailure, IsAFailedExchangeOnlyOnceTheConnectHasGoneOut) {
  Testing::TestRuntime runtime;
  Testing::ScriptedBroker silent_peer(runtime, kHost);
  silent_peer.AnswerConnectWith("");
  const Sandbox::UnansweringPort unanswering;
  const Sandbox::RefusingPort refusing;
  runtime->Settings().HostMap["refusing.example.test:1883"] = Sandbox::LoopbackAddress(refusing.Port());
  runtime->Settings().HostMap["down.example.test:1883"] = Sandbox::LoopbackAddress(unanswering.Port());
  size_t connects = 0;
  for (auto [what, host, caller_gives_up, exchange_failed] : Testing::Rows<const char*, const char*, bool, bool>{
           {"refused", "refusing.example.test", false, false},
           {"handshake unanswered, the library's time-out", "down.example.test", false, false},
           {"handshake unanswered, the caller gives up", "down.example.test", true, false},
           {"no CONNACK, the library's time-out", kHost, false, true},
           {"no CONNACK, the caller gives up", kHost, true, true}}) {
    const std::shared_ptr<Client> client = MakeClient();
    const CancellationSource give_up;
    const Task<ConnectResult> connecting = client->Connect({.Host = host, .Timeout = 0s}, give_up.Token());
    if (caller_gives_up) {
      if (exchange_failed) {
        silent_peer.WaitFor(Packet::Connect, connects + 1);
      } else {
        runtime.PumpUntil([&] { return unanswering.IsBeingDialled(); });
      }
      give_up.Cancel();
    }
    try {
      runtime.Await(connecting);
      ADD_FAILURE() << what << ": it opened";
    } catch (const ConnectFailedError& error) {
      EXPECT_TRUE(exchange_failed) << what << ": " << error.what();
      EXPECT_EQ(error.Reason(), ConnectReason::UnspecifiedError) << what;
    } catch (const CommunicationError& error) {
      EXPECT_FALSE(exchange_failed) << what << ": " << error.what();
    }
    connects = silent_peer.Received(Packet::Connect).size();
  }
  EXPECT_EQ(connects, 2U);
}

/// A connection that is cut off is let go of once the library has seen it end, which it never sees of a handshake that
/// nobody answers.
TEST(CutOffConnection, HoldsItsSocketForTwoSecondsAtMost) {
  Testing::TestRuntime runtime;
  const Sandbox::UnansweringPort down;
  runtime->Settings().HostMap[kHost + std::string(":1883")] = Sandbox::LoopbackAddress(down.Port());
  const auto descriptors = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
  const auto before = descriptors();
  const Subscription dialling = runtime.CountAsParked([&] { return down.IsBeingDialled() ? 1 : 0; });
  const std::shared_ptr<Client> client = MakeClient();
  const Task<ConnectResult> never = client->Connect({.Host = kHost}, {});
  runtime.PumpUntil([&] { return down.IsBeingDialled(); });
  client->Close();
  EXPECT_THROW(runtime.Await(never), CommunicationError);
  runtime.Advance(2s, 1s);
  EXPECT_EQ(descriptors(), before);
}

/// A peer of several connections at once, each answered by the test.
class SocketTable : public testing::Test {
 protected:
  SocketTable() {
    runtime->Settings().HostMap[kHost + std::string(":1883")] = Sandbox::LoopbackAddress(listener.Port());
  }

  /// The peer's end of the next connection, once its CONNECT has come.
  int AcceptConnect() {
    const int socket = listener.Accept();
    EXPECT_EQ(ReadPacket(socket), 0x10);
    return socket;
  }

  /// The first byte of the next packet, or -1 at the end.
  static int ReadPacket(int socket) {
    uint8_t first_byte = 0;
    std::string body;
    return Testing::ScriptedBroker::ReadPacket(socket, first_byte, body) ? first_byte : -1;
  }

  static void Accept(int socket) {
    const std::string connack = Testing::ScriptedBroker::Connack(0);
    send(socket, connack.data(), connack.size(), MSG_NOSIGNAL);
  }

  /// Whether a connection still carries what its client publishes.
  bool Carries(Client& client, int peer) {
    try {
      runtime.Await(client.Publish({.Topic = "c/alive", .Payload = "yes"}));
    } catch (const CommunicationError&) {
      return false;
    }
    return ReadPacket(peer) == 0x30;
  }

  Testing::TestRuntime runtime;
  const Sandbox::Listener listener;
};

TEST_F(SocketTable, TwoConnectionsUnderOneClientIdAreNeitherCutOffForTheOther) {
  for (const bool later_answered_first : {true, false}) {
    const ConnectOptions options{.Host = kHost, .ClientId = "twin"};
    std::array clients{MakeClient(), MakeClient()};
    std::array<Task<ConnectResult>, 2> connecting;
    std::array<int, 2> peers{};
    for (size_t each : {0, 1}) {
      connecting[each] = clients[each]->Connect(options, {});
      peers[each] = AcceptConnect();
    }
    const size_t closed = later_answered_first ? 1 : 0;
    const size_t kept = 1 - closed;
    for (size_t each : {closed, kept}) {
      Accept(peers[each]);
      runtime.Await(connecting[each]);
    }

    clients[closed]->Close();
    runtime.Settle();
    EXPECT_TRUE(Carries(*clients[kept], peers[kept])) << later_answered_first;
    for (const int peer : peers) close(peer);
  }

  // One that ends before its CONNECT has gone out does not take the other's socket for its own.
  const Sandbox::UnansweringPort down;
  runtime->Settings().HostMap["down.example.test:1883"] = Sandbox::LoopbackAddress(down.Port());
  const std::shared_ptr<Client> dialling = MakeClient();
  const Task<ConnectResult> never = dialling->Connect({.Host = "down.example.test", .ClientId = "twin"}, {});
  runtime.PumpUntil([&] { return down.IsBeingDialled(); });
  const std::shared_ptr<Client> answered = MakeClient();
  const Task<ConnectResult> connecting = answered->Connect({.Host = kHost, .ClientId = "twin"}, {});
  const int peer = AcceptConnect();
  std::this_thread::sleep_for(50ms);  // Paho notes a CONNECT just after it has written it
  dialling->Close();
  EXPECT_THROW(runtime.Await(never), CommunicationError);
  Accept(peer);
  runtime.Await(connecting);
  EXPECT_TRUE(Carries(*answered, peer));
  close(peer);
}

/// A connection counts under its client id until its handle is gone, so each of these stands alone under the id.
TEST_F(SocketTable, EachConnectionUnderAnIdThatNoOtherHoldsIsCutOffWithoutAWord) {
  const ConnectOptions options{.Host = kHost, .ClientId = "lone"};
  for (const auto [what, answered] : Testing::Rows<const char*, bool>{{"closed once open", true},
                                                                      {"closed while it waits for its CONNACK", false},
                                                                      {"closed once open, after those", true}}) {
    const std::shared_ptr<Client> client = MakeClient();
    const Task<ConnectResult> connecting = client->Connect(options, {});
    const int peer = AcceptConnect();
    if (answered) {
      Accept(peer);
      runtime.Await(connecting);
    }
    client->Close();
    if (!answered) EXPECT_THROW(runtime.Await(connecting), CommunicationError);
    runtime.Settle();
    EXPECT_EQ(ReadPacket(peer), -1) << what << ": a DISCONNECT";
    close(peer);
  }
}

void SpinFor(std::chrono::nanoseconds duration) {
  for (const auto until = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < until;) {
  }
}

/// The library may still answer an operation after the stop, whose answer comes in as the connection is cut off.
TEST_F(SocketTable, AnOperationUnderWayAsTheConnectionIsCutOffEndsOnce) {
  // First unanswered, then answered a microsecond later before the stop each time.
  for (int answered_at = -1; answered_at < 12; ++answered_at) {
    const std::shared_ptr<Client> client = MakeClient();
    const Task<ConnectResult> connecting = client->Connect({.Host = kHost}, {});
    const int peer = AcceptConnect();
    Accept(peer);
    runtime.Await(connecting);
    const Task<> subscribing = client->Subscribe({.TopicFilters = {{"c/mail", Qos::AtLeastOnce}}});
    uint8_t first_byte = 0;
    std::string body;
    ASSERT_TRUE(Testing::ScriptedBroker::ReadPacket(peer, first_byte, body));
    ASSERT_EQ(first_byte, 0x82);
    if (answered_at >= 0) {
      const std::string suback{'\x90', '\x04', body[0], body[1], '\0', '\x01'};
      send(peer, suback.data(), suback.size(), MSG_NOSIGNAL);
      SpinFor(std::chrono::microseconds(answered_at));
    }
    client->Close();
    if (answered_at < 0) {
      EXPECT_THROW(runtime.Await(subscribing), CommunicationError);
    } else {
      runtime.PumpUntil([&] { return subscribing.IsDone(); });
    }
    EXPECT_EQ(ReadPacket(peer), -1) << answered_at << ": a DISCONNECT";
    close(peer);
  }
  runtime.Settle();
}

/// A descriptor number is used again as soon as it is free, so a socket noted by its number alone might be another's.
TEST_F(SocketTable, ADescriptorThatAnotherSocketHasTakenIsLeftAlone) {
  const std::shared_ptr<Client> client = MakeClient();
  const Task<ConnectResult> connecting = client->Connect({.Host = kHost}, {});
  const int peer = AcceptConnect();
  Accept(peer);
  runtime.Await(connecting);

  // The client's descriptor, found by its address, now stands for another connection, as after Paho closed it and
  // something else opened one.
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  getpeername(peer, reinterpret_cast<sockaddr*>(&address), &size);
  int descriptor = -1;
  for (int each = 0; each < 1024 && descriptor < 0; ++each) {
    sockaddr_storage local{};
    socklen_t local_size = sizeof local;
    if (each != peer && getsockname(each, reinterpret_cast<sockaddr*>(&local), &local_size) == 0 &&
        local_size == size && std::memcmp(&local, &address, size) == 0) {
      descriptor = each;
    }
  }
  ASSERT_GE(descriptor, 0);
  const int other = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in listening{
      .sin_family = AF_INET, .sin_port = htons(listener.Port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  ASSERT_EQ(connect(other, reinterpret_cast<sockaddr*>(&listening), sizeof listening), 0);
  const int other_peer = listener.Accept();
  ASSERT_EQ(dup2(other, descriptor), descriptor);

  client->Close();
  runtime.Settle();
  // Paho ends its writing as it closes, but the reading side stays.
  send(other_peer, "x", 1, MSG_NOSIGNAL);
  char received = 0;
  EXPECT_EQ(recv(other, &received, 1, 0), 1);
  for (const int each : {other, other_peer, peer}) close(each);
}

}  // namespace
}  // namespace Tavimor::Mqtt
