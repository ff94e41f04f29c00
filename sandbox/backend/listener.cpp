/*
 * Provides three kinds of loopback port: one that accepts connections, one that leaves them
 * unanswered and one that refuses them. Each binds a socket to a port that the system picks, and
 * holds it until destruction. What follows the bind makes the difference: Listener listens,
 * UnansweringPort also fills its own queue, and RefusingPort does not listen at all.
 */
#include "backend/listener.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/error.h"

namespace Tavimor::Sandbox {
namespace {

/// Binds `socket` to a free loopback port, and tells where in `address`; false, with errno set, where it cannot.
bool BindToLoopback(int socket, sockaddr_in& address) {
  // The port is left at 0, which asks the system for a free one; getsockname then writes the
  // chosen port over it in network byte order, hence the ntohs in the callers.
  address = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  return bind(socket, generic, size) == 0 && getsockname(socket, generic, &size) == 0;
}

}  // namespace

Listener::Listener() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  if (!BindToLoopback(socket_, address) || listen(socket_, SOMAXCONN)) {
    // Read before close, which may overwrite errno. The close is needed because a constructor that
    // throws gets no destructor call.
    const std::string reason = std::generic_category().message(errno);
    close(socket_);
    throw IoError("Could not listen on loopback: " + reason);
  }
  port_ = ntohs(address.sin_port);
}

Listener::~Listener() { close(socket_); }

int Listener::Accept() const {
  for (;;) {
    const int peer = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    // These two errors concern a signal or a single client, not the listening socket, so waiting
    // goes on. Other errors reach the caller as a negative number, as happens after Interrupt.
    if (peer < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    const int on = 1;
    if (peer >= 0) setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return peer;
  }
}

// On Linux this wakes a thread blocked in Accept. Closing instead would free the descriptor number
// for reuse while that thread may still be using it.
void Listener::Interrupt() const { shutdown(socket_, SHUT_RDWR); }

UnansweringPort::UnansweringPort()
    : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      filler_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
  sockaddr_in address{};
  // A backlog of 0 holds one connection that has not been accepted.
  if (!BindToLoopback(socket_, address) || listen(socket_, 0) ||
      (connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)) {
    const std::string reason = std::generic_category().message(errno);
    close(socket_);
    close(filler_);
    throw IoError("Could not fill a loopback port: " + reason);
  }
  pollfd filled{.fd = filler_, .events = POLLOUT};
  // The filler's connect does not block, so this waits up to a second for it to complete. It then
  // occupies the queue's one place, and the system leaves later attempts without an answer.
  poll(&filled, 1, 1000);
  port_ = ntohs(address.sin_port);
}

bool UnansweringPort::IsBeingDialled() const {
  // "  0: 0100007F:9C40 0100007F:1F90 02 ...": a local and a remote address, and the state, 2 for a SYN sent.
  std::ifstream table("/proc/net/tcp");
  // For port 8080 this is ":1F90 02 ". The state directly follows the remote address, so a match
  // is a socket dialling this port, not one bound to it.
  const std::string dialling = fmt::format(":{:04X} 02 ", port_);
  for (std::string line; std::getline(table, line);) {
    if (line.find(dialling) != std::string::npos) return true;
  }
  return false;
}

UnansweringPort::~UnansweringPort() {
  close(filler_);
  close(socket_);
}

// A port that is bound without listening refuses connects. SO_REUSEADDR, set before the bind, lets
// a server that sets it too listen on the same port on Linux, which is how Broker's process can
// use the port held here.
RefusingPort::RefusingPort() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  const int on = 1;
  if (setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) || !BindToLoopback(socket_, address)) {
    const std::string reason = std::generic_category().message(errno);
    close(socket_);
    throw IoError("Could not take a loopback port: " + reason);
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { close(socket_); }

}  // namespace Tavimor::Sandbox
