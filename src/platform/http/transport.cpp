#include "platform/http/transport.h"

#include "platform/runtime/runtime.h"

namespace Tavimor::Http {
namespace {

constexpr long kMaxKeptConnections = 128;
/// Only an upper bound: a command, a socket or one of libcurl's timers ends the wait sooner.
constexpr int kIdleWaitMilliseconds = 60'000;

}  // namespace

struct Transport::Transfer {
  std::shared_ptr<Http::Exchange> Exchange;
  Subscription Pending;
  /// True once the answer is in, false when the exchange closed without one.
  CompletionSource<bool> Answered;
  CompletionSource<CURLcode> Closed;
  /// Null unless it is running.
  CURL* Handle = nullptr;
  /// Whether a token ended it. Written on the I/O thread before the exchange is reported closed.
  bool CutShort = false;
};

Transport& Transport::Instance() { return Runtime::Current().Get<Transport>(); }

Transport::Transport()
    : runtime_(Runtime::Current()),
      default_connections_(std::make_shared<Connections>(&ServerCertificate::IsTrusted)),
      multi_(curl_multi_init()) {
  if (!multi_) throw Error("libcurl could not be set up.");
  curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
  thread_ = std::thread([this] { Work(); });
  stopping_ = runtime_.Stopping.Subscribe([this] { Stop(); });
}

Transport::~Transport() { Stop(); }

Transport::Running Transport::Start(std::shared_ptr<Exchange> exchange, CancellationToken token,
                                    CancellationToken until_answer) {
  token.ThrowIfCancelled();
  until_answer.ThrowIfCancelled();
  const auto transfer = std::make_shared<Transfer>(std::move(exchange), runtime_.TrackWork());
  transfer->Exchange->SetOnAnswer([this, weak = std::weak_ptr(transfer)] {
    if (const auto transfer = weak.lock())
      runtime_.PostToPool([answered = transfer->Answered] { answered.TrySetResult(true); });
  });
  Post([this, transfer] { Open(transfer); });
  // A cancellation is posted after the opening, so that it finds the exchange running.
  return {WaitForAnswer(transfer, until_answer), WaitForClose(transfer, token)};
}

Task<> Transport::Run(std::shared_ptr<Exchange> exchange, CancellationToken token) {
  const Running running = Start(std::move(exchange), std::move(token));
  running.Answered.IgnoreError();
  return running.Closed;
}

Task<bool> Transport::WaitForAnswer(std::shared_ptr<Transfer> transfer, CancellationToken until_answer) {
  const Subscription cancellation = CutShortOn(until_answer, transfer, true);
  if (co_await transfer->Answered.GetTask()) co_return true;
  co_await transfer->Closed.GetTask();
  if (transfer->CutShort) throw CancelledError();
  co_return false;
}

Task<> Transport::WaitForClose(std::shared_ptr<Transfer> transfer, CancellationToken token) {
  const Subscription cancellation = CutShortOn(token, transfer, false);
  co_await transfer->Closed.GetTask();
  if (transfer->CutShort) throw CancelledError();
}

Subscription Transport::CutShortOn(const CancellationToken& token, const std::shared_ptr<Transfer>& transfer,
                                   bool until_answer) {
  return token.OnCancelled([this, weak = std::weak_ptr(transfer), until_answer] {
    Post([this, weak, until_answer, pending = std::make_shared<Subscription>(runtime_.TrackWork())] {
      const auto transfer = weak.lock();
      if (!transfer || !transfer->Handle || (until_answer && transfer->Exchange->HasAnswer())) return;
      transfer->CutShort = true;
      Finish(transfer->Handle, CURLE_ABORTED_BY_CALLBACK);
    });
  });
}

std::shared_ptr<Connections> Transport::DefaultConnections() const {
  const std::lock_guard lock(mutex_);
  return default_connections_;
}

void Transport::SetDefaultCheck(CertificateCheck check) {
  auto connections = std::make_shared<Connections>(std::move(check));
  const std::lock_guard lock(mutex_);
  default_connections_.swap(connections);
}

void Transport::Post(std::function<void()> command) {
  {
    const std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  curl_multi_wakeup(multi_.get());
}

void Transport::Stop() {
  if (!thread_.joinable()) return;
  Post([this] { stopped_ = true; });
  thread_.join();
}

void Transport::Work() {
  for (RunCommands(); !stopped_; RunCommands()) {
    int count = 0;
    curl_multi_perform(multi_.get(), &count);
    while (const CURLMsg* ended = curl_multi_info_read(multi_.get(), &count))
      Finish(ended->easy_handle, ended->data.result);
    curl_multi_poll(multi_.get(), nullptr, 0, kIdleWaitMilliseconds, nullptr);
  }
  while (!running_.empty()) Finish(running_.begin()->first, CURLE_ABORTED_BY_CALLBACK);
}

void Transport::RunCommands() {
  std::unique_lock lock(mutex_);
  const auto commands = std::exchange(commands_, {});
  lock.unlock();
  for (const auto& command : commands) command();
}

void Transport::Open(const std::shared_ptr<Transfer>& transfer) {
  transfer->Handle = transfer->Exchange->Open();
  running_.emplace(transfer->Handle, transfer);
  if (curl_multi_add_handle(multi_.get(), transfer->Handle) != CURLM_OK) Finish(transfer->Handle, CURLE_FAILED_INIT);
}

void Transport::Finish(CURL* handle, CURLcode result) {
  const std::shared_ptr<Transfer> transfer = std::move(running_.extract(handle).mapped());
  curl_multi_remove_handle(multi_.get(), handle);
  transfer->Handle = nullptr;
  transfer->Exchange->Close(result);
  const Subscription pending = std::move(transfer->Pending);
  runtime_.PostToPool(
      [answered = transfer->Answered, closed = transfer->Closed, result, has_answer = transfer->Exchange->HasAnswer()] {
        closed.TrySetResult(result);
        answered.TrySetResult(has_answer);
      });
}

}  // namespace Tavimor::Http
