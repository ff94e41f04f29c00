#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <openssl/ssl.h>

#include "backend/server.h"
#include "platform/http/openssl.h"

namespace Tavimor::Sandbox {

/// The server's end of one connection, plain or TLS. It blocks, and belongs to one thread; the socket stays the
/// caller's.
class Connection {
 public:
  Connection(int socket, SSL_CTX* tls);

  bool Handshake();
  /// None when the peer has gone or does not speak HTTP.
  std::optional<Request> ReadRequest();
  bool Write(std::string_view bytes);

 private:
  bool ReadMore();
  std::optional<std::string> ReadLine();
  std::string Take(size_t size);

  int socket_;
  Http::Owned<SSL, SSL_free> tls_;
  std::string unread_;
};

}  // namespace Tavimor::Sandbox
