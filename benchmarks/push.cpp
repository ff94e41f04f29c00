/*
 * Measures how long a push message takes from its publishing through a local broker to its
 * arrival, in the messaging client and in a bare MQTT client. One semaphore counts the connects
 * and subscriptions of the bare clients and the messages that reach either side. The steps run one
 * at a time, each waiting for its release, and so do the messages: the next is published when the
 * last has arrived.
 */
#include <semaphore>

#include <MQTTAsync.h>

#include "backend/broker.h"
#include "bench.h"
#include "messaging/messaging_client.h"

namespace Tavimor::Bench {
namespace {

using Arrivals = std::counting_semaphore<>;

// Throws if nothing comes within 20 seconds, so a lost message ends the benchmark instead of
// hanging it.
void Expect(Arrivals& arrivals) { Require(arrivals.try_acquire_for(20s), "the broker answers"); }

/// The MQTT library with nothing on top. `arrivals` counts its connect, its subscription and each message.
class BareClient {
 public:
  BareClient(const Sandbox::Broker& broker, const char* id, Arrivals& arrivals) : arrivals_(arrivals) {
    MQTTAsync_createOptions create = MQTTAsync_createOptions_initializer5;
    MQTTAsync_createWithOptions(&handle_, broker.Address().c_str(), id, MQTTCLIENT_PERSISTENCE_NONE, nullptr, &create);
    // The library takes callbacks only while disconnected, so this comes before the connect.
    MQTTAsync_setMessageArrivedCallback(handle_, &arrivals,
                                        [](void* counter, char* topic, int, MQTTAsync_message* message) {
                                          MQTTAsync_freeMessage(&message);
                                          MQTTAsync_free(topic);
                                          static_cast<Arrivals*>(counter)->release();
                                          // Returning 1 takes the message over, which is why it
                                          // and the topic are freed here; 0 would have it
                                          // delivered again.
                                          return 1;
                                        });
    MQTTAsync_connectOptions connect = MQTTAsync_connectOptions_initializer5;
    connect.context = &arrivals;
    connect.onSuccess5 = Count;
    MQTTAsync_connect(handle_, &connect);
    Expect(arrivals);
  }
  ~BareClient() { MQTTAsync_destroy(&handle_); }

  void Subscribe(const char* topic) {
    MQTTAsync_responseOptions response = MQTTAsync_responseOptions_initializer;
    response.context = &arrivals_;
    response.onSuccess5 = Count;
    MQTTAsync_subscribe(handle_, topic, 1, &response);
    Expect(arrivals_);
  }

  /// A text at QoS 0, so that the time until it arrives is not that of its acknowledgements.
  void Publish(const char* topic) {
    std::string payload = R"({"mailId":"9007199254740993"})";
    // Marks the payload as UTF-8 text, since the messaging client is listened to for string
    // messages.
    MQTTProperty is_text{MQTTPROPERTY_CODE_PAYLOAD_FORMAT_INDICATOR, {.byte = 1}};
    MQTTAsync_message message = MQTTAsync_message_initializer;
    message.payload = payload.data();
    message.payloadlen = static_cast<int>(payload.size());
    MQTTProperties_add(&message.properties, &is_text);
    MQTTAsync_responseOptions response = MQTTAsync_responseOptions_initializer;  // or the properties are dropped
    MQTTAsync_sendMessage(handle_, topic, &message, &response);
    MQTTProperties_free(&message.properties);
  }

 private:
  static void Count(void* counter, MQTTAsync_successData5*) { static_cast<Arrivals*>(counter)->release(); }

  Arrivals& arrivals_;
  MQTTAsync handle_ = nullptr;
};

}  // namespace

Outcome PushDelivery() {
  constexpr int kMessages = 500;
  // Declared first and so destroyed last, as callbacks may still release it while the clients
  // close.
  Arrivals arrivals(0);
  Process process;
  const Sandbox::Broker broker(process.Folder.Path());
  process.Runtime.Settings().HostMap["push.example.test:1883"] = broker.Address();

  BareClient publisher(broker, "publisher", arrivals);
  BareClient bare(broker, "bare", arrivals);
  bare.Subscribe("c/bare");

  const auto client = Infra::Messaging::MessagingClient::Create(7, "push.example.test");
  client->OpenSubscribingConnection("ours")->OnReceiveStringMessage.Add(
      [&](const auto&, const auto&) { arrivals.release(); });
  Wait(client->ConnectAsUser(1, "token"));
  // The subscription may come after ConnectAsUser has ended, and a QoS 0 message without a
  // subscriber is dropped. So this publishes again after each second without an arrival, and gives
  // up on the 20th miss.
  for (int tries = 0; publisher.Publish("c/ours"), !arrivals.try_acquire_for(1s);)
    Require(++tries < 20, "it subscribes");

  const auto deliver = [&](const char* topic) {
    for (int message = 0; message < kMessages; ++message) {
      publisher.Publish(topic);
      Expect(arrivals);
    }
  };
  return Compare([&] { deliver("c/ours"); }, [&] { deliver("c/bare"); }, kMessages);
}

}  // namespace Tavimor::Bench
