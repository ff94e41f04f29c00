#include "platform/http/exchange.h"

#include <fmt/core.h>
#include <openssl/ssl.h>

#include "base/text.h"
#include "platform/http/error.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Http {
namespace {

void Append(Owned<curl_slist, curl_slist_free_all>& list, const std::string& line) {
  list.reset(curl_slist_append(list.release(), line.c_str()));
}

Failure Classify(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Failure::Name;
    case CURLE_COULDNT_CONNECT:
      return Failure::Connect;
    case CURLE_SEND_ERROR:
      return Failure::Send;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return Failure::Receive;
    case CURLE_OPERATION_TIMEDOUT:
      return Failure::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
      return Failure::TlsTrust;
    case CURLE_SSL_CONNECT_ERROR:
      return Failure::TlsHandshake;
    default:
      return Failure::Protocol;
  }
}

Exchange& Self(void* context) { return *static_cast<Exchange*>(context); }

}  // namespace

// libcurl counts its global set-ups, and nothing uses it without a set of connections.
Connections::Connections(CertificateCheck check) : check_(std::move(check)) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Error("libcurl could not be set up.");
  share_ = curl_share_init();
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

Connections::~Connections() {
  spare_handles_.clear();
  curl_share_cleanup(share_);
  curl_global_cleanup();
}

Connections::Handle Connections::TakeHandle() {
  if (spare_handles_.empty()) {
    Handle handle(curl_easy_init());
    curl_easy_setopt(handle.get(), CURLOPT_SHARE, share_);
    return handle;
  }
  Handle handle = std::move(spare_handles_.back());
  spare_handles_.pop_back();
  return handle;
}

void Connections::ReturnHandle(Handle handle) {
  constexpr size_t kMostSpares = 4;
  if (spare_handles_.size() == kMostSpares) return;
  curl_easy_reset(handle.get());  // keeps the share
  spare_handles_.push_back(std::move(handle));
}

Exchange::Exchange(std::shared_ptr<const Outgoing> outgoing, const std::string& address, Via via)
    : runtime_(Runtime::Current()), outgoing_(std::move(outgoing)), via_(via) {
  const Url& target = outgoing_->Target;
  const std::string endpoint = HostAndPort(address.empty() ? target.Host : address, target.Port);
  const auto& host_map = runtime_.Settings().HostMap;
  if (const auto mapped = host_map.find(endpoint); mapped != host_map.end()) {
    Append(connect_to_, "::" + mapped->second);
  } else if (!address.empty()) {
    Append(connect_to_, "::" + endpoint);
  }
}

bool Exchange::Guarded(const auto& step) {
  try {
    step();
    return true;
  } catch (...) {
    error_ = std::current_exception();
    return false;
  }
}

CURL* Exchange::Open() {
  easy_ = outgoing_->Kept->TakeHandle();
  SetRequest();
  SetConnection();
  SetReceivers();
  return easy_.get();
}

void Exchange::Close(CURLcode result) {
  result_ = result;
  outgoing_->Kept->ReturnHandle(std::move(easy_));
}

Response Exchange::TakeResponse() {
  if (error_) std::rethrow_exception(error_);
  if (result_ != CURLE_OK) {
    const char* reason = error_text_[0] ? error_text_.data() : curl_easy_strerror(result_);
    throw RequestError(Classify(result_), fmt::format("The request to {} failed: {}", outgoing_->Target.Host, reason),
                       nullptr, has_headers_);
  }
  if (!has_headers_)
    throw RequestError(Failure::Receive, outgoing_->Target.Host + " closed the connection within the headers.");
  if (unpacker_ && received_ > 0) unpacker_->Finish();
  return std::move(response_);
}

Response Exchange::TakeHead() { return {.Status = response_.Status, .Headers = std::move(response_.Headers)}; }

void Exchange::SetRequest() {
  const Request& request = outgoing_->Message;
  Set(CURLOPT_URL, outgoing_->Target.ToString().c_str());
  Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});  // later versions lose the spelling of header names
  Set(CURLOPT_CUSTOMREQUEST, request.Method.c_str());
  if (request.Method == "HEAD") {
    Set(CURLOPT_NOBODY, 1L);
  } else if (request.Method != "GET" || !request.Body.empty()) {
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    Set(CURLOPT_POSTFIELDS, request.Body.data());
  }

  // To libcurl "Name;" is an empty header, and "Name:" takes away one that it would add by itself.
  std::string line;
  for (const auto& [name, values] : request.Headers) {
    line.assign(name).append(": ");
    for (std::string_view gap; const std::string& value : values) line.append(gap).append(value), gap = ", ";
    if (IsBlank(std::string_view(line).substr(name.size() + 2))) line.assign(name).append(";");
    Append(header_lines_, line);
  }
  for (const std::string name : {"Accept", "Content-Type", "Expect"})
    if (!request.Headers.Contains(name)) Append(header_lines_, name + ":");
  Set(CURLOPT_HTTPHEADER, header_lines_.get());
}

void Exchange::SetConnection() {
  Set(CURLOPT_CONNECT_TO, connect_to_.get());
  Set(CURLOPT_PROXY, outgoing_->Proxy.c_str());  // an empty one also overrules the environment's
  Set(CURLOPT_NOSIGNAL, 1L);
  Set(CURLOPT_QUICK_EXIT, 1L);  // else a cancellation waits for a name lookup that blocks, and the I/O thread with it

  if (via_ == Via::KeptConnection) {
    // libcurl cannot be asked whether it has a connection, but it can be kept from making one.
    Set(CURLOPT_RESOLVER_START_DATA, this);
    Set(
        CURLOPT_RESOLVER_START_FUNCTION, +[](void*, void*, void* self) {
          Self(self).lacked_connection_ = true;
          return 1;
        });
    Set(CURLOPT_OPENSOCKETDATA, this);
    Set(
        CURLOPT_OPENSOCKETFUNCTION, +[](void* self, curlsocktype, curl_sockaddr*) -> curl_socket_t {
          Self(self).lacked_connection_ = true;
          return CURL_SOCKET_BAD;
        });
  }

  // Verify takes the place of OpenSSL's chain validation, so libcurl need not load any roots. A resumed session or a
  // renegotiation would get round it.
  Set(CURLOPT_CAINFO, nullptr);
  Set(CURLOPT_CAPATH, nullptr);
  Set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
  Set(CURLOPT_SSLVERSION, long{CURL_SSLVERSION_TLSv1_2});
  Set(CURLOPT_SSL_CTX_DATA, this);
  Set(
      CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* tls, void* self) {
        const auto verify = [](X509_STORE_CTX* handshake, void* exchange) -> int {
          return Self(exchange).Verify(*handshake);
        };
        SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(tls), verify, self);
        SSL_CTX_set_options(static_cast<SSL_CTX*>(tls), SSL_OP_NO_RENEGOTIATION);
        return CURLE_OK;
      });
}

void Exchange::SetReceivers() {
  Set(CURLOPT_ERRORBUFFER, error_text_.data());
  Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  Set(CURLOPT_HEADERDATA, this);
  Set(
      CURLOPT_HEADERFUNCTION, +[](char* line, size_t, size_t size, void* self) -> size_t {
        return Self(self).Guarded([&] { Self(self).ReceiveHeaderLine({line, size}); }) ? size : CURL_WRITEFUNC_ERROR;
      });
  Set(CURLOPT_WRITEDATA, this);
  Set(
      CURLOPT_WRITEFUNCTION, +[](char* bytes, size_t, size_t size, void* self) -> size_t {
        return Self(self).Guarded([&] { Self(self).ReceiveBody({bytes, size}); }) ? size : CURL_WRITEFUNC_ERROR;
      });
}

bool Exchange::Verify(X509_STORE_CTX& handshake) {
  const std::string& host = outgoing_->Target.Host;
  bool trusted = false;
  Guarded([&] {
    const auto now = std::chrono::floor<std::chrono::seconds>(runtime_.Clock().WallTime());
    trusted = outgoing_->Kept->Check()(Examine(handshake, host, now, runtime_.Settings().TrustedRoots));
  });
  X509_STORE_CTX_set_error(&handshake, trusted ? X509_V_OK : X509_V_ERR_CERT_REJECTED);
  if (!trusted)
    error_ = std::make_exception_ptr(
        RequestError(Failure::TlsTrust, fmt::format("The certificate of {} is not trusted.", host), error_));
  return trusted;
}

void Exchange::ReceiveHeaderLine(std::string_view line) {
  if (has_headers_) return;  // a trailer
  if (!IsBlank(line)) {
    response_.Headers.AddLine(line);
    return;
  }
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) {  // the real answer is still to come
    response_ = {};
    return;
  }
  response_.Status = static_cast<int>(status);
  has_headers_ = true;
  // Nobody reads the body of a redirect, nor one that the request calls unread: whatever it holds, and however it is
  // labelled, it is received to its end and thrown away, so that the connection serves the next request.
  const bool redirect = IsRedirect(response_);
  drained_ = redirect || (outgoing_->Message.UnreadBodyStatus == response_.Status && !GoesToSink());
  BeginDecoding();
  if (drained_ && on_drain_) on_drain_();
  if (redirect) return;
  has_answer_ = true;
  if (outgoing_->Sink) outgoing_->Sink->Progress(0);
  if (on_answer_) on_answer_();
}

void Exchange::AbandonDrain() {
  error_ = std::make_exception_ptr(RequestError(
      Failure::Timeout,
      fmt::format("{} sent a body that is thrown away for longer than the time-out allows.", outgoing_->Target.Host),
      nullptr, true));
}

/// Lists the content codings one to a value, and takes off the outermost if it is one that this request decodes. A
/// drained body is not decoded.
void Exchange::BeginDecoding() {
  Headers& headers = response_.Headers;
  const std::optional<std::string> listed = headers.Get("Content-Encoding");
  if (!listed) return;
  std::vector<std::string> codings = Split(*listed, ",");
  const std::string outermost = ToLower(Trim(codings.back()));
  if (outgoing_->Decompress && (outermost == "gzip" || outermost == "deflate")) {
    if (!drained_)
      unpacker_.emplace(outermost == "gzip" ? Unpacker::Coding::Gzip : Unpacker::Coding::Deflate,
                        [this](std::string_view piece) { Deliver(piece); });
    codings.pop_back();
    headers.Remove("Content-Length");
  }
  headers.Remove("Content-Encoding");
  for (const std::string& coding : codings) headers.Add("Content-Encoding", Trim(coding));
}

void Exchange::ReceiveBody(std::string_view bytes) {
  received_ += std::ssize(bytes);
  if (drained_) return;  // no sign that the answer is coming
  if (outgoing_->Sink) outgoing_->Sink->Progress(GoesToSink() ? received_ : 0);
  unpacker_ ? unpacker_->Write(bytes) : Deliver(bytes);
}

void Exchange::Deliver(std::string_view bytes) {
  if (GoesToSink()) return outgoing_->Sink->Write(bytes);
  if (response_.Body.size() + bytes.size() > kMaxUnpackedSize)
    throw RequestError(Failure::Protocol, "The answer is too large to be kept in memory.", nullptr, true);
  response_.Body += bytes;
}

bool IsRedirect(const Response& response) {
  const int status = response.Status;
  return ((status >= 301 && status <= 303) || status == 307 || status == 308) && response.Headers.Contains("Location");
}

std::optional<Url> Resolve(const std::string& base, const std::string& reference) {
  const Owned<CURLU, curl_url_cleanup> url(curl_url());
  for (const std::string& step : {base, reference}) {
    if (step.empty()) continue;
    if (step.find('\0') != step.npos ||
        curl_url_set(url.get(), CURLUPART_URL, step.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
      return std::nullopt;
  }
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
  const Owned<char, curl_free> owned(text);
  std::optional<Url> resolved = Url::Parse(text);
  return resolved && (resolved->Scheme == "http" || resolved->Scheme == "https") ? resolved : std::nullopt;
}

}  // namespace Tavimor::Http
