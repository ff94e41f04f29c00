#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/url.h"
#include "platform/http/error.h"
#include "platform/http/message.h"
#include "platform/http/server_certificate.h"

namespace Tavimor::Http {

class Connections;
class Exchange;
struct Outgoing;

/// Chooses the IP address of a new connection to `host`; an empty text leaves that to the system's resolver. The host
/// map applies to the choice, and TLS still uses `host`. An error of the step fails the request as Failure::Connect.
using ConnectStep = std::function<Task<std::string>(std::string host, CancellationToken token)>;

struct ClientOptions {
  /// Completes relative URLs.
  std::string BaseAddress;
  /// The server's name, where `BaseAddress` holds only its IP address. Requests to that origin then go to the address
  /// under this name, in the "Host" header and in the certificate check alike.
  std::string BaseName;
  /// The URL of a proxy; empty for direct connections.
  std::string Proxy;
  /// Asks for gzip and deflate, and decodes them. A decoded coding leaves the response's headers.
  bool Decompress = true;
  /// Without one, the runtime's default check decides.
  Http::CertificateCheck CertificateCheck;
  Http::ConnectStep ConnectStep;
};

/// An answer whose status and headers are in, and whose body may still be on its way.
struct Answer {
  int Status = 0;
  Http::Headers Headers;
  /// Ends with the whole decoded body, or with what cut it short: the client's time-out bounds it, as it bounds the
  /// whole request, but the request's token no longer does. Whoever wants no body lets it go with `IgnoreError`.
  Task<std::string> Body;
};

/// A download under way.
struct Download {
  /// The answer. A successful one has no body: that is safely in the file. Any other end leaves the file as it was.
  Task<Response> Done;
  std::shared_ptr<const std::atomic<int64_t>> Counter;

  /// The bytes of the body that have arrived, before any decoding. Readable from any thread.
  int64_t BytesReceived() const { return *Counter; }
};

/// Sends HTTP requests, in parallel and over kept connections, and follows redirects. It is held by `shared_ptr`,
/// usable from any thread, and its tasks end on the pool. A redirect's body is received and thrown away undecoded,
/// whatever its coding, so that its connection serves the target; on every road, a download's too, the client's
/// time-out bounds it.
///
/// Any status is an answer. Without one a task ends with a RequestError; with a CancelledError when the token is
/// cancelled; or with a CancelledError caused by a TimeoutError when the client's time-out passes. FailureOf tells
/// them apart. A malformed URL and a body that cannot be decoded are FormatErrors.
class Client : public std::enable_shared_from_this<Client> {
 public:
  static constexpr std::chrono::seconds kDefaultTimeout{100};
  /// A download has no time-out, but fails as Failure::Timeout after this long without a byte of its answer; a redirect
  /// and a body that is thrown away are none.
  static constexpr std::chrono::seconds kDownloadSilence{30};

  explicit Client(ClientOptions options = {});

  const std::string& BaseAddress() const { return options_.BaseAddress; }
  /// Whether a request to `url` would go to the origin of the base address.
  bool IsAtBase(const std::string& url) const;

  /// Bounds a whole request, from the connect step to the last byte of the body, on the runtime's real-time clock.
  Duration Timeout() const { return timeout_; }
  void SetTimeout(Duration timeout) { timeout_ = timeout; }

  /// Every request takes a copy of these when it is made.
  Headers DefaultHeaders() const;
  /// Changes them in one step: a request sees all that `edit` does or nothing, and nothing at all if it throws.
  /// It runs under the client's lock.
  void EditDefaultHeaders(const std::function<void(Headers&)>& edit);

  Task<Response> Send(Request request, CancellationToken token = {});
  /// Sends as `Send` does, but ends once the status and headers of the final answer are in. From then on the server has
  /// acted on the request, so `token` no longer applies: the body follows in the answer, whatever becomes of the
  /// caller.
  Task<Answer> Begin(Request request, CancellationToken token = {});
  /// Streams the body of a successful answer to `file`, whose folder must exist.
  Download StartDownload(Request request, std::filesystem::path file, CancellationToken token = {});

 private:
  std::optional<Url> Locate(const std::string& from, const std::string& url) const;
  bool IsNamedBase(const Url& target) const;
  std::shared_ptr<Outgoing> Prepare(Request request) const;
  Task<Response> SaveTo(std::filesystem::path file, Request request, std::shared_ptr<std::atomic<int64_t>> counter,
                        CancellationToken token);
  /// An exchange whose answer has begun, or that has closed without one.
  struct Underway {
    std::shared_ptr<Http::Exchange> Exchange;
    Task<> Closed;
    /// Whether the headers of an answer that is no redirect are in.
    bool Answered = false;
  };

  /// `token` can cut the request short at any time, `until_answer` only until the final answer's headers are in.
  Task<Underway> FollowRedirects(std::shared_ptr<Outgoing> outgoing, CancellationToken token,
                                 CancellationToken until_answer);
  Task<Underway> SendOnce(std::shared_ptr<const Outgoing> outgoing, CancellationToken token,
                          CancellationToken until_answer);
  static Task<std::string> ReadBody(Underway underway, CancellationSource limit);
  Task<std::string> ChooseAddress(std::string host, CancellationToken token);
  std::optional<std::string> LastAddress(const std::string& host) const;

  const ClientOptions options_;
  const std::optional<Url> base_;
  /// Null when the runtime's default check, and so its connections, serve this client.
  const std::shared_ptr<Connections> own_connections_;
  std::atomic<Duration> timeout_{kDefaultTimeout};

  mutable std::mutex mutex_;
  Headers default_headers_;
  /// By host, the connect step's latest choice: the one under which kept connections are looked for.
  std::map<std::string, std::string> last_addresses_;
};

/// Replaces the check of all of this runtime's clients that have none of their own; at first it is the standard one.
/// Connections that passed the old check are not used again.
void SetDefaultCertificateCheck(CertificateCheck check);

}  // namespace Tavimor::Http
