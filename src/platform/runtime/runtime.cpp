/*
 * Advances time, raises the events of each frame, carries jobs between threads, and builds and
 * destroys the process-wide objects. `Frame` sets the new time first, so that its jobs and
 * handlers all see the same one, and then goes through its stages in a fixed order. Other threads
 * reach the main thread by posting jobs, which a frame runs at its start. Time, focus and the
 * fixed-step remainder have no lock and belong to the main thread; posted jobs and objects are
 * guarded by mutexes, and the work count and quit flag are atomic.
 */
#include "platform/runtime/runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include <boost/core/demangle.hpp>

#include "base/error.h"
#include "base/scope_exit.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/thread_pool.h"

namespace Tavimor {
namespace {

constexpr size_t kPoolThreads = 4;

// After a long pause the fixed steps catch up by this much and no more, or one late frame would make the next later.
constexpr Duration kLongestCatchUp = 340ms;

template <typename... Args>
void RaiseGuarded(const Event<Args...>& event, const Args&... args) {
  // Guarded one by one, so that a handler that throws does not keep the rest from running.
  event.ForEach([&](const auto& handler) { RunGuarded([&] { handler(args...); }); });
}

}  // namespace

struct Runtime::State {
  BuildSettings settings;
  RuntimeOptions options;
  const std::thread::id main_thread = std::this_thread::get_id();

  FrameTime time;
  float time_scale = 1;
  // Scaled time that no fixed step has used yet; less than one step is left between frames.
  Duration unstepped{};
  bool in_frame = false;
  bool focused = true;
  std::atomic<bool> quit_requested = false;

  // Shared with the subscriptions of `TrackWork`, which may outlive the runtime.
  const std::shared_ptr<std::atomic<int>> pending_work = std::make_shared<std::atomic<int>>(0);

  std::mutex posted_mutex;
  std::vector<Job> posted;
  std::vector<Job> running;  // swapped with `posted` in each frame, so that neither is allocated again

  // A lookup takes `objects_mutex` alone, so that a slow constructor holds up nobody who asks for something else.
  std::recursive_mutex build_mutex;
  std::unordered_set<std::type_index> being_built;
  std::mutex objects_mutex;
  std::unordered_map<std::type_index, void*> object_by_type;
  // Owns the objects, while the map above only points at them. A replaced object stays here, so
  // references to it hold until shutdown.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> objects_by_age;

  ThreadPool pool{kPoolThreads};
};

Runtime::Runtime(BuildSettings settings, RuntimeOptions options)
    : state_(new State{.settings = std::move(settings), .options = std::move(options)}) {
  if (!state_->options.Clock) state_->options.Clock = MakeSystemClock();
  if (state_->options.LogSink) Logged.Add(state_->options.LogSink);
}

Runtime::~Runtime() {
  RaiseGuarded(Quitting);
  Clock().StopTimers();
  state_->pool.Stop();
  RaiseGuarded(Stopping);

  // Handlers may hold the last reference to something whose destructor needs the runtime.
  for (Event<>* event :
       {&BeforeFirstScene, &AfterFirstScene, &FrameBegan, &FixedStep, &Update, &AfterUpdate, &LateUpdate, &Quitting}) {
    event->Clear();
  }
  FocusChanged.Clear();
  Stopping.Clear();

  // Any destructor may post a job, start a task or ask for an object again.
  while (AbandonCoroutines() || DropPostedJobs() || DestroyNewestObject()) {
  }
  // Cleared last, so that what the destructors above log still reaches the listeners.
  Logged.Clear();
}

BuildSettings& Runtime::Settings() const { return state_->settings; }

const Folders& Runtime::Folders() const { return state_->options.Folders; }

Clock& Runtime::Clock() const { return *state_->options.Clock; }

void* Runtime::GetOrBuild(const std::type_info& type, std::shared_ptr<void> (*build)()) {
  {
    const std::lock_guard lock(state_->objects_mutex);
    if (const auto found = state_->object_by_type.find(type); found != state_->object_by_type.end()) {
      return found->second;
    }
  }
  if (!build) return nullptr;

  // Recursive, since a constructor may ask for another object on the same thread. Other threads
  // that need a build wait here, then look again in case theirs was finished meanwhile.
  const std::lock_guard lock(state_->build_mutex);
  if (void* built_meanwhile = GetOrBuild(type, nullptr)) return built_meanwhile;
  // If A's constructor asks for B and B's asks for A, the second insert of A fails, and this
  // throws instead of recursing without end.
  if (!state_->being_built.insert(type).second) {
    throw InvalidOperationError(boost::core::demangle(type.name()) + " was asked for by its own constructor.");
  }
  // Also runs when `build` throws, so that a later call may try again.
  const ScopeExit built([&] { state_->being_built.erase(type); });
  const std::shared_ptr<void> object = build();
  // Stored only once built: whatever its constructor asked for is already in the list, and so is
  // destroyed after it.
  Put(type, object);
  return object.get();
}

void Runtime::Put(const std::type_info& type, std::shared_ptr<void> object) {
  if (!object) throw ArgumentError("A null " + boost::core::demangle(type.name()) + " was provided.");
  const std::lock_guard lock(state_->objects_mutex);
  state_->object_by_type[type] = object.get();
  state_->objects_by_age.emplace_back(type, std::move(object));
}

bool Runtime::DestroyNewestObject() {
  // `objects_mutex` is not recursive, and this object's destructor may ask for another object.
  std::shared_ptr<void> newest;  // outlives the lock
  const std::lock_guard lock(state_->objects_mutex);
  if (state_->objects_by_age.empty()) return false;
  state_->object_by_type.erase(state_->objects_by_age.back().first);
  newest = std::move(state_->objects_by_age.back().second);
  state_->objects_by_age.pop_back();
  return true;
}

void Runtime::Start(const std::function<void()>& load_first_scene) {
  RaiseGuarded(BeforeFirstScene);
  // An exception from here leaves `Start`, and `AfterFirstScene` is not raised.
  load_first_scene();
  RaiseGuarded(AfterFirstScene);
}

void Runtime::Frame(Duration elapsed) {
  if (!IsMainThread() || state_->in_frame) {
    throw InvalidOperationError("Frames run on the main thread, one after another.");
  }
  state_->in_frame = true;
  const ScopeExit ended([this] { state_->in_frame = false; });

  // A negative `elapsed` counts as zero, so time never runs backwards.
  const double unscaled = ToSeconds(std::max(elapsed, Duration::zero()));
  const double scaled = unscaled * state_->time_scale;
  FrameTime& time = state_->time;
  time.Delta = static_cast<float>(scaled);
  time.Time += scaled;
  time.UnscaledDelta = static_cast<float>(unscaled);
  time.UnscaledTime += unscaled;
  ++time.Count;

  RunPostedJobs();
  RaiseGuarded(FrameBegan);
  RunFixedSteps(FromSeconds(scaled));
  RaiseGuarded(Update);
  RaiseGuarded(AfterUpdate);
  RaiseGuarded(LateUpdate);
}

void Runtime::RunPostedJobs() {
  {
    const std::lock_guard lock(state_->posted_mutex);
    // Jobs run without the lock, so they may post more; those land in `posted` and wait for the
    // next frame.
    state_->running.swap(state_->posted);
  }
  for (Job& job : state_->running) {
    // The job and what it captured are destroyed before the count drops, so work posted by a
    // captured object's destructor is counted in time.
    RunGuarded(std::exchange(job, nullptr));
    --*state_->pending_work;
  }
  state_->running.clear();
}

bool Runtime::DropPostedJobs() {
  std::vector<Job> dropped;  // outlives the lock
  const std::lock_guard lock(state_->posted_mutex);
  dropped.swap(state_->posted);
  return !dropped.empty();
}

void Runtime::RunFixedSteps(Duration elapsed) {
  // With nothing left over, 50 ms gives two steps and keeps 10 ms. One second is cut to 340 ms, or
  // 17 steps, and the rest is lost.
  state_->unstepped += std::min(elapsed, kLongestCatchUp);
  for (; state_->unstepped >= FrameTime::kFixedStep; state_->unstepped -= FrameTime::kFixedStep) {
    RaiseGuarded(FixedStep);
  }
}

void Runtime::SetFocus(bool focused) {
  if (std::exchange(state_->focused, focused) != focused) RaiseGuarded(FocusChanged, focused);
}

bool Runtime::HasFocus() const { return state_->focused; }

void Runtime::RequestQuit() { state_->quit_requested = true; }

bool Runtime::QuitRequested() const { return state_->quit_requested; }

const FrameTime& Runtime::Time() const { return state_->time; }

float Runtime::TimeScale() const { return state_->time_scale; }

void Runtime::SetTimeScale(float scale) {
  // Zero passes: game time and fixed steps then stand still, while `Update` is still raised.
  if (!std::isfinite(scale) || scale < 0) throw ArgumentError("The time scale must be finite and not negative.");
  state_->time_scale = scale;
}

bool Runtime::IsMainThread() const { return std::this_thread::get_id() == state_->main_thread; }

void Runtime::PostToMainThread(Job job) {
  // Counted before it is queued, or the main thread could finish the job first and take the count
  // below its true value.
  ++*state_->pending_work;
  const std::lock_guard lock(state_->posted_mutex);
  state_->posted.push_back(std::move(job));
}

void Runtime::PostToPool(Job job) {
  ++*state_->pending_work;
  state_->pool.Post([this, job = std::move(job)]() mutable {
    RunGuarded(std::exchange(job, nullptr));
    --*state_->pending_work;
  });
}

Subscription Runtime::StartTimer(Duration delay, Job job) { return Clock().StartTimer(delay, std::move(job)); }

void Runtime::ReportUnhandled(const std::exception_ptr& error) { Log::Exception(error); }

Subscription Runtime::TrackWork() {
  ++*state_->pending_work;
  return Subscription([pending_work = state_->pending_work] { --*pending_work; });
}

int Runtime::PendingWork() const { return *state_->pending_work; }

}  // namespace Tavimor
