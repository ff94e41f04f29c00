#pragma once

#include <string>

namespace Tavimor::Sandbox {

/// A socket that listens on a free loopback port.
class Listener {
 public:
  Listener();
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int Port() const { return port_; }

  /// Blocks until a peer connects, and gives its socket; a negative number after `Interrupt`.
  int Accept() const;
  /// From any thread: ends the listening.
  void Interrupt() const;

 private:
  int socket_;
  int port_ = 0;
};

/// A loopback port that completes no handshake: its one place in the queue is taken and nothing accepts, so the
/// system drops every later connect's first packet, as a host that is down does.
class UnansweringPort {
 public:
  UnansweringPort();
  ~UnansweringPort();
  UnansweringPort(const UnansweringPort&) = delete;
  UnansweringPort& operator=(const UnansweringPort&) = delete;

  int Port() const { return port_; }
  /// Whether a connect to it is waiting for an answer.
  bool IsBeingDialled() const;

 private:
  int socket_;
  int filler_;
  int port_ = 0;
};

/// A loopback port that refuses every connect: it is bound, and nothing listens on it. The system gives it to no other
/// socket that asks for a free port, but a server that is told to listen on it may, if it reuses addresses as
/// Mosquitto does, and the port stays taken after that server ends.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int Port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

/// "127.0.0.1:port", as the host map wants it.
inline std::string LoopbackAddress(int port) { return "127.0.0.1:" + std::to_string(port); }

}  // namespace Tavimor::Sandbox
