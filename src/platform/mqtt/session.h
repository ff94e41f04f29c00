#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include <MQTTAsync.h>

#include "base/async/task.h"
#include "base/subscription.h"
#include "platform/mqtt/protocol.h"

namespace Tavimor::Mqtt {

/// One connection, from the attempt to its end, on a Paho handle of its own, so that no late callback can be taken for
/// that of another. Usable from any thread; its tasks end on the pool. However it ends, it closes itself.
class Session : public std::enable_shared_from_this<Session> {
 public:
  /// `on_message` is called on Paho's receiving thread.
  explicit Session(std::function<void(const Message&)> on_message);
  ~Session();

  Task<ConnectResult> Open(ConnectOptions options);

  /// Ends when a connection that was established does.
  Task<Disconnection> Ended() const { return ended_.GetTask(); }

  Task<> Subscribe(SubscribeOptions options);
  Task<> Unsubscribe(std::vector<std::string> topics);
  Task<> Publish(Message message);

  /// Sends a DISCONNECT and closes.
  void Disconnect();

  /// Drops the connection without a DISCONNECT. Whatever is under way fails.
  void Close();

  /// Where the connection's socket is, so that it can be dropped without a word.
  struct Endpoint;
  /// What was seen of a connection's opening.
  struct Noted;

 private:
  class Worker;
  struct Operation;
  using Command = std::function<int(MQTTAsync handle, MQTTAsync_responseOptions& response)>;

  void Post(std::function<void()> job);
  Task<> Run(Command command);
  void Finish(Operation& operation, std::exception_ptr error);
  /// Throws `PacketTooLargeError` for a packet that the broker does not accept.
  void RefuseOverLimit(size_t packet_size) const;
  void NoteOpened(ConnectResult result, const MQTTProperties& properties);
  void NoteFailedOpening(const MQTTAsync_failureData5& failure);
  /// Under the lock.
  void Note(Noted noted);
  /// Ends this session's part in tracing the opening of connections.
  void StopWatching();
  void NoteEnd(Disconnection disconnection, std::exception_ptr open_error = nullptr, bool farewell = false);
  /// Paho has seen the connection end, or was never asked to open one.
  void NoteOver();

  // On the worker.
  int Connect(const ConnectOptions& options);
  /// Ends the session at its first call, and destroys the handle at the first at which it may go.
  void Destroy();
  void Stop();
  void Release();
  /// Once the worker's thread has stopped: destroys the handle by `deadline` at the latest.
  void DestroyBy(std::chrono::steady_clock::time_point deadline);

  const std::function<void(const Message&)> on_message_;
  const std::shared_ptr<Worker> worker_;
  MQTTAsync handle_ = nullptr;  // the worker's
  bool stopped_ = false;        // the worker's
  bool released_ = false;       // the worker's
  bool enlisted_ = false;       // the worker's; its client id counts in the socket table
  bool doomed_ = false;         // the worker's; a CONNECT that goes out under its id until the release is dropped
  std::string client_id_;       // set before Paho is asked to connect
  std::atomic<bool> watching_ = false;
  const CompletionSource<ConnectResult> opened_;
  const CompletionSource<Disconnection> ended_;

  std::mutex mutex_;
  bool established_ = false;
  std::optional<Disconnection> end_;
  std::exception_ptr open_error_;
  bool farewell_ = false;  // the end was asked for with a DISCONNECT
  std::shared_ptr<const Endpoint> endpoint_;
  bool connect_sent_ = false;
  /// The broker's Maximum Packet Size; 0 when it set none.
  std::atomic<uint32_t> max_packet_size_ = 0;
  Subscription handshake_;  // counts the opening as pending work
  /// Kept until the handle is gone, which may still call back on them.
  std::list<Operation> operations_;
  /// The connection was cut off, and the handle waits for Paho to see it end.
  bool awaits_over_ = false;
  bool over_ = false;
  bool waited_out_ = false;
  std::condition_variable over_seen_;
  Subscription wait_bound_;
  Subscription seeing_end_;  // the worker's; counts the wait for a shut socket's end as pending work
};

}  // namespace Tavimor::Mqtt
