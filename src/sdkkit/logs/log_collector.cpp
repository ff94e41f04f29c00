#include "sdkkit/logs/log_collector.h"

#include <mutex>

#include <unistd.h>

#include "base/async/waits.h"
#include "base/gzip.h"
#include "base/json/json.h"
#include "base/scope_exit.h"
#include "platform/http/client.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Util {
namespace {

constexpr size_t kSmallestCompressed = 500;
constexpr Duration kPauseAfterAttempt[] = {339ms, 452ms, 565ms};

/// Lines with the number, server and session that they had when they left the queue.
struct Batch {
  int Id = 0;
  std::string ServerUrl;
  std::string SessionId;
  std::vector<std::string> Lines;
};

enum class NextStep { End, RetryAtOnce, RetryAfterPause };

std::string StampedLine(std::string_view letter, std::string_view text) {
  const DateTime now = Runtime::Current().Clock().LocalNow();
  return fmt::format("[{}] {} {} {}", gettid(), now.ToString("yyyy-MM-ddTHH:mm:ss"), letter, text);
}

std::string EngineLine(std::string_view text, std::string_view stack_trace, LogLevel level) {
  std::string line = StampedLine(LogCollector::LogTypeToString(level), text);
  if (level != LogLevel::Info && !stack_trace.empty()) line.append("\n").append(stack_trace);
  return line;
}

Http::Request RequestFor(const Batch& batch) {
  Http::Request request{.Method = "POST",
                        .Url = batch.ServerUrl,
                        .Headers = {{"Content-Type", "text/plain"},
                                    {"LOG-ID", std::to_string(batch.Id)},
                                    {"SESSION-ID", batch.SessionId}},
                        .Body = Join(batch.Lines, "\n")};
  if (request.Body.size() >= kSmallestCompressed) {
    request.Body = Gzip(request.Body, GzipEffort::Fastest);
    request.Headers.Set("Content-Encoding", "gzip");
  }
  return request;
}

NextStep AfterAnswer(const Http::Response& response) {
  if (!response.IsSuccess()) return NextStep::End;
  const auto result = Json::Read<std::optional<LogCollector::LogPostResult>>(response.Body);
  if (!result) return NextStep::RetryAtOnce;
  if (result->err != 0) Log::Info("failed post to log server, err {0}: {1}", result->err, result->msg);
  return NextStep::End;
}

NextStep AfterError(const std::exception_ptr& error) {
  using enum Http::Failure;
  const std::optional<Http::Failure> failure = Http::FailureOf(error);
  if (!failure) Log::Exception(error);
  const bool may_pass = !failure || failure == Name || failure == Connect || failure == Send || failure == Receive;
  return may_pass ? NextStep::RetryAfterPause : NextStep::End;
}

Task<NextStep> TryPost(Http::Request request) {
  try {
    co_return AfterAnswer(co_await std::make_shared<Http::Client>()->Send(std::move(request)));
  } catch (...) {
    co_return AfterError(std::current_exception());
  }
}

Task<> postLogTextToServer(Batch batch) {
  co_await OnPool();
  const Http::Request request = RequestFor(batch);
  for (const Duration pause : kPauseAfterAttempt) {
    const NextStep next = co_await TryPost(request);
    if (next == NextStep::End) co_return;
    if (next == NextStep::RetryAfterPause) co_await DelayOnPool(pause);
  }
  Log::Info("Failed to upload log {} to {}/{}, log Lost", batch.Id, batch.ServerUrl, batch.SessionId);
}

}  // namespace

/// The lines that wait, shared with the threads that log and with the post under way. That post logs into this very
/// queue, so nothing is logged or sent under the lock.
class LogCollector::Queue : public std::enable_shared_from_this<Queue> {
 public:
  void SendTo(std::string server_url, std::string session_id) {
    const std::scoped_lock lock(mutex_);
    serverURL = std::move(server_url);
    sessionID = std::move(session_id);
  }

  void Add(std::string line) {
    std::unique_lock lock(mutex_);
    logLines.push_back(std::move(line));
    const bool due = logLines.size() > FLUSH_LINES || Now() - lastFlushTime > FLUSH_INTERVAL;
    lock.unlock();
    if (due) Flush();
  }

  void Flush() {
    if (std::optional<Batch> batch = BeginFlush()) Post(std::move(*batch));
  }

 private:
  static Duration Now() { return Runtime::Current().Clock().RealTime(); }

  std::optional<Batch> BeginFlush() {
    const std::scoped_lock lock(mutex_);
    if (isFlushing) return std::nullopt;
    lastFlushTime = Now();
    if (logLines.empty() || !serverURL) return std::nullopt;
    isFlushing = true;
    return Batch{++logId, *serverURL, sessionID, std::exchange(logLines, {})};
  }

  Task<> Post(Batch batch) {
    const ScopeExit end_flush([this] { isFlushing = false; });
    co_await postLogTextToServer(std::move(batch));
  }

  std::mutex mutex_;
  std::vector<std::string> logLines;
  std::optional<std::string> serverURL;
  std::string sessionID;
  int logId = 0;
  Duration lastFlushTime = Now();
  std::atomic<bool> isFlushing = false;
};

LogCollector::LogCollector() : queue_(std::make_shared<Queue>()) {}

void LogCollector::Start(std::string serverPostURL, std::string sessionID) {
  Stop();
  queue_->SendTo(std::move(serverPostURL), std::move(sessionID));
  if (logcatListener.canReadFromLogcat()) {
    source_ = logcatListener.logMessageReceivedThreaded().Subscribe(
        [queue = queue_](const std::string& line) { queue->Add(line); });
    logcatListener.Start();
  } else {
    source_ = Runtime::Current().Logged.Subscribe(
        [queue = queue_](const LogEntry& entry) { queue->Add(EngineLine(entry.Text, {}, entry.Level)); });
  }
}

void LogCollector::Stop() {
  logcatListener.Stop();
  source_.Reset();
  Flush();
}

void LogCollector::Label(std::string_view text) { ReceivedLog(StampedLine("L", text)); }

void LogCollector::ReceivedLog(std::string line) { queue_->Add(std::move(line)); }

void LogCollector::ReceivedEngineLog(std::string_view line, std::string_view stackTrace, LogLevel level) {
  ReceivedLog(EngineLine(line, stackTrace, level));
}

void LogCollector::Flush() { queue_->Flush(); }

std::string_view LogCollector::LogTypeToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "I";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Error:
    case LogLevel::Exception:
      return "E";
  }
  return "V";
}

}  // namespace ViviRor::Util
