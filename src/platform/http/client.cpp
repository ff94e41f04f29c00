#include "platform/http/client.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/async/waits.h"
#include "base/files.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "platform/http/transport.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Http {
namespace {

constexpr int kMaxRedirects = 20;

void AcceptCodings(Headers& headers) {
  const std::string accepted = ToLower(headers.Get("Accept-Encoding").value_or(""));
  for (const std::string_view coding : {"gzip", "deflate"})
    if (!Contains(accepted, coding)) headers.Add("Accept-Encoding", coding);
}

void KeepCookies(Headers& request, const Headers& answer) {
  std::vector<std::string> cookies = Split(request.Get("Cookie").value_or(""), "; ");
  for (const std::string& line : answer.Values("Set-Cookie")) {
    const std::string cookie = line.substr(0, line.find(';'));
    const std::string name = cookie.substr(0, cookie.find('=')) + "=";
    std::erase_if(cookies, [&](const std::string& kept) { return kept.empty() || kept.starts_with(name); });
    cookies.push_back(cookie);
    request.Set("Cookie", Join(cookies, "; "));
  }
}

/// Turns `outgoing` into the request that the redirect to `target` asks for.
void Redirect(Outgoing& outgoing, const Response& redirect, const std::optional<Url>& target) {
  if (!target) throw RequestError(Failure::Protocol, outgoing.Target.Host + " redirects to no HTTP address.");

  Request& request = outgoing.Message;
  if (target->Origin() != outgoing.Target.Origin()) {
    for (const std::string_view name : {"Authorization", "Cookie", "Host"}) request.Headers.Remove(name);
    for (const std::string& name : request.PrivateHeaders) request.Headers.Remove(name);
  } else if (request.KeepsCookies) {
    KeepCookies(request.Headers, redirect.Headers);
  }
  if (redirect.Status == 303 ? request.Method != "HEAD" : redirect.Status < 303 && request.Method == "POST") {
    request.Method = "GET";
    request.Body.clear();
    for (const std::string_view name : {"Content-Encoding", "Content-Type"}) request.Headers.Remove(name);
  }
  outgoing.Target = *target;
}

/// The cancellation that `limit`, the client's time-out, caused, as a time-out.
CancelledError AsTimeout(const CancelledError& cancelled) {
  return CancelledError(cancelled.what(), std::make_exception_ptr(TimeoutError()));
}

/// Cancels `download` once `last_byte`, a real time, lies too far back; ends early when someone else cancels it.
Task<> CancelAfterSilence(std::shared_ptr<const std::atomic<Duration>> last_byte, CancellationSource download) {
  const auto time_left = [&] {
    return last_byte->load() + Client::kDownloadSilence - Runtime::Current().Clock().RealTime();
  };
  while (time_left() > Duration::zero()) co_await DelayOnPool(time_left(), download.Token());
  download.Cancel();
}

}  // namespace

Client::Client(ClientOptions options)
    : options_(std::move(options)),
      base_(Url::Parse(options_.BaseAddress)),
      own_connections_(options_.CertificateCheck ? std::make_shared<Connections>(options_.CertificateCheck) : nullptr) {
}

bool Client::IsAtBase(const std::string& url) const {
  const std::optional<Url> target = Resolve(options_.BaseAddress, url);
  return target && base_ && target->Origin() == base_->Origin();
}

Headers Client::DefaultHeaders() const {
  const std::lock_guard lock(mutex_);
  return default_headers_;
}

void Client::EditDefaultHeaders(const std::function<void(Headers&)>& edit) {
  const std::lock_guard lock(mutex_);
  Headers edited = default_headers_;
  edit(edited);
  default_headers_ = std::move(edited);
}

Task<Response> Client::Send(Request request, CancellationToken token) {
  const CancellationSource limit(token);
  limit.CancelAfter(Timeout());
  try {
    const Underway underway = co_await FollowRedirects(Prepare(std::move(request)), limit.Token(), {});
    co_await underway.Closed;
    co_return underway.Exchange->TakeResponse();
  } catch (const CancelledError& cancelled) {
    if (token.IsCancelled() || !limit.IsCancelled()) throw;
    throw AsTimeout(cancelled);
  }
}

Task<Answer> Client::Begin(Request request, CancellationToken token) {
  const CancellationSource limit;
  limit.CancelAfter(Timeout());
  std::optional<Underway> underway;
  try {
    underway = co_await FollowRedirects(Prepare(std::move(request)), limit.Token(), token);
  } catch (const CancelledError& cancelled) {
    if (token.IsCancelled() || !limit.IsCancelled()) throw;
    throw AsTimeout(cancelled);
  }
  Response head = underway->Exchange->TakeHead();
  co_return Answer{
      .Status = head.Status, .Headers = std::move(head.Headers), .Body = ReadBody(std::move(*underway), limit)};
}

// `limit` is held so that the time-out keeps running until the body is in.
Task<std::string> Client::ReadBody(Underway underway, [[maybe_unused]] CancellationSource limit) {
  try {
    co_await underway.Closed;
  } catch (const CancelledError& cancelled) {
    throw AsTimeout(cancelled);  // nothing else cuts a body short
  }
  co_return underway.Exchange->TakeResponse().Body;
}

Download Client::StartDownload(Request request, std::filesystem::path file, CancellationToken token) {
  const auto counter = std::make_shared<std::atomic<int64_t>>(0);
  return {SaveTo(std::move(file), std::move(request), counter, std::move(token)), counter};
}

/// What `url` means when it is read at `from`, with the base's name in place of its address.
std::optional<Url> Client::Locate(const std::string& from, const std::string& url) const {
  std::optional<Url> target = Resolve(from, url);
  if (target && base_ && !options_.BaseName.empty() && target->Origin() == base_->Origin())
    target->Host = options_.BaseName;
  return target;
}

bool Client::IsNamedBase(const Url& target) const {
  return base_ && target.Host == options_.BaseName && target.Scheme == base_->Scheme && target.Port == base_->Port;
}

std::shared_ptr<Outgoing> Client::Prepare(Request request) const {
  std::optional<Url> target = Locate(options_.BaseAddress, request.Url);
  if (!target) throw FormatError("The URL of a request is not an HTTP or HTTPS address.");
  if (request.Method.empty() || !std::ranges::all_of(request.Method, [](char c) { return c >= 'A' && c <= 'Z'; }))
    throw ArgumentError("The method of a request must be a word in capitals.");

  // The defaults are added in their order, under the lock rather than from a copy, and the base's name is the "Host".
  const auto given = [&](std::string_view name) {
    return request.Headers.Contains(name) ||
           std::ranges::any_of(request.OmittedDefaults,
                               [&](const std::string& omitted) { return EqualsIgnoreCase(omitted, name); });
  };
  const bool named_base = IsNamedBase(*target) && !given("Host");
  bool named = false;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [name, values] : default_headers_) {
      if (named_base && EqualsIgnoreCase(name, "Host")) {
        request.Headers.Add(name, options_.BaseName);
        named = true;
      } else if (!given(name)) {
        for (const std::string& value : values) request.Headers.Add(name, value);
      }
    }
  }
  if (named_base && !named) request.Headers.Add("Host", options_.BaseName);
  if (options_.Decompress) AcceptCodings(request.Headers);

  return std::make_shared<Outgoing>(
      Outgoing{.Message = std::move(request),
               .Target = std::move(*target),
               .Kept = own_connections_ ? own_connections_ : Transport::Instance().DefaultConnections(),
               .Proxy = options_.Proxy,
               .Decompress = options_.Decompress,
               .DrainLimit = Timeout()});
}

Task<Response> Client::SaveTo(std::filesystem::path file, Request request,
                              std::shared_ptr<std::atomic<int64_t>> counter, CancellationToken token) {
  const int64_t demanded = request.DownloadLength;
  const std::shared_ptr<Outgoing> outgoing = Prepare(std::move(request));
  co_await OnPool();

  // The sink may point into this frame, because the I/O thread lets go of an exchange before its task ends.
  FileReplacement aside(std::move(file));
  int64_t written = 0;
  const Clock& clock = Runtime::Current().Clock();
  const auto last_byte = std::make_shared<std::atomic<Duration>>(clock.RealTime());
  outgoing->Sink = {.Write =
                        [&](std::string_view bytes) {
                          aside.Write(bytes);
                          written += std::ssize(bytes);
                        },
                    .Progress =
                        [&](int64_t received) {
                          *last_byte = clock.RealTime();
                          *counter = received;
                        }};

  const CancellationSource download(token);
  const ScopeExit stop_watching([&] { download.Cancel(); });
  CancelAfterSilence(last_byte, download);
  try {
    const Underway underway = co_await FollowRedirects(outgoing, download.Token(), {});
    co_await underway.Closed;
    Response response = underway.Exchange->TakeResponse();
    if (!response.IsSuccess()) co_return response;
    if (demanded != 0 && written != demanded) {
      throw RequestError(Failure::Protocol, fmt::format("The download has {} bytes, not {}.", written, demanded));
    }
    aside.Commit();
    co_return response;
  } catch (const CancelledError&) {
    if (token.IsCancelled() || !download.IsCancelled()) throw;
    throw RequestError(Failure::Timeout, fmt::format("{} sent nothing of its answer for {} s.", outgoing->Target.Host,
                                                     kDownloadSilence.count()));
  }
}

// libcurl could follow redirects itself, but each new host needs the host map, the connect step and its own name in
// the certificate check.
Task<Client::Underway> Client::FollowRedirects(std::shared_ptr<Outgoing> outgoing, CancellationToken token,
                                               CancellationToken until_answer) {
  for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
    if (outgoing->Message.HttpsOnly && outgoing->Target.Scheme != "https")
      throw RequestError(Failure::Insecure, outgoing->Target.Origin() + " is not an HTTPS address.");
    Underway underway = co_await SendOnce(outgoing, token, until_answer);
    if (underway.Answered) co_return underway;
    co_await underway.Closed;
    const Response redirect = underway.Exchange->TakeResponse();  // read to its end, so that its connection is kept
    Redirect(*outgoing, redirect, Locate(outgoing->Target.ToString(), redirect.Headers.Values("Location").front()));
  }
  throw RequestError(Failure::Protocol, outgoing->Target.Host + " redirects too often.");
}

Task<Client::Underway> Client::SendOnce(std::shared_ptr<const Outgoing> outgoing, CancellationToken token,
                                        CancellationToken until_answer) {
  const std::string& host = outgoing->Target.Host;
  if (const std::optional<std::string> address = LastAddress(host)) {
    auto exchange = std::make_shared<Exchange>(outgoing, *address, Exchange::Via::KeptConnection);
    Transport::Running running = Transport::Instance().Start(exchange, token, until_answer);
    const bool answered = co_await running.Answered;
    if (answered || !exchange->LackedConnection()) co_return Underway{exchange, std::move(running.Closed), answered};
  }
  std::string address;
  if (IsNamedBase(outgoing->Target)) {
    address = base_->Host;
  } else if (options_.ConnectStep) {
    address = co_await ChooseAddress(host, CancellationSource(token, until_answer).Token());
  }
  auto exchange = std::make_shared<Exchange>(outgoing, address, Exchange::Via::AnyConnection);
  Transport::Running running = Transport::Instance().Start(exchange, token, until_answer);
  const bool answered = co_await running.Answered;
  co_return Underway{exchange, std::move(running.Closed), answered};
}

Task<std::string> Client::ChooseAddress(std::string host, CancellationToken token) {
  try {
    const std::string address = co_await WithCancellation(options_.ConnectStep(host, token), token);
    const std::lock_guard lock(mutex_);
    co_return last_addresses_[host] = address;
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    token.ThrowIfCancelled();
    throw RequestError(Failure::Connect, error.what(), std::current_exception());
  }
}

std::optional<std::string> Client::LastAddress(const std::string& host) const {
  const std::lock_guard lock(mutex_);
  const auto found = last_addresses_.find(host);
  return found == last_addresses_.end() ? std::nullopt : std::optional(found->second);
}

void SetDefaultCertificateCheck(CertificateCheck check) { Transport::Instance().SetDefaultCheck(std::move(check)); }

}  // namespace Tavimor::Http
