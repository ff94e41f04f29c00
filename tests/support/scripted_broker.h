#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/listener.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {

/// An MQTT 5.0 peer for what a real broker cannot be made to send. It serves one connection at a time under the given
/// host name, acknowledges what it is sent (a PUBLISH at QoS 1 too), and sends what the test tells it to.
class ScriptedBroker {
 public:
  enum class Packet { Connect = 1, Publish = 3, Subscribe = 8, Unsubscribe = 10, Disconnect = 14 };

  ScriptedBroker(TestRuntime& runtime, const std::string& host);
  ~ScriptedBroker();

  /// What answers each CONNECT from now on; at first, an acceptance. With no bytes the client is left waiting.
  void AnswerConnectWith(std::string bytes);
  static std::string Connack(uint8_t reason);
  /// Reads the next packet from `socket`: false at the end of the connection.
  static bool ReadPacket(int socket, uint8_t& first_byte, std::string& body);

  void Send(std::string_view bytes);
  void SendDisconnect(uint8_t reason, std::string_view text = {});
  /// A text message at QoS 0.
  void SendMessage(std::string_view topic, std::string_view payload, const std::vector<uint8_t>& identifiers);

  /// The packets of that type received so far, each without its fixed header.
  std::vector<std::string> Received(Packet type) const;
  /// Runs the runtime until there are `count`.
  void WaitFor(Packet type, size_t count);
  /// Runs the runtime until `count` connections have ended.
  void WaitForEnds(size_t count);

 private:
  void Serve(int socket);
  std::string AnswerTo(uint8_t first_byte, const std::string& body);

  TestRuntime& runtime_;
  Sandbox::Listener listener_;
  mutable std::mutex mutex_;
  int peer_ = -1;
  size_t ended_ = 0;
  bool stopping_ = false;
  bool holding_connect_ = false;
  std::string connect_answer_ = Connack(0);
  std::vector<std::pair<Packet, std::string>> received_;
  Subscription parked_;
  std::thread thread_;
};

}  // namespace Tavimor::Testing
