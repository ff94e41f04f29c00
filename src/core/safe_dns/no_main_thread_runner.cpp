#include "core/safe_dns/no_main_thread_runner.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/runtime/runtime.h"

namespace Tavimor::SafeDns {
namespace {

/// Unwinds a thread that has outlived its runtime.
struct Abandoned {};

std::exception_ptr StoppedError() { return std::make_exception_ptr(InvalidOperationError("The runner has stopped.")); }

}  // namespace

/// Shared with the thread, which may outlive the runner.
class NoMainThreadRunner::Worker : public std::enable_shared_from_this<Worker> {
 public:
  void Start() {
    const std::lock_guard lock(mutex_);
    if (!isRunning || thread_.joinable()) return;
    state_ = State::Working;
    thread_ = std::thread([self = shared_from_this()] { self->Work(); });
    id_ = thread_.get_id();
  }

  void Queue(Action action) {
    std::unique_lock lock(mutex_);
    if (!isRunning) {
      lock.unlock();
      return action.Fail(StoppedError());
    }
    queue_.push_back({std::move(action), Runtime::Current().TrackWork()});
    changed_.notify_all();
  }

  void Block(const std::function<void()>& call) {
    if (!IsOwnThread()) return call();
    Enter(State::Blocked);
    std::exception_ptr error;
    try {
      call();
    } catch (...) {
      error = std::current_exception();
    }
    if (!Enter(State::Working)) throw Abandoned();
    if (error) std::rethrow_exception(error);
  }

  void Stop() {
    std::unique_lock lock(mutex_);
    const std::deque<Queued> left = Close();
    std::thread thread = std::move(thread_);
    lock.unlock();
    if (thread.joinable()) thread.join();
    for (const Queued& queued : left) queued.Work.Fail(StoppedError());
  }

  /// Once this returns the thread touches nothing of the runtime, whether it has ended or is still blocked.
  void Abandon() {
    std::unique_lock lock(mutex_);
    const std::deque<Queued> dropped = Close();
    changed_.wait(lock, [this] { return state_ != State::Working; });
    abandoned_ = true;
    std::thread thread = std::move(thread_);
    const bool blocked = state_ == State::Blocked;
    lock.unlock();
    if (thread.joinable()) blocked ? thread.detach() : thread.join();
  }

 private:
  enum class State { Absent, Working, Blocked };

  struct Queued {
    Action Work;
    Subscription Pending;
  };

  void Work() {
    while (const std::optional<Queued> next = Take()) {
      try {
        next->Work.Run();
      } catch (const Abandoned&) {
        return;
      } catch (...) {
        next->Work.Fail(std::current_exception());
      }
    }
    Enter(State::Absent);
  }

  /// Waits for the next action; nothing once the runner has stopped.
  std::optional<Queued> Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !isRunning || !queue_.empty(); });
    if (!isRunning) return std::nullopt;
    std::optional<Queued> next(std::move(queue_.front()));
    queue_.pop_front();
    return next;
  }

  /// False when it is too late, because the runtime has gone on without this thread.
  bool Enter(State state) {
    const std::lock_guard lock(mutex_);
    if (abandoned_) return false;
    state_ = state;
    changed_.notify_all();
    return true;
  }

  bool IsOwnThread() {
    const std::lock_guard lock(mutex_);
    return id_ == std::this_thread::get_id();
  }

  /// Under the lock. Gives the actions that will never run.
  std::deque<Queued> Close() {
    isRunning = false;
    changed_.notify_all();
    return std::exchange(queue_, {});
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;
  std::thread thread_;
  std::thread::id id_;
  State state_ = State::Absent;
  bool isRunning = true;
  bool abandoned_ = false;
};

NoMainThreadRunner& NoMainThreadRunner::Instance() { return Runtime::Current().Get<NoMainThreadRunner>(); }

NoMainThreadRunner::NoMainThreadRunner()
    : worker_(std::make_shared<Worker>()),
      on_stopping_(Runtime::Current().Stopping.Subscribe([this] { worker_->Abandon(); })) {}

NoMainThreadRunner::~NoMainThreadRunner() { worker_->Abandon(); }

void NoMainThreadRunner::Init() { worker_->Start(); }

void NoMainThreadRunner::Block(const std::function<void()>& call) { worker_->Block(call); }

void NoMainThreadRunner::Stop() { worker_->Stop(); }

void NoMainThreadRunner::Queue(Action action) { worker_->Queue(std::move(action)); }

}  // namespace Tavimor::SafeDns
