/*
 * Speaks just enough MQTT over a loopback socket to test a client. One thread accepts connections
 * and serves them in turn: it reads a packet, records it, and sends the acknowledgement, while the
 * test thread may send packets of its own. The mutex guards the current socket, the record and the
 * flags that both threads use. Waiting is done by pumping the runtime, so the client can make
 * progress meanwhile.
 */
#include "support/scripted_broker.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Tavimor::Testing {
namespace {

/// Every length that this peer writes fits one byte.
std::string Sized(const std::string& bytes) {
  // From 128 on the top bit of a length byte means that another byte follows, so 127 is the most
  // that one byte can say.
  if (bytes.size() > 127) throw ArgumentError("The packet is too long for the scripted broker.");
  return static_cast<char>(bytes.size()) + bytes;
}

// MQTT strings carry a two-byte length, high byte first. With the limit in Sized the high byte is
// zero: "ab" becomes 00 02 61 62.
std::string Text(std::string_view text) { return '\0' + Sized(std::string(text)); }

bool ReadExactly(int socket, void* bytes, size_t size) {
  return size == 0 || recv(socket, bytes, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

}  // namespace

bool ScriptedBroker::ReadPacket(int socket, uint8_t& first_byte, std::string& body) {
  if (!ReadExactly(socket, &first_byte, 1)) return false;
  size_t size = 0;
  uint8_t digit = 0x80;
  // The length comes in groups of seven bits, lowest first, and a set top bit announces another.
  // The bytes 90 01 give 16 + (1 << 7) = 144.
  for (int shift = 0; (digit & 0x80) != 0; shift += 7) {
    if (!ReadExactly(socket, &digit, 1)) return false;
    size |= size_t{digit & 0x7FU} << shift;
  }
  body.resize(size);
  return ReadExactly(socket, body.data(), size);
}

ScriptedBroker::ScriptedBroker(TestRuntime& runtime, const std::string& host) : runtime_(runtime) {
  // Redirects the client's connection to the given host on port 1883 to this listener.
  runtime->Settings().HostMap[host + ":1883"] = Sandbox::LoopbackAddress(listener_.Port());
  // Reports one parked wait while a CONNECT is deliberately left unanswered.
  parked_ = runtime.CountAsParked([this] {
    const std::lock_guard lock(mutex_);
    return holding_connect_ ? 1 : 0;
  });
  // Started last, when the state that Serve uses is ready. A negative socket from Accept ends the
  // thread.
  thread_ = std::thread([this] {
    for (int socket = listener_.Accept(); socket >= 0; socket = listener_.Accept()) Serve(socket);
  });
}

ScriptedBroker::~ScriptedBroker() {
  // Interrupt ends the wait in Accept, and shutdown wakes a read in progress. A connection
  // accepted in between finds stopping_ set in Serve, so join cannot hang on it.
  listener_.Interrupt();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    shutdown(peer_, SHUT_RDWR);
  }
  thread_.join();
}

void ScriptedBroker::AnswerConnectWith(std::string bytes) {
  const std::lock_guard lock(mutex_);
  connect_answer_ = std::move(bytes);
}

// The body is the flags, the reason and an empty property list: Connack(0) is 20 03 00 00 00.
std::string ScriptedBroker::Connack(uint8_t reason) { return '\x20' + Sized({'\0', static_cast<char>(reason), '\0'}); }

void ScriptedBroker::Send(std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  // The lock keeps the socket from being closed during the send. MSG_NOSIGNAL turns a write to a
  // closed connection into an error instead of a SIGPIPE that would end the process.
  send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void ScriptedBroker::SendDisconnect(uint8_t reason, std::string_view text) {
  // Property 1F is the reason string. For the text "no" the properties take 5 bytes and the body
  // 7: E0 07, the reason, 05, 1F 00 02 6E 6F.
  Send('\xE0' + Sized(static_cast<char>(reason) + Sized(text.empty() ? "" : '\x1F' + Text(text))));
}

void ScriptedBroker::SendMessage(std::string_view topic, std::string_view payload,
                                 const std::vector<uint8_t>& identifiers) {
  // Property 01 with value 1 marks the payload as UTF-8 text. Each 0B adds a subscription
  // identifier, which fits its single byte only up to 127.
  std::string properties = "\x01\x01";
  for (const uint8_t identifier : identifiers) properties += {'\x0B', static_cast<char>(identifier)};
  Send('\x30' + Sized(Text(topic) + Sized(properties) + std::string(payload)));
}

std::vector<std::string> ScriptedBroker::Received(Packet type) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> bodies;
  for (const auto& [received_type, body] : received_) {
    if (received_type == type) bodies.push_back(body);
  }
  return bodies;
}

// A packet is recorded before its answer is sent, so the acknowledgement may still be on its way
// when this returns.
void ScriptedBroker::WaitFor(Packet type, size_t count) {
  runtime_.PumpUntil([&] { return Received(type).size() >= count; });
}

void ScriptedBroker::WaitForEnds(size_t count) {
  runtime_.PumpUntil([&] {
    const std::lock_guard lock(mutex_);
    return ended_ >= count;
  });
}

void ScriptedBroker::Serve(int socket) {
  std::unique_lock lock(mutex_);
  peer_ = socket;
  if (stopping_) shutdown(socket, SHUT_RDWR);
  lock.unlock();

  uint8_t first_byte = 0;
  // For a packet that needs no acknowledgement the answer is empty, and sending it puts nothing on
  // the stream.
  for (std::string body; ReadPacket(socket, first_byte, body);) Send(AnswerTo(first_byte, body));

  lock.lock();
  ++ended_;
  holding_connect_ = false;
  // Closed under the lock and replaced by -1 first, so a later Send cannot write to a descriptor
  // that has been reused.
  close(std::exchange(peer_, -1));
}

std::string ScriptedBroker::AnswerTo(uint8_t first_byte, const std::string& body) {
  constexpr uint8_t kPingRequest = 0xC0;
  // Pings are answered but not recorded.
  if (first_byte == kPingRequest) return {'\xD0', '\0'};

  const auto type = static_cast<Packet>(first_byte >> 4);
  const std::lock_guard lock(mutex_);
  received_.emplace_back(type, body);
  const std::string packet_id = body.substr(0, 2);
  // Bits 1 and 2 of the first byte hold the QoS, and only QoS 1 is answered with a PUBACK. The
  // packet identifier follows the topic: for "a/b" it starts at offset 2 + 3 = 5.
  if (type == Packet::Publish && (first_byte & 0x06) == 0x02) {
    const size_t topic_size = (size_t{static_cast<uint8_t>(body[0])} << 8) | static_cast<uint8_t>(body[1]);
    return '\x40' + Sized(body.substr(2 + topic_size, 2));
  }
  // Carries a single reason code, granting QoS 1, and so acknowledges a single topic filter.
  if (type == Packet::Subscribe) return '\x90' + Sized(packet_id + '\0' + '\x01');
  if (type == Packet::Unsubscribe) return '\xB0' + Sized(packet_id + '\0' + '\0');
  if (type != Packet::Connect) return {};
  holding_connect_ = connect_answer_.empty();
  return connect_answer_;
}

}  // namespace Tavimor::Testing
