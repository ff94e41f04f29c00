#include "platform/mqtt/session.h"

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <span>

#include <sys/socket.h>

#include "base/enum.h"
#include "base/guid.h"
#include "base/scope_exit.h"
#include "base/url.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/thread_pool.h"

namespace Tavimor::Mqtt {
namespace {

constexpr int kFirstFailureReason = 128;

/// How long a handle whose connection was cut off waits for Paho to see the end before it goes all the same. Paho
/// sees it in a moment on a socket that was shut; a handshake that nobody answers is what takes longer.
constexpr Duration kOverWait = 2s;

Session& Self(void* context) { return *static_cast<Session*>(context); }

std::exception_ptr Failure(const char* reason) {
  return std::make_exception_ptr(
      CommunicationError(fmt::format("The MQTT connection failed: {}", reason ? reason : "no reason was given")));
}

/// Paho's words for a failure change with the timing (a refused connect is a "TCP/TLS connect failure" or a "TCP
/// connect completion failure", and a "TCP connect timeout" may have met a socket that opened), so what happened
/// decides: a failed exchange is one whose CONNECT went out.
std::exception_ptr ConnectFailure(const MQTTAsync_failureData5& failure, bool connect_sent) {
  if (failure.code >= kFirstFailureReason && failure.code <= UINT8_MAX) {
    const auto reason = static_cast<ConnectReason>(failure.code);
    return std::make_exception_ptr(ConnectFailedError(
        fmt::format("Client connected but server denied connection with reason '{0}'.", EnumName(reason)), reason));
  }
  if (!connect_sent) return Failure(failure.message);
  return std::make_exception_ptr(ConnectFailedError(
      fmt::format("The broker sent no CONNACK: {}", failure.message ? failure.message : "no reason was given"),
      ConnectReason::UnspecifiedError));
}

std::string ServerUri(const ConnectOptions& options) {
  const std::string endpoint = HostAndPort(options.Host, options.Port);
  const auto& host_map = Runtime::Current().Settings().HostMap;
  const auto mapped = host_map.find(endpoint);
  return "tcp://" + (mapped == host_map.end() ? endpoint : mapped->second);
}

std::span<const MQTTProperty> Entries(const MQTTProperties* properties) {
  return properties ? std::span<const MQTTProperty>(properties->array, properties->count)
                    : std::span<const MQTTProperty>();
}

std::string TextOf(const MQTTProperty& property) {
  return {property.value.data.data, property.value.data.data + property.value.data.len};
}

Message ReadMessage(std::string_view topic, const MQTTAsync_message& received) {
  const auto* payload = static_cast<const char*>(received.payload);
  Message message{.Topic = std::string(topic),
                  .Payload = {payload, payload + received.payloadlen},
                  .Qos = static_cast<Qos>(received.qos)};
  for (const MQTTProperty& property : Entries(&received.properties)) {
    if (property.identifier == MQTTPROPERTY_CODE_SUBSCRIPTION_IDENTIFIER) {
      message.SubscriptionIdentifiers.push_back(property.value.integer4);
    } else if (property.identifier == MQTTPROPERTY_CODE_CONTENT_TYPE) {
      message.ContentType = TextOf(property);
    } else if (property.identifier == MQTTPROPERTY_CODE_PAYLOAD_FORMAT_INDICATOR) {
      message.Format = static_cast<PayloadFormat>(property.value.byte);
    }
  }
  return message;
}

size_t VariableIntegerSize(size_t value) {
  size_t size = 1;
  for (; value >= 128; value /= 128) ++size;
  return size;
}

/// The size of a whole packet, fixed header included, as Maximum Packet Size counts it.
size_t PacketSize(size_t remaining_length) { return 1 + VariableIntegerSize(remaining_length) + remaining_length; }

/// With the length in front, as the packet carries them.
size_t PropertiesSize(const MQTTProperties& properties) {
  return VariableIntegerSize(properties.length) + properties.length;
}

/// The properties of an outgoing packet. Paho copies them, and what they point to.
class Properties {
 public:
  Properties() = default;
  Properties(const Properties&) = delete;
  Properties& operator=(const Properties&) = delete;
  ~Properties() { MQTTProperties_free(&list_); }

  void Add(MQTTProperty property) { MQTTProperties_add(&list_, &property); }
  const MQTTProperties& Get() const { return list_; }

 private:
  MQTTProperties list_ = MQTTProperties_initializer;
};

}  // namespace

/// A TCP connection by its two ends, which no other live socket shares: a descriptor that Paho has closed, and that
/// something else has opened since, does not match.
struct Session::Endpoint {
  int Socket = -1;
  sockaddr_storage Local{};
  sockaddr_storage Peer{};

  static std::optional<Endpoint> Of(int socket) {
    Endpoint endpoint{.Socket = socket};
    socklen_t local_size = sizeof(endpoint.Local);
    socklen_t peer_size = sizeof(endpoint.Peer);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&endpoint.Local), &local_size) != 0 ||
        getpeername(socket, reinterpret_cast<sockaddr*>(&endpoint.Peer), &peer_size) != 0) {
      return std::nullopt;
    }
    return endpoint;
  }

  bool operator==(const Endpoint& other) const {
    return Socket == other.Socket && std::memcmp(&Local, &other.Local, sizeof(Local)) == 0 &&
           std::memcmp(&Peer, &other.Peer, sizeof(Peer)) == 0;
  }

  /// Ends the connection at once: whatever Paho writes afterwards, a DISCONNECT included, goes nowhere. False where the
  /// socket is no longer this connection's.
  bool Drop() const { return Of(Socket) == *this && shutdown(Socket, SHUT_RDWR) == 0; }
};

struct Session::Noted {
  bool ConnectSent = false;
  std::shared_ptr<const Endpoint> Endpoint;
  /// A CONNECT that goes out under the id from now until the release is dropped as it does.
  bool Doomed = false;
};

namespace {

using Noted = Session::Noted;

/// The socket of each connection that Paho has sent a CONNECT on, by client id. Paho names a connection's socket only
/// in its protocol trace, which is one for the process, and so is this. A client id of more than about 160 bytes does
/// not fit in Paho's trace line, and two connections that share one at the same time cannot be told apart: such a
/// connection is not found, and Paho still sends its DISCONNECT as its handle is destroyed. Neither is then cut off
/// for the other, and a CONNECT seen under the id counts for both.
class Sockets {
 public:
  /// Never destroyed: Paho's threads may trace while the process exits.
  static Sockets& Instance() {
    static Sockets& sockets = *new Sockets;
    return sockets;
  }

  /// Paho traces every packet while the level is this low, so it is only while a connection is being opened.
  void StartWatching() {
    const std::lock_guard lock(mutex_);
    if (watchers_++ == 0) MQTTAsync_setTraceLevel(MQTTASYNC_TRACE_PROTOCOL);
  }
  void StopWatching() {
    const std::lock_guard lock(mutex_);
    if (--watchers_ == 0) MQTTAsync_setTraceLevel(MQTTASYNC_TRACE_FATAL);
  }

  /// From before Paho is asked to connect under the id until that handle is destroyed.
  void Enlist(const std::string& client_id) {
    const std::lock_guard lock(mutex_);
    ++users_[client_id];
  }
  /// `doomed` as `TakeEnded` answered for the handle, whose release ends that for another handle under the id too.
  Noted Release(const std::string& client_id, bool doomed) {
    const std::lock_guard lock(mutex_);
    if (doomed) doomed_.erase(client_id);
    if (--users_[client_id] != 0) return {};
    users_.erase(client_id);
    doomed_.erase(client_id);
    return TakeLocked(client_id);
  }

  /// For a connection that Paho has reported open: the socket noted under its id is its own, or unknown.
  Noted TakeOpened(const std::string& client_id) {
    const std::lock_guard lock(mutex_);
    return TakeLocked(client_id);
  }

  /// For a connection that ends before it was seen open, whose CONNECT may not have gone out yet: under an id that
  /// another connection shares, the socket noted may be that one's. With `drop_later`, the socket of a CONNECT that
  /// goes out under the id from now until the release is dropped at once.
  Noted TakeEnded(const std::string& client_id, bool drop_later) {
    const std::lock_guard lock(mutex_);
    if (UsersLocked(client_id) != 1) return {.ConnectSent = by_client_.contains(client_id)};
    if (drop_later) doomed_.insert(client_id);
    Noted noted = TakeLocked(client_id);
    noted.Doomed = drop_later;
    return noted;
  }

 private:
  Sockets() {
    MQTTAsync_setTraceCallback([](MQTTASYNC_TRACE_LEVELS level, char* line) {
      if (level == MQTTASYNC_TRACE_PROTOCOL) Instance().Note(line);
    });
    MQTTAsync_setTraceLevel(MQTTASYNC_TRACE_FATAL);
  }

  // "20240101 120000.000 7 client-id -> CONNECT version 5 clean: 1 (0)", written on the socket's thread right after
  // the CONNECT, while the socket is surely that client's.
  void Note(std::string_view line) {
    constexpr std::string_view kMarker = " -> CONNECT version ";
    const size_t marker = line.rfind(kMarker);
    if (marker == std::string_view::npos) return;
    const std::string_view head = line.substr(0, marker);
    size_t start = 0;
    for (int skipped = 0; skipped < 2 && start != std::string_view::npos; ++skipped) {
      start = head.find(' ', start);
      if (start != std::string_view::npos) ++start;
    }
    const size_t end = start == std::string_view::npos ? start : head.find(' ', start);
    if (end == std::string_view::npos) return;
    int socket = -1;
    if (std::from_chars(head.data() + start, head.data() + end, socket).ptr != head.data() + end) return;
    const std::optional<Session::Endpoint> endpoint = Session::Endpoint::Of(socket);
    const std::string client_id(head.substr(end + 1));
    const std::lock_guard lock(mutex_);
    // A second connection under the same id, before the first has been taken, leaves neither known.
    const auto [entry, added] = by_client_.try_emplace(client_id, endpoint);
    if (!added) {
      entry->second.reset();
    } else if (doomed_.contains(client_id) && UsersLocked(client_id) == 1) {
      // Paho has not read a CONNACK yet, so it has not taken the connection for open.
      if (endpoint) endpoint->Drop();
      entry->second.reset();
    }
  }

  int UsersLocked(const std::string& client_id) const {
    const auto found = users_.find(client_id);
    return found == users_.end() ? 0 : found->second;
  }

  Noted TakeLocked(const std::string& client_id) {
    const auto found = by_client_.find(client_id);
    if (found == by_client_.end()) return {};
    Noted noted{.ConnectSent = true};
    if (found->second) noted.Endpoint = std::make_shared<const Session::Endpoint>(*found->second);
    by_client_.erase(found);
    return noted;
  }

  std::mutex mutex_;
  int watchers_ = 0;
  std::map<std::string, std::optional<Session::Endpoint>> by_client_;
  /// How many handles use each id.
  std::map<std::string, int> users_;
  std::set<std::string> doomed_;
};

}  // namespace

/// The one thread that calls Paho. Paho holds a process-wide lock while it looks up a name and while it calls back, so
/// a call from any other thread could stall a frame, or meet a handler that waits for its caller.
class Session::Worker {
 public:
  Worker() : stopping_(Runtime::Current().Stopping.Subscribe([this] { Stop(); })) {}

  ThreadPool Thread{1};
  /// The sessions that have a handle, which Paho's callbacks point to. Used on that thread only.
  std::set<std::shared_ptr<Session>> Open;

  /// Shared, because a session may be released after the runtime's objects are.
  struct Holder {
    std::shared_ptr<Worker> Shared = std::make_shared<Worker>();
  };

 private:
  void Stop() {
    Thread.Stop();
    const std::set<std::shared_ptr<Session>> open = Open;
    for (const auto& session : open) session->Destroy();
    // The timers have stopped, so the wait for Paho is bounded by the system's clock here.
    const auto deadline = std::chrono::steady_clock::now() + kOverWait;
    for (const auto& session : open) session->DestroyBy(deadline);
  }

  Subscription stopping_;
};

struct Session::Operation {
  Session& Owner;
  Subscription Pending = Runtime::Current().TrackWork();
  CompletionSource<> Done;
};

Session::Session(std::function<void(const Message&)> on_message)
    : on_message_(std::move(on_message)), worker_(Runtime::Current().Get<Worker::Holder>().Shared) {
  Sockets::Instance();
}

Session::~Session() = default;

void Session::Post(std::function<void()> job) {
  worker_->Thread.Post([self = shared_from_this(), job = std::move(job),
                        pending = std::make_shared<Subscription>(Runtime::Current().TrackWork())] { job(); });
}

Task<ConnectResult> Session::Open(ConnectOptions options) {
  Post([this, options = std::move(options)] {
    if (stopped_) return;
    {
      const std::lock_guard lock(mutex_);
      handshake_ = Runtime::Current().TrackWork();
    }
    if (const int status = Connect(options); status != MQTTASYNC_SUCCESS) {
      NoteEnd({}, Failure(MQTTAsync_strerror(status)));
      NoteOver();
    }
  });
  return opened_.GetTask();
}

int Session::Connect(const ConnectOptions& options) {
  client_id_ = options.ClientId.empty() ? Guid::NewGuid().ToCompactString() : options.ClientId;
  MQTTAsync_createOptions create = MQTTAsync_createOptions_initializer5;
  const int status = MQTTAsync_createWithOptions(&handle_, ServerUri(options).c_str(), client_id_.c_str(),
                                                 MQTTCLIENT_PERSISTENCE_NONE, nullptr, &create);
  if (status != MQTTASYNC_SUCCESS) return status;
  worker_->Open.insert(shared_from_this());

  const auto on_lost = [](void* self, char*) {
    Self(self).NoteEnd({});
    Self(self).NoteOver();
  };
  const auto on_message = [](void* self, char* topic, int length, MQTTAsync_message* received) {
    const ScopeExit release([&] {
      MQTTAsync_freeMessage(&received);
      MQTTAsync_free(topic);
    });
    // The length is given only for a topic that holds a NUL.
    RunGuarded(
        [&] { Self(self).on_message_(ReadMessage(length > 0 ? std::string_view(topic, length) : topic, *received)); });
    return 1;
  };
  MQTTAsync_setCallbacks(handle_, this, on_lost, on_message, nullptr);
  MQTTAsync_setDisconnected(handle_, this, [](void* self, MQTTProperties* properties, MQTTReasonCodes reason) {
    Disconnection disconnection{.Reason = static_cast<DisconnectReason>(reason)};
    for (const MQTTProperty& property : Entries(properties)) {
      if (property.identifier == MQTTPROPERTY_CODE_REASON_STRING) disconnection.ReasonString = TextOf(property);
    }
    // The receive thread reports this as it handles the broker's last packet.
    Self(self).NoteEnd(std::move(disconnection));
    Self(self).NoteOver();
  });

  MQTTAsync_connectOptions connect = MQTTAsync_connectOptions_initializer5;
  connect.keepAliveInterval = static_cast<int>(options.KeepAlive.count());
  connect.cleanstart = 1;
  connect.connectTimeout = static_cast<int>(options.Timeout.count()) + 1;  // the caller's token comes first
  connect.username = options.UserName.c_str();
  if (options.Password) connect.binarypwd = {static_cast<int>(options.Password->size()), options.Password->data()};
  connect.context = this;
  connect.onSuccess5 = [](void* self, MQTTAsync_successData5* success) {
    Self(self).NoteOpened({.SessionPresent = success->alt.connect.sessionPresent != 0}, success->properties);
  };
  connect.onFailure5 = [](void* self, MQTTAsync_failureData5* failure) { Self(self).NoteFailedOpening(*failure); };
  watching_ = true;
  Sockets::Instance().StartWatching();
  Sockets::Instance().Enlist(client_id_);
  enlisted_ = true;
  const int started = MQTTAsync_connect(handle_, &connect);
  if (started != MQTTASYNC_SUCCESS) StopWatching();
  return started;
}

void Session::StopWatching() {
  if (watching_.exchange(false)) Sockets::Instance().StopWatching();
}

void Session::NoteOpened(ConnectResult result, const MQTTProperties& properties) {
  for (const MQTTProperty& property : Entries(&properties)) {
    if (property.identifier == MQTTPROPERTY_CODE_MAXIMUM_PACKET_SIZE) max_packet_size_ = property.value.integer4;
  }
  const std::lock_guard lock(mutex_);
  Note(Sockets::Instance().TakeOpened(client_id_));
  StopWatching();
  if (end_) return;
  established_ = true;
  Runtime::Current().PostToPool([opened = opened_, result] { opened.TrySetResult(result); });
  handshake_.Reset();
}

void Session::NoteFailedOpening(const MQTTAsync_failureData5& failure) {
  std::unique_lock lock(mutex_);
  Note(Sockets::Instance().TakeEnded(client_id_, false));
  const bool connect_sent = connect_sent_;
  lock.unlock();
  NoteEnd({}, ConnectFailure(failure, connect_sent));
  NoteOver();
}

void Session::Note(Noted noted) {
  connect_sent_ = connect_sent_ || noted.ConnectSent;
  if (noted.Endpoint) endpoint_ = std::move(noted.Endpoint);
}

// Paho can report one end in several ways. The first tells the most.
void Session::NoteEnd(Disconnection disconnection, std::exception_ptr open_error, bool farewell) {
  const std::lock_guard lock(mutex_);
  if (end_) return;
  farewell_ = farewell;
  end_ = std::move(disconnection);
  end_->WasConnected = established_;
  open_error_ = std::move(open_error);
  Post([this] { Destroy(); });
}

void Session::Close() { NoteEnd({}); }

void Session::Disconnect() {
  // Paho sends the DISCONNECT of a connection that still stands as it destroys the handle.
  NoteEnd({.Reason = DisconnectReason::NormalDisconnection}, nullptr, true);
}

void Session::NoteOver() {
  std::unique_lock lock(mutex_);
  over_ = true;
  lock.unlock();
  over_seen_.notify_all();
  Post([this] { Destroy(); });
}

// Paho's receive thread lets go of its lock between reading a packet and handing it to the packet's handle, and never
// frees one whose handle has gone in between. A handle is destroyed once Paho has seen its connection end, since by
// then it has handed over every packet that it read from the socket, or once it has waited too long for that.
void Session::Destroy() {
  if (!std::exchange(stopped_, true)) Stop();
  if (released_) return;
  {
    const std::lock_guard lock(mutex_);
    if (awaits_over_ && !over_ && !waited_out_) return;
  }
  Release();
}

void Session::Stop() {
  // Paho writes a CONNECT and traces it under its lock, which this takes, so one that has gone out is noted by now.
  if (handle_) MQTTAsync_isConnected(handle_);
  std::unique_lock lock(mutex_);
  // Only a clean stop says goodbye. Paho takes a connection for open as it reads the CONNACK, a moment before it
  // reports it, so the socket is dropped at whatever stage the connection stands, and one whose CONNECT goes out
  // before the handle is gone is dropped as it does.
  if (enlisted_ && !established_) {
    Noted noted = Sockets::Instance().TakeEnded(client_id_, !farewell_);
    doomed_ = noted.Doomed;
    Note(std::move(noted));
  }
  const std::shared_ptr<const Endpoint> endpoint = farewell_ ? nullptr : endpoint_;
  // Its CONNECT went out on that socket, and the id counts only while one may still go out under it.
  if (endpoint && std::exchange(enlisted_, false)) Note(Sockets::Instance().Release(client_id_, doomed_));
  const bool connect_dropped_later = doomed_ && !connect_sent_;
  lock.unlock();
  const bool shut = endpoint && endpoint->Drop();

  lock.lock();
  // A clean stop, and a connection that cannot be told apart from another under its id, end as the handle goes.
  awaits_over_ = handle_ && !over_ && (shut || connect_dropped_later);
  Runtime& runtime = Runtime::Current();
  for (const Operation& operation : operations_) {
    runtime.PostToPool([done = operation.Done] { done.TrySetException(Failure("it ended")); });
  }
  if (established_) {
    runtime.PostToPool([ended = ended_, end = end_.value_or(Disconnection())] { ended.TrySetResult(end); });
  } else {
    // Given up on, unless Paho said why.
    std::exception_ptr error = open_error_;
    if (!error && connect_sent_) {
      error = std::make_exception_ptr(
          ConnectFailedError("The broker sent no CONNACK in time.", ConnectReason::UnspecifiedError));
    }
    if (!error) error = Failure("the connection did not open in time");
    runtime.PostToPool([opened = opened_, error] { opened.TrySetException(error); });
  }
  // Paho sees the end of a socket that was shut in a moment, without time passing or anyone's answer; an opening whose
  // CONNECT is yet to be dropped goes on until the handle goes.
  if (awaits_over_ && shut) seeing_end_ = runtime.TrackWork();
  if (!awaits_over_ || shut) handshake_.Reset();
  if (awaits_over_) {
    wait_bound_ = runtime.StartTimer(kOverWait, [weak_self = weak_from_this()] {
      const auto self = weak_self.lock();
      if (!self) return;
      const std::lock_guard lock(self->mutex_);
      self->waited_out_ = true;
      self->Post([session = self.get()] { session->Destroy(); });
    });
  }
}

void Session::Release() {
  released_ = true;
  wait_bound_.Reset();
  seeing_end_.Reset();
  if (handle_) MQTTAsync_destroy(&handle_);
  std::unique_lock lock(mutex_);
  if (std::exchange(enlisted_, false)) Note(Sockets::Instance().Release(client_id_, doomed_));
  handshake_.Reset();
  // Answered at the stop. Paho calls back on none of them any more.
  const std::list<Operation> answered = std::exchange(operations_, {});
  lock.unlock();
  StopWatching();
  worker_->Open.erase(shared_from_this());
}

void Session::DestroyBy(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  over_seen_.wait_until(lock, deadline, [this] { return over_ || !awaits_over_; });
  waited_out_ = true;
  lock.unlock();
  Destroy();
}

Task<> Session::Run(Command command) {
  const CompletionSource<> done;
  Post([this, done, command = std::move(command)] {
    std::unique_lock lock(mutex_);
    Operation& operation = operations_.emplace_back(Operation{.Owner = *this, .Done = done});
    lock.unlock();

    MQTTAsync_responseOptions response = MQTTAsync_responseOptions_initializer;
    response.context = &operation;
    response.onSuccess5 = [](void* context, MQTTAsync_successData5*) {
      auto& answered = *static_cast<Operation*>(context);
      answered.Owner.Finish(answered, nullptr);
    };
    response.onFailure5 = [](void* context, MQTTAsync_failureData5* failure) {
      auto& failed = *static_cast<Operation*>(context);
      const bool refused = static_cast<int>(failure->reasonCode) >= kFirstFailureReason;
      failed.Owner.Finish(failed, refused ? nullptr : Failure(failure->message));
    };
    try {
      const int status = handle_ && !stopped_ ? command(handle_, response) : MQTTASYNC_DISCONNECTED;
      if (status != MQTTASYNC_SUCCESS) Finish(operation, Failure(MQTTAsync_strerror(status)));
    } catch (const Error&) {
      Finish(operation, std::current_exception());
    }
  });
  return done.GetTask();
}

void Session::Finish(Operation& operation, std::exception_ptr error) {
  Runtime::Current().PostToPool(
      [done = operation.Done, error = std::move(error)] { error ? done.TrySetException(error) : done.TrySetResult(); });
  const std::lock_guard lock(mutex_);
  operations_.remove_if([&](const Operation& each) { return &each == &operation; });
}

void Session::RefuseOverLimit(size_t packet_size) const {
  // A broker drops the connection on a packet that is too large, and a reconnect would only send it again.
  if (const uint32_t limit = max_packet_size_; limit != 0 && packet_size > limit) {
    throw PacketTooLargeError(packet_size, limit);
  }
}

Task<> Session::Subscribe(SubscribeOptions options) {
  for (const TopicFilter& filter : options.TopicFilters) {
    co_await Run(
        [this, filter, id = options.SubscriptionIdentifier](MQTTAsync handle, MQTTAsync_responseOptions& response) {
          Properties properties;
          if (id != 0) properties.Add({MQTTPROPERTY_CODE_SUBSCRIPTION_IDENTIFIER, {.integer4 = id}});
          // Packet id, properties, and the filter with its options byte.
          RefuseOverLimit(PacketSize(2 + PropertiesSize(properties.Get()) + 2 + filter.Topic.size() + 1));
          response.properties = properties.Get();
          return MQTTAsync_subscribe(handle, filter.Topic.c_str(), static_cast<int>(filter.Qos), &response);
        });
  }
}

Task<> Session::Unsubscribe(std::vector<std::string> topics) {
  return Run([this, topics = std::move(topics)](MQTTAsync handle, MQTTAsync_responseOptions& response) mutable {
    // Packet id, no properties, and each filter.
    size_t remaining_length = 2 + 1;
    for (const std::string& topic : topics) remaining_length += 2 + topic.size();
    RefuseOverLimit(PacketSize(remaining_length));
    std::vector<char*> texts;
    texts.reserve(topics.size());
    for (std::string& topic : topics) texts.push_back(topic.data());
    return MQTTAsync_unsubscribeMany(handle, static_cast<int>(texts.size()), texts.data(), &response);
  });
}

Task<> Session::Publish(Message message) {
  return Run([this, message = std::move(message)](MQTTAsync handle, MQTTAsync_responseOptions& response) mutable {
    Properties properties;
    if (message.Format == PayloadFormat::CharacterData) {
      properties.Add({MQTTPROPERTY_CODE_PAYLOAD_FORMAT_INDICATOR, {.byte = 1}});
    }
    if (auto& type = message.ContentType) {
      MQTTProperty property{MQTTPROPERTY_CODE_CONTENT_TYPE};
      property.value.data = {static_cast<int>(type->size()), type->data()};
      properties.Add(property);
    }
    RefuseOverLimit(PacketSize(2 + message.Topic.size() + (message.Qos == Qos::AtMostOnce ? 0 : 2) +
                               PropertiesSize(properties.Get()) + message.Payload.size()));
    MQTTAsync_message outgoing = MQTTAsync_message_initializer;
    outgoing.payload = message.Payload.data();
    outgoing.payloadlen = static_cast<int>(message.Payload.size());
    outgoing.qos = static_cast<int>(message.Qos);
    outgoing.properties = properties.Get();
    return MQTTAsync_sendMessage(handle, message.Topic.c_str(), &outgoing, &response);
  });
}

}  // namespace Tavimor::Mqtt
