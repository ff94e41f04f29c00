/*
 * Reads HTTP requests from a socket and writes bytes back, through OpenSSL if a TLS context was
 * given, in which case Handshake has to come first. ReadMore appends what arrives to unread_, and
 * ReadLine and Take remove it from the front. Bytes that arrive beyond one request thus wait there
 * for the next ReadRequest.
 */
#include "backend/connection.h"

#include <array>
#include <charconv>

#include <sys/socket.h>

namespace Tavimor::Sandbox {
namespace {

// "GET /a?b=1 HTTP/1.1" gives the method "GET", the path "/a" and the query "b=1". With fewer than
// two spaces both searches find the same position, which also rejects the empty line that stands
// for a closed connection.
std::optional<Request> ParseRequestLine(std::string_view line) {
  const size_t after_method = line.find(' ');
  const size_t after_target = line.rfind(' ');
  if (after_method == after_target) return std::nullopt;
  const std::string_view target = line.substr(after_method + 1, after_target - after_method - 1);
  const size_t mark = target.find('?');
  return Request{.Method = std::string(line.substr(0, after_method)),
                 .Path = std::string(target.substr(0, mark)),
                 .Query = mark == target.npos ? "" : std::string(target.substr(mark + 1))};
}

size_t BodySize(const Request& request) {
  const std::string text = request.Headers.Get("Content-Length").value_or("");
  size_t size = 0;
  // Where the text does not begin with a digit, size stays 0, so a request without Content-Length
  // has an empty body.
  std::from_chars(text.data(), text.data() + text.size(), size);
  return size;
}

}  // namespace

Connection::Connection(int socket, SSL_CTX* tls) : socket_(socket), tls_(tls ? SSL_new(tls) : nullptr) {}

bool Connection::Handshake() { return !tls_ || (SSL_set_fd(tls_.get(), socket_) == 1 && SSL_accept(tls_.get()) == 1); }

std::optional<Request> Connection::ReadRequest() {
  std::optional<Request> request = ParseRequestLine(ReadLine().value_or(""));
  if (!request) return std::nullopt;
  // A lost connection gives nullopt, which is unequal to "", so it enters the loop and is rejected
  // there; an empty line ends the headers.
  for (auto line = ReadLine(); line != ""; line = ReadLine())
    if (!line || !request->Headers.AddLine(*line)) return std::nullopt;

  const size_t size = BodySize(*request);
  while (unread_.size() < size)
    if (!ReadMore()) return std::nullopt;
  request->Body = Take(size);
  return request;
}

bool Connection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // SSL_write takes its length as an int, so a large buffer goes out in pieces of at most 1 MiB.
    // Either call may accept less than it was offered, and the loop then continues with the rest.
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20));
    const ssize_t sent = tls_ ? SSL_write(tls_.get(), bytes.data(), size) : send(socket_, bytes.data(), size, 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(sent);
  }
  return true;
}

bool Connection::ReadMore() {
  std::array<char, 16384> block;
  const ssize_t size =
      tls_ ? SSL_read(tls_.get(), block.data(), block.size()) : recv(socket_, block.data(), block.size(), 0);
  if (size > 0) unread_.append(block.data(), size);
  return size > 0;
}

std::optional<std::string> Connection::ReadLine() {
  size_t end = 0;
  while ((end = unread_.find("\r\n")) == unread_.npos)
    if (!ReadMore()) return std::nullopt;
  // For "Host: a\r\n" end is 7: nine bytes leave the buffer and seven are returned.
  return Take(end + 2).substr(0, end);
}

std::string Connection::Take(size_t size) {
  std::string taken = unread_.substr(0, size);
  unread_.erase(0, size);
  return taken;
}

}  // namespace Tavimor::Sandbox
