#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <curl/curl.h>

#include "base/duration.h"
#include "base/gzip.h"
#include "base/url.h"
#include "platform/http/message.h"
#include "platform/http/openssl.h"

namespace Tavimor {
class Runtime;
}

namespace Tavimor::Http {

/// A set of kept connections, and the check that each of them has passed. A connection is examined only when it is
/// made, so two checks must never share a set.
class Connections {
 public:
  using Handle = Owned<CURL, curl_easy_cleanup>;

  explicit Connections(CertificateCheck check);
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  const CertificateCheck& Check() const { return check_; }

  /// On the I/O thread: a handle without options that uses these connections. A few that come back are used again,
  /// because a new one allocates all its buffers anew.
  Handle TakeHandle();
  void ReturnHandle(Handle handle);

 private:
  CertificateCheck check_;
  CURLSH* share_;
  std::vector<Handle> spare_handles_;
};

/// Where a download's body goes. Both are called on the I/O thread.
struct BodySink {
  /// Takes the decoded body of a successful answer.
  std::function<void(std::string_view)> Write;
  /// Told whenever something of the final answer arrives: its status and headers, and each piece of a body that is
  /// not thrown away; with the number of that body's bytes received so far, or 0 for an answer that is no success. A
  /// redirect, an interim answer and a body that is thrown away tell it nothing.
  std::function<void(int64_t)> Progress;
};

/// A request on its way, as it is sent to one URL; a redirect changes it.
struct Outgoing {
  Request Message;
  Url Target;
  std::shared_ptr<Connections> Kept;
  std::string Proxy;
  bool Decompress = false;
  /// How long a body that is thrown away may take to arrive, from the end of its headers; none where zero.
  Duration DrainLimit{};
  /// Without one, the body is kept in the response.
  std::optional<BodySink> Sink;
};

/// Whether `response` sends the request on to another address.
bool IsRedirect(const Response& response);

/// One request and its answer on libcurl. It belongs to the I/O thread from Open to Close, and to its caller before and
/// after.
class Exchange {
 public:
  enum class Via { AnyConnection, KeptConnection };

  /// `address` stands in for the target's host when connecting, unless it is empty.
  Exchange(std::shared_ptr<const Outgoing> outgoing, const std::string& address, Via via);

  CURL* Open();
  void Close(CURLcode result);

  /// Before Open: called on the I/O thread, within libcurl, once the status and headers of an answer that is no
  /// redirect are in.
  void SetOnAnswer(std::function<void()> callback) { on_answer_ = std::move(callback); }
  /// Before Open: called on the I/O thread, within libcurl, once the headers of an answer whose body is to be thrown
  /// away are in.
  void SetOnDrain(std::function<void()> callback) { on_drain_ = std::move(callback); }
  Duration DrainLimit() const { return outgoing_->DrainLimit; }
  /// On the I/O thread: the body that is being thrown away has taken too long, and the exchange is to close with that
  /// as its failure.
  void AbandonDrain();
  /// On the I/O thread: whether the status and headers of an answer that is no redirect are in.
  bool HasAnswer() const { return has_answer_; }
  /// The status and headers of that answer, moved out, without its body. From any thread once the answer has been
  /// reported: from then on the I/O thread touches only the body.
  Response TakeHead();

  /// Only a kept connection was allowed, and there was none.
  bool LackedConnection() const { return lacked_connection_; }
  /// The answer, or the failure as an exception.
  Response TakeResponse();

 private:
  void SetRequest();
  void SetConnection();
  void SetReceivers();
  void Set(CURLoption option, auto value) { curl_easy_setopt(easy_.get(), option, value); }

  bool Verify(X509_STORE_CTX& handshake);
  void ReceiveHeaderLine(std::string_view line);
  void BeginDecoding();
  void ReceiveBody(std::string_view bytes);
  void Deliver(std::string_view bytes);
  bool GoesToSink() const { return outgoing_->Sink && response_.IsSuccess(); }
  /// Keeps an exception from unwinding through libcurl. False when there was one.
  bool Guarded(const auto& step);

  Runtime& runtime_;
  const std::shared_ptr<const Outgoing> outgoing_;
  const Via via_;
  Owned<curl_slist, curl_slist_free_all> connect_to_;
  Owned<curl_slist, curl_slist_free_all> header_lines_;
  std::array<char, CURL_ERROR_SIZE> error_text_{};
  Connections::Handle easy_;

  std::function<void()> on_answer_;
  std::function<void()> on_drain_;
  Response response_;
  bool has_headers_ = false;
  bool has_answer_ = false;
  /// The body is received and thrown away, undecoded.
  bool drained_ = false;
  int64_t received_ = 0;
  std::optional<Unpacker> unpacker_;
  bool lacked_connection_ = false;
  CURLcode result_ = CURLE_OK;
  std::exception_ptr error_;
};

/// Completes `reference` by `base`, as RFC 3986 says, and escapes spaces and non-ASCII bytes. None unless the result is
/// a well-formed HTTP or HTTPS address.
std::optional<Url> Resolve(const std::string& base, const std::string& reference);

}  // namespace Tavimor::Http
