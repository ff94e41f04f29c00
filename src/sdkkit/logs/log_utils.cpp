#include "sdkkit/logs/log_utils.h"

#include <fstream>
#include <mutex>
#include <set>

#include "base/async/waits.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Util::LogUtils {
namespace {

class ModuleSwitches {
 public:
  void Set(std::string_view name, bool on) {
    const std::scoped_lock lock(mutex_);
    if (on) {
      off_.erase(std::string(name));
    } else {
      off_.emplace(name);
    }
  }

  bool IsOn(std::string_view name) {
    const std::scoped_lock lock(mutex_);
    return !off_.contains(name);
  }

 private:
  std::mutex mutex_;
  std::set<std::string, std::less<>> off_{"EngineIAP"};
};

/// It listens to the log that it also writes to, so it never logs under a lock.
class LogCache {
 public:
  void Start(Duration interval, int64_t limit) {
    interval_ = interval;
    limit_ = limit;
    std::unique_lock lock(file_mutex_);
    if (writer_) {
      lock.unlock();
      return Log::Info("[MT] LogCache Has Enabled");
    }
    if (FileExists(path_)) std::filesystem::rename(path_, backup_path_);
    RunWriter(writer_.emplace().Token());
  }

  void Stop() {
    const std::scoped_lock lock(file_mutex_);
    if (writer_) writer_->Cancel();
    writer_.reset();
  }

  void DeleteFiles() const {
    RemoveFile(path_);
    RemoveFile(backup_path_);
  }

 private:
  /// Capture ends with the writer, so lines that nobody will write do not pile up.
  Task<> RunWriter(CancellationToken token) {
    const Subscription capture = Runtime::Current().Logged.Subscribe([this, token](const LogEntry& entry) {
      if (!token.IsCancelled()) Capture(entry.Text);
    });
    co_await OnPool();
    try {
      while (WriteChunk(token)) co_await DelayOnPool(interval_, token);
    } catch (const CancelledError&) {
      Log::Warning("[MT] Waiting cancelled.");
    } catch (const std::exception& error) {
      Log::Warning("[MT] Write operation cancelled.{}", Describe(error));
    }
  }

  /// In the file a stack trace follows each message on a line of its own. The log carries none, so that line is empty.
  void Capture(std::string_view message) {
    const std::scoped_lock lock(buffer_mutex_);
    buffer_.append(message).append("\n\n");
  }

  std::string TakeChunk() {
    const std::scoped_lock lock(buffer_mutex_);
    return std::exchange(buffer_, {});
  }

  /// False when the writer is to end.
  bool WriteChunk(const CancellationToken& token) {
    std::unique_lock lock(file_mutex_);
    if (token.IsCancelled()) return false;
    const std::string chunk = TakeChunk();
    const int64_t size = 2 * static_cast<int64_t>(Utf16Length(chunk));
    if (const int64_t written = written_, limit = limit_; written + size >= limit) {
      lock.unlock();
      Log::Info("[MT] Has Cache Limit.hasCacheCount:{0}log.Length:{1}MAX_LOG_SIZE:{2}", written, size, limit);
      return false;
    }
    if (size > 0) Append(ToBase64(chunk));
    written_ += size;
    return true;
  }

  void Append(std::string_view block) const {
    std::ofstream file(path_, std::ios::binary | std::ios::app);
    if (!(file << block << std::flush)) throw IoError("Cannot append to " + path_.string());
  }

  const std::filesystem::path path_ = Runtime::Current().Folders().Data / "mt";
  const std::filesystem::path backup_path_ = Runtime::Current().Folders().Data / "mt_last";
  std::atomic<Duration> interval_;
  std::atomic<int64_t> limit_;

  std::mutex file_mutex_;
  std::optional<CancellationSource> writer_;  // from a start to the next stop, also if the writer ends before
  int64_t written_ = 0;                       // by all writers of this process

  std::mutex buffer_mutex_;
  std::string buffer_;
};

LogCache& Cache() { return Runtime::Current().Get<LogCache>(); }

}  // namespace

void SetLogEnbale(std::string_view moduleName, bool state) {
  Runtime::Current().Get<ModuleSwitches>().Set(moduleName, state);
}

void ShowLog(std::string_view moduleName, std::string_view msg) {
  if (Runtime::Current().Get<ModuleSwitches>().IsOn(moduleName)) Log::Info("[MT] {} {}", moduleName, msg);
}

void StartLogCache(int cacheInterval, int64_t cacheSize) {
  // Without any pause the writer would keep a pool thread busy.
  RunGuarded([&] { Cache().Start(std::max(cacheInterval, 1) * 1ms, cacheSize); });
}

void StopLogCache() { Cache().Stop(); }

void ClearLogCache() {
  StopLogCache();
  try {
    Cache().DeleteFiles();
  } catch (const IoError& error) {
    Log::Warning("Exception occurred when trying to clear log cache: {}", error.what());
  }
}

}  // namespace ViviRor::Util::LogUtils
