#include "platform/http/transport.h"

#include <optional>

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/runtime/runtime.h"

namespace Tavimor::Http {
namespace {

constexpr long kMaxKeptConnections = 128;
/// Only an upper bound: a command, a socket or one of libcurl's timers ends the wait sooner.
constexpr int kIdleWaitMilliseconds = 60'000;

}  // namespace

struct Transport::Transfer : std::enable_shared_from_this<Transfer> {
  Transfer(std::shared_ptr<Http::Exchange> exchange, Subscription pending)
      : Exchange(std::move(exchange)), Pending(std::move(pending)) {}

  std::shared_ptr<Http::Exchange> Exchange;
  /// Ends once the exchange has closed.
  Subscription Pending;
  CompletionSource<bool> Answered;
  CompletionSource<> Closed;
  /// Made before the exchange is posted to the I/O thread, and ended on the pool by the report after which they can no
  /// longer cut it short.
  Subscription WholeCancellation;
  Subscription AnswerCancellation;
  /// Made on the I/O thread as a body that is thrown away begins, and ended on the pool with the others.
  std::optional<CancellationSource> DrainLimit;
  Subscription DrainCancellation;

  // On the I/O thread.
  /// Null unless it is running.
  CURL* Handle = nullptr;
  bool Ended = false;
  /// Whether a token ended it, or is to end it as soon as it opens.
  bool CutShort = false;
  /// The answer is in, and is to be reported at the end of this turn of the loop unless the exchange closes first.
  bool AnswerUnreported = false;
};

Transport& Transport::Instance() { return Runtime::Current().Get<Transport>(); }

Transport::Transport()
    : runtime_(Runtime::Current()),
      default_connections_(std::make_shared<Connections>(&ServerCertificate::IsTrusted)),
      multi_(curl_multi_init()),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!multi_ || wake_ < 0) throw Error("libcurl could not be set up.");
  curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
  thread_ = std::thread([this] { Work(); });
  stopping_ = runtime_.Stopping.Subscribe([this] { Stop(); });
}

Transport::~Transport() {
  Stop();
  close(wake_);
}

Transport::Running Transport::Start(std::shared_ptr<Exchange> exchange, CancellationToken token,
                                    CancellationToken until_answer) {
  token.ThrowIfCancelled();
  until_answer.ThrowIfCancelled();
  const auto transfer = std::make_shared<Transfer>(std::move(exchange), runtime_.TrackWork());
  transfer->Exchange->SetOnAnswer([this, running = transfer.get()] {  // it is running, so it is held
    running->AnswerUnreported = true;
    answered_.push_back(running->shared_from_this());
  });
  transfer->Exchange->SetOnDrain([this, running = transfer.get()] { LimitDrain(running->shared_from_this()); });
  // A cancellation that comes before the opening is posted before it, and makes it end the exchange at once.
  transfer->WholeCancellation = EndOn(token, transfer, [this](const auto& cut) { CutShort(cut, false); });
  transfer->AnswerCancellation = EndOn(until_answer, transfer, [this](const auto& cut) { CutShort(cut, true); });
  Running running{transfer->Answered.GetTask(), transfer->Closed.GetTask()};
  Post([this, transfer] { Open(transfer); });
  return running;
}

template <typename End>
Subscription Transport::EndOn(const CancellationToken& token, const std::shared_ptr<Transfer>& transfer, End end) {
  return token.OnCancelled([this, weak = std::weak_ptr(transfer), end] {
    Post([weak, end, pending = std::make_shared<Subscription>(runtime_.TrackWork())] {
      if (const auto transfer = weak.lock()) end(transfer);
    });
  });
}

// Whatever the road, a body that nobody reads ends within the client's time-out: a download has no other bound than
// its silence, and such a body is no sign of its answer.
void Transport::LimitDrain(const std::shared_ptr<Transfer>& transfer) {
  const Duration limit = transfer->Exchange->DrainLimit();
  if (limit <= Duration::zero()) return;
  transfer->DrainLimit.emplace().CancelAfter(limit);
  transfer->DrainCancellation =
      EndOn(transfer->DrainLimit->Token(), transfer, [this](const auto& drained) { EndDrain(drained); });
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
  // An event counter wakes the I/O thread at less cost than the socket pair of curl_multi_wakeup.
  constexpr uint64_t kOne = 1;
  [[maybe_unused]] const ssize_t written = write(wake_, &kOne, sizeof kOne);  // fails only when the count is full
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
    ReportAnswers();
    curl_waitfd posted{.fd = wake_, .events = CURL_WAIT_POLLIN, .revents = 0};
    curl_multi_poll(multi_.get(), &posted, 1, kIdleWaitMilliseconds, nullptr);
    if (posted.revents != 0) {
      uint64_t posts = 0;
      [[maybe_unused]] const ssize_t taken = read(wake_, &posts, sizeof posts);  // back to zero; the commands wait
    }
  }
  while (!running_.empty()) Finish(running_.begin()->first, CURLE_ABORTED_BY_CALLBACK);
}

void Transport::RunCommands() {
  {
    const std::lock_guard lock(mutex_);
    running_commands_.swap(commands_);
  }
  for (const auto& command : running_commands_) command();
  running_commands_.clear();  // keeps its room for the next turn
}

void Transport::Open(const std::shared_ptr<Transfer>& transfer) {
  transfer->Handle = transfer->Exchange->Open();
  running_.emplace(transfer->Handle, transfer);
  if (transfer->CutShort) return Finish(transfer->Handle, CURLE_ABORTED_BY_CALLBACK);
  if (curl_multi_add_handle(multi_.get(), transfer->Handle) != CURLM_OK) Finish(transfer->Handle, CURLE_FAILED_INIT);
}

void Transport::CutShort(const std::shared_ptr<Transfer>& transfer, bool until_answer) {
  // Once the answer's headers are in, the server has acted on the request: a caller who gave up meanwhile, even before
  // anyone could tell it that, still gets the answer.
  if (transfer->Ended || (until_answer && transfer->Exchange->HasAnswer())) return;
  transfer->CutShort = true;
  if (transfer->Handle) Finish(transfer->Handle, CURLE_ABORTED_BY_CALLBACK);
}

void Transport::EndDrain(const std::shared_ptr<Transfer>& transfer) {
  if (transfer->Ended || !transfer->Handle) return;
  transfer->Exchange->AbandonDrain();
  Finish(transfer->Handle, CURLE_OPERATION_TIMEDOUT);
}

void Transport::ReportAnswers() {
  for (const std::shared_ptr<Transfer>& transfer : answered_) {
    if (!std::exchange(transfer->AnswerUnreported, false)) continue;  // reported with its close
    runtime_.PostToPool([transfer] {
      transfer->AnswerCancellation.Reset();
      transfer->Answered.TrySetResult(true);
    });
  }
  answered_.clear();
}

void Transport::Finish(CURL* handle, CURLcode result) {
  const std::shared_ptr<Transfer> transfer = std::move(running_.extract(handle).mapped());
  curl_multi_remove_handle(multi_.get(), handle);
  transfer->Handle = nullptr;
  transfer->Ended = true;
  transfer->Exchange->Close(result);
  const Subscription pending = std::move(transfer->Pending);
  // An answer that came in this turn goes with the close: a body that was complete by then costs no second hand-off.
  const bool answered = transfer->Exchange->HasAnswer();
  const bool reported = answered && !std::exchange(transfer->AnswerUnreported, false);
  runtime_.PostToPool([transfer, answered, reported, cut_short = transfer->CutShort] {
    transfer->WholeCancellation.Reset();
    transfer->DrainCancellation.Reset();
    if (!reported) transfer->AnswerCancellation.Reset();
    // Closed first, so that whoever continues from the answer finds the body in.
    cut_short ? transfer->Closed.TrySetCancelled() : transfer->Closed.TrySetResult();
    if (answered || !cut_short) {
      transfer->Answered.TrySetResult(answered);
    } else {
      transfer->Answered.TrySetCancelled();
    }
  });
}

}  // namespace Tavimor::Http
