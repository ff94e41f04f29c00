/*
 * Runs an HTTP/1.1 server, with TLS if it is given certificates, whose replies can go wrong on
 * purpose. One thread accepts connections and starts a thread for each; that thread reads
 * requests, records them, runs the newest matching handler and sends the reply as its `Mishap`
 * demands. A stalled reply sleeps until `Resume` or the destructor raises `ResumedBelow` past its
 * request's index. `Mutex` guards the routes, the received requests and the peers, and is not held
 * while a handler runs or a reply is written.
 */
#include "backend/server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <list>
#include <mutex>
#include <thread>

#include <fmt/core.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/connection.h"
#include "backend/listener.h"
#include "base/error.h"
#include "base/text.h"

namespace Tavimor::Sandbox {
namespace {

bool Matches(std::string_view pattern, std::string_view path) {
  return pattern.ends_with('*') ? path.starts_with(pattern.substr(0, pattern.size() - 1)) : path == pattern;
}

Reply Run(const Server::Handler& handler, const Request& request) {
  try {
    return handler(request);
  } catch (const std::exception& error) {
    // An exception that left a connection's thread would end the process, so it becomes a reply
    // that shows the client what failed.
    return {.Status = 500, .Body = Describe(error)};
  }
}

std::string SerializeHead(const Reply& reply, bool chunked) {
  // The space after the status belongs to the status line even though the reason phrase is empty.
  std::string text = fmt::format("HTTP/1.1 {} \r\n", reply.Status);
  if (!chunked) text += fmt::format("Content-Length: {}\r\n", reply.Body.size());
  for (const auto& [name, values] : reply.Headers)
    for (const std::string& value : values) text += fmt::format("{}: {}\r\n", name, value);
  return text + "\r\n";
}

std::string Serialize(const Reply& reply) {
  const bool chunked = EqualsIgnoreCase(reply.Headers.Get("Transfer-Encoding").value_or(""), "chunked");
  std::string text = SerializeHead(reply, chunked);
  if (!chunked) return text + reply.Body;
  constexpr size_t kChunkSize = 1000;
  // A body of 2500 bytes becomes chunks of 3e8, 3e8 and 1f4 bytes in hexadecimal. An empty body
  // skips the loop and sends only the closing chunk of size zero.
  for (size_t start = 0; start < reply.Body.size(); start += kChunkSize) {
    const std::string_view chunk = std::string_view(reply.Body).substr(start, kChunkSize);
    text += fmt::format("{:x}\r\n{}\r\n", chunk.size(), chunk);
  }
  return text + "0\r\n\r\n";
}

/// The bytes at the end of a reply of `size` bytes that its mishap holds back.
size_t HeldBack(const Reply& reply, size_t size) {
  if (reply.Mishap == Mishap::None) return 0;
  const bool in_body = reply.Mishap == Mishap::StallInBody || reply.Mishap == Mishap::CutOff;
  // Half the body, rounded up: of 5 bytes the last 3 are held back, and a body of one byte is
  // still incomplete. An empty body holds back nothing, so `StallInBody` does not stall it. Other
  // mishaps that come here hold back the whole reply, head included.
  return in_body ? (reply.Body.size() + 1) / 2 : size;
}

/// Writing to a peer that has gone must fail, not end the process. Threads started from this one inherit the mask.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

template <typename Value>
void SetOption(int socket, int level, int option, Value value) {
  // The option's length follows from the argument's type, so a caller must pass exactly the type
  // that the system expects, such as `linger` for `SO_LINGER`.
  setsockopt(socket, level, option, &value, sizeof value);
}

}  // namespace

Reply Reply::Json(std::string body, int status) {
  return {.Status = status, .Body = std::move(body), .Headers = {{"Content-Type", "application/json"}}};
}

Reply Reply::Redirect(std::string_view location, int status) {
  return {.Status = status, .Headers = {{"Location", location}}};
}

class Server::State {
 public:
  explicit State(const std::vector<Certificate>& chain) {
    if (!chain.empty()) {
      tls_.reset(SSL_CTX_new(TLS_server_method()));
      Certificate::Present(chain, *tls_);
    }
    // Started last, since connections use `tls_` as soon as one is accepted. Without a chain
    // `tls_` stays null and connections get no TLS context.
    acceptor_ = std::thread([this] { Accept(); });
  }

  // The acceptor ends first, so that no peer is added afterwards. Raising `ResumedBelow` to the
  // maximum then releases present and future stalls, and shutting the sockets down makes pending
  // reads and writes fail. Without either step a join could wait forever.
  ~State() {
    Listening.Interrupt();
    acceptor_.join();
    {
      const std::lock_guard lock(Mutex);
      ResumedBelow = SIZE_MAX;
    }
    SetReachable(false);
    Resumed.notify_all();
    // Joined without holding `Mutex`, because each thread needs it to close its socket.
    for (Peer& peer : peers_) peer.Thread.join();
  }

  void SetReachable(bool reachable) {
    const std::lock_guard lock(Mutex);
    reachable_ = reachable;
    for (const Peer& peer : peers_)
      if (!reachable && !peer.Closed) shutdown(peer.Socket, SHUT_RDWR);
  }

  int StalledCount() {
    const std::lock_guard lock(Mutex);
    return static_cast<int>(std::ranges::count_if(peers_, [this](const Peer& peer) {
      // The thread of a stalled reply does not notice that its client has left, so the socket is
      // asked here. With a timeout of 0, `poll` gives 0 as long as the client has not hung up, and
      // only such connections count.
      pollfd hang_up{.fd = peer.Socket, .events = POLLRDHUP};
      const bool stalled = peer.StalledRequest && *peer.StalledRequest >= ResumedBelow;
      return (stalled || peer.Endless) && poll(&hang_up, 1, 0) == 0;
    }));
  }

  const Listener Listening;
  std::atomic<int> Handshakes = 0;
  std::atomic<size_t> EndlessBytes = 0;

  std::mutex Mutex;
  // Later routes stand at the back and are searched first. The shared pointer lets a handler run
  // after the lock is released, even if the vector grows meanwhile.
  std::vector<std::pair<std::string, std::shared_ptr<Handler>>> Routes;
  // Only ever appended to, so a request's index stays valid as its identity for stalling.
  std::vector<Request> Received;
  /// Replies to the requests before this index of Received stall no longer.
  size_t ResumedBelow = 0;
  std::condition_variable Resumed;

 private:
  struct Peer {
    int Socket;
    bool Closed = false;
    /// The index of the last request whose reply stalled.
    std::optional<size_t> StalledRequest;
    bool Endless = false;
    std::thread Thread;
  };

  void Accept() {
    // Blocked in this thread, before it starts any other, so the connections' threads inherit the
    // mask while the threads of the server's user keep theirs.
    BlockBrokenPipeSignal();
    for (int socket = Listening.Accept(); socket >= 0; socket = Listening.Accept()) {
      const std::lock_guard lock(Mutex);
      peers_.remove_if([](Peer& peer) {
        // Joining under the lock cannot deadlock: a thread sets `Closed` as its last step under
        // `Mutex`, so whoever sees it set knows that the thread needs the lock no more.
        if (peer.Closed) peer.Thread.join();
        return peer.Closed;
      });
      // The system completes connects by itself while the socket listens, so an unreachable server
      // still accepts and then ends the connection at once.
      if (!reachable_) shutdown(socket, SHUT_RDWR);
      Peer& peer = peers_.emplace_back(socket);
      // The new thread needs `Mutex` to set `Closed`, so `peer.Thread` is assigned before anyone
      // can try to join it.
      peer.Thread = std::thread([this, &peer] {
        Serve(peer);
        const std::lock_guard closing(Mutex);
        close(peer.Socket);
        peer.Closed = true;
      });
    }
  }

  void Serve(Peer& peer) {
    Connection connection(peer.Socket, tls_.get());
    if (!connection.Handshake()) return;
    ++Handshakes;
    while (const std::optional<Request> request = connection.ReadRequest()) {
      // Recorded before the handler runs, so requests that end in 404, an exception or a stall are
      // counted too.
      const auto [index, handler] = Record(*request);
      const Reply reply = handler ? Run(*handler, *request) : Reply{.Status = 404};
      // Lingering switched on with a time of zero makes the later `close` send a reset instead of
      // an orderly end. Nothing of the reply is written.
      if (reply.Mishap == Mishap::Reset) return SetOption(peer.Socket, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1});
      if (!Send(peer, connection, reply, index)) return;
    }
  }

  /// The request's index, and its handler if it has one.
  std::pair<size_t, std::shared_ptr<Handler>> Record(const Request& request) {
    const std::lock_guard lock(Mutex);
    Received.push_back(request);
    const auto route = std::find_if(Routes.rbegin(), Routes.rend(),
                                    [&](const auto& candidate) { return Matches(candidate.first, request.Path); });
    return {Received.size() - 1, route == Routes.rend() ? nullptr : route->second};
  }

  /// Whether the connection can serve another request.
  bool Send(Peer& peer, Connection& connection, const Reply& reply, size_t index) {
    if (reply.Mishap == Mishap::Endless) {
      SendWithoutEnd(peer, connection, reply);
      return false;
    }
    const std::string text = Serialize(reply);
    // A text of 200 bytes with an unchunked body of 101 holds back 51 under `StallInBody`, so 149
    // are written now. Under `Stall` the split is 0 and the client sees nothing yet.
    const size_t split = text.size() - HeldBack(reply, text.size());
    // After `CutOff` the connection closes although the head has promised more bytes, which the
    // client sees as a broken body.
    if (!connection.Write(std::string_view(text).substr(0, split)) || reply.Mishap == Mishap::CutOff) return false;
    if (split == text.size()) return true;
    {
      std::unique_lock lock(Mutex);
      peer.StalledRequest = index;
      // The request with index 4 waits until `ResumedBelow` is at least 5. If `Resume` came
      // between recording and this line, the condition already holds and there is no wait.
      Resumed.wait(lock, [&] { return index < ResumedBelow; });
    }
    return connection.Write(std::string_view(text).substr(split));
  }

  /// Until a write fails: the client has gone, or the server is going.
  void SendWithoutEnd(Peer& peer, Connection& connection, Reply reply) {
    reply.Headers.Set("Transfer-Encoding", "chunked");
    if (!connection.Write(SerializeHead(reply, true))) return;
    SetEndless(peer, true);
    const std::string chunk = fmt::format("{:x}\r\n{}\r\n", 1024, std::string(1024, 'x'));
    while (connection.Write(chunk)) {
      EndlessBytes += 1024;
      // Limits the flow to about 500 chunks, or 512,000 bytes, a second, so an endless reply does
      // not take up a whole processor.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SetEndless(peer, false);
  }

  void SetEndless(Peer& peer, bool endless) {
    const std::lock_guard lock(Mutex);
    peer.Endless = endless;
  }

  Http::Owned<SSL_CTX, SSL_CTX_free> tls_;
  bool reachable_ = true;
  // A list, because each thread keeps a reference to its `Peer`, which must not move when others
  // are added or removed.
  std::list<Peer> peers_;
  std::thread acceptor_;
};

Server::Server(const std::vector<Certificate>& chain) : state_(std::make_unique<State>(chain)) {}

Server::~Server() = default;

int Server::Port() const { return state_->Listening.Port(); }

std::string Server::Address() const { return LoopbackAddress(Port()); }

void Server::On(std::string path, Handler handler) {
  const std::lock_guard lock(state_->Mutex);
  // Added without removing older routes for the same path; the newest one hides them.
  state_->Routes.emplace_back(std::move(path), std::make_shared<Handler>(std::move(handler)));
}

void Server::On(std::string path, Reply reply) { OnEach(std::move(path), {std::move(reply)}); }

void Server::OnEach(std::string path, std::vector<Reply> replies) {
  On(std::move(path), [replies = std::move(replies), given = std::make_shared<std::atomic<size_t>>()](const Request&) {
    // Two replies are given as first, second, second and so on. The atomic counter gives
    // simultaneous requests different places. With an empty list `size() - 1` wraps round, `at`
    // throws and the client gets status 500.
    return replies.at(std::min((*given)++, replies.size() - 1));
  });
}

// Wraps the handler that answers `path` now in a new route on top. A route added later for the
// same path hides the wrapper, along with a stall that has not happened yet.
void Server::StallNext(std::string path) {
  std::shared_ptr<Handler> answering;
  {
    // Held only for the search, since `On` takes the same mutex, which is not recursive.
    const std::lock_guard lock(state_->Mutex);
    const auto route = std::find_if(state_->Routes.rbegin(), state_->Routes.rend(),
                                    [&](const auto& candidate) { return Matches(candidate.first, path); });
    if (route != state_->Routes.rend()) answering = route->second;
  }
  const auto stalled = std::make_shared<std::atomic<bool>>(false);
  On(std::move(path), [answering, stalled](const Request& request) {
    Reply reply = answering ? (*answering)(request) : Reply{.Status = 404};
    // `exchange` lets exactly one request stall, even if two arrive together. If the wrapped
    // handler throws, this line is not reached and the stall is left for the next request.
    if (!stalled->exchange(true)) reply.Mishap = Mishap::Stall;
    return reply;
  });
}

void Server::Resume() {
  const std::lock_guard lock(state_->Mutex);
  // With three requests received, indices 0 to 2 go on, and a later request with index 3 can stall
  // again. The bound is never lowered.
  state_->ResumedBelow = std::max(state_->ResumedBelow, state_->Received.size());
  state_->Resumed.notify_all();
}

void Server::SetReachable(bool reachable) { state_->SetReachable(reachable); }

int Server::StalledCount() const { return state_->StalledCount(); }

std::vector<Request> Server::Requests(std::string_view path) const {
  const std::lock_guard lock(state_->Mutex);
  std::vector<Request> found;
  for (const Request& request : state_->Received)
    if (Matches(path, request.Path)) found.push_back(request);
  return found;
}

size_t Server::RequestCount(std::string_view path) const {
  const std::lock_guard lock(state_->Mutex);
  return std::ranges::count_if(state_->Received, [&](const Request& request) { return Matches(path, request.Path); });
}

int Server::Handshakes() const { return state_->Handshakes; }

size_t Server::EndlessBytes() const { return state_->EndlessBytes; }

}  // namespace Tavimor::Sandbox
