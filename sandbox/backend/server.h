#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/certificate.h"
#include "platform/http/headers.h"

namespace Tavimor::Sandbox {

/// A request as it arrived: nothing is decoded, and no header is added or dropped.
struct Request {
  std::string Method;
  std::string Path;
  /// What follows the "?".
  std::string Query;
  Http::Headers Headers;
  std::string Body;
};

/// How a reply goes wrong.
enum class Mishap {
  None,
  /// Nothing is sent until Server::Resume.
  Stall,
  /// The headers and half of the body are sent, the rest after Server::Resume.
  StallInBody,
  /// The connection is closed after the headers and half of the body.
  CutOff,
  /// The connection is reset in place of an answer. A client repeats a request that fails so on a kept connection.
  Reset,
  /// The headers are sent, and then a chunked body that never ends: 1 KiB every 2 ms, until the client goes.
  Endless,
};

/// An answer. It is sent as it stands, with only "Content-Length" added; or, if it has "Transfer-Encoding: chunked",
/// with its body in chunks of 1000 bytes.
struct Reply {
  int Status = 200;
  std::string Body;
  Http::Headers Headers;
  Sandbox::Mishap Mishap = Mishap::None;

  static Reply Json(std::string body, int status = 200);
  static Reply Redirect(std::string_view location, int status = 302);
};

/// A scripted HTTP/1.1 server on a free loopback port, listening from its construction to its destruction. Each
/// connection has a thread, on which handlers run; every member may be called from any thread.
class Server {
 public:
  using Handler = std::function<Reply(const Request&)>;

  /// Speaks TLS and presents exactly `chain`, leaf first; with an empty one it speaks plain HTTP.
  explicit Server(const std::vector<Certificate>& chain = {});
  ~Server();

  int Port() const;
  /// "127.0.0.1:port", as the host map wants it.
  std::string Address() const;

  /// Answers `path`, or with a final "*" every path that begins so. The latest route that matches wins. A path without
  /// one gets 404, and a handler that throws gives 500 with the error's text.
  void On(std::string path, Handler handler);
  void On(std::string path, Reply reply);
  /// Gives one reply after the other, and then the last one again and again.
  void OnEach(std::string path, std::vector<Reply> replies);
  /// Holds back the whole of the next reply to `path`, whatever the route that answers it gives, until Resume.
  void StallNext(std::string path);
  /// Lets the stalled replies to all requests received so far go on.
  void Resume();
  /// The stalled and the endless replies for which a client is still waiting.
  int StalledCount() const;
  /// The bytes of endless bodies sent so far.
  size_t EndlessBytes() const;

  /// Becoming unreachable ends every connection, and from then on each new one at once.
  void SetReachable(bool reachable);

  /// The requests received so far, oldest first; `path` is matched as in On.
  std::vector<Request> Requests(std::string_view path = "*") const;
  size_t RequestCount(std::string_view path = "*") const;
  /// The connections established so far; over TLS, those whose handshake succeeded.
  int Handshakes() const;

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace Tavimor::Sandbox
