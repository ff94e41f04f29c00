#include "backend/listener.h"

#include <system_error>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/error.h"

namespace Tavimor::Sandbox {

Listener::Listener() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (bind(socket_, generic, size) || listen(socket_, SOMAXCONN) || getsockname(socket_, generic, &size)) {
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
    if (peer < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    const int on = 1;
    if (peer >= 0) setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return peer;
  }
}

void Listener::Interrupt() const { shutdown(socket_, SHUT_RDWR); }

}  // namespace Tavimor::Sandbox
