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
  CompletionSource<CURLcode> Closed;
  /// Null unless it is running.
  CURL* Handle = nullptr;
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

Task<> Transport::Run(std::shared_ptr<Exchange> exchange, CancellationToken token) {
  token.ThrowIfCancelled();
  const auto transfer = std::make_shared<Transfer>(std::move(exchange), runtime_.TrackWork());
  Post([this, transfer] { Start(transfer); });
  const Subscription cancellation = token.OnCancelled([this, transfer] {
    Post([this, transfer, pending = std::make_shared<Subscription>(runtime_.TrackWork())] {
      if (transfer->Handle) Finish(transfer->Handle, CURLE_ABORTED_BY_CALLBACK);
    });
  });
  if (co_await transfer->Closed.GetTask() != CURLE_OK) token.ThrowIfCancelled();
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

void Transport::Start(const std::shared_ptr<Transfer>& transfer) {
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
  runtime_.PostToPool([closed = transfer->Closed, result] { closed.TrySetResult(result); });
}

}  // namespace Tavimor::Http
