#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "base/async/scheduler.h"
#include "base/event.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/storage/folders.h"

namespace Tavimor {

struct BuildSettings;

/// Game time, in seconds. It moves once a frame and belongs to the main thread.
struct FrameTime {
  static constexpr Duration kFixedStep = 20ms;

  /// The current frame's length and the time since the first frame, both multiplied by the time scale.
  float Delta = 0;
  double Time = 0;
  float UnscaledDelta = 0;
  double UnscaledTime = 0;
  /// The number of frames begun.
  int64_t Count = 0;
};

struct RuntimeOptions {
  Tavimor::Folders Folders;
  /// The device's own when null.
  std::shared_ptr<Tavimor::Clock> Clock;
  /// Gets every line of the log, on the thread that writes it.
  std::function<void(const LogEntry&)> LogSink = Log::WriteToStandardError;
};

/// The process, as the library sees it: the owner of the clock, the threads and every process-wide object. The app
/// makes one, on the thread that is from then on the main thread, and drives it with `Frame`.
///
/// Destroying it shuts down in this order: `Quitting` is raised; timers are dropped and the pool finishes its queue;
/// `Stopping` is raised; suspended coroutines are destroyed, not resumed; the process-wide objects go, newest first.
class Runtime final : public Scheduler {
 public:
  /// Throws `InvalidOperationError` when there is none.
  static Runtime& Current() { return static_cast<Runtime&>(Scheduler::Current()); }
  static Runtime* TryCurrent() { return static_cast<Runtime*>(Scheduler::TryCurrent()); }

  Runtime(BuildSettings settings, RuntimeOptions options);
  ~Runtime() override;

  /// Change the settings only before the library reads them: they are read from many threads without a lock.
  BuildSettings& Settings() const;
  const Tavimor::Folders& Folders() const;
  Tavimor::Clock& Clock() const;

  // Process-wide objects. Any thread may ask.

  /// The process's one `T`, built on first use by `T::MakeDefault()` if there is such a function (as an interface has),
  /// else by `T()`. Types wrap this as `T::Instance()`. A constructor may ask for other objects, which then outlive it.
  template <typename T>
  T& Get() {
    return *static_cast<T*>(GetOrBuild(typeid(T), []() -> std::shared_ptr<void> {
      if constexpr (requires { T::MakeDefault(); }) {
        return std::shared_ptr<T>(T::MakeDefault());
      } else {
        return std::make_shared<T>();
      }
    }));
  }

  /// Null when there is no `T` yet.
  template <typename T>
  T* Find() {
    return static_cast<T*>(GetOrBuild(typeid(T), nullptr));
  }

  /// Supplies the `T`, as the app does for a platform interface. One that it replaces stays alive until shutdown.
  template <typename T>
  void Provide(std::type_identity_t<std::shared_ptr<T>> object) {
    Put(typeid(T), std::move(object));
  }

  // Driven by the app, on the main thread.

  /// Raises `BeforeFirstScene`, calls `load_first_scene`, and raises `AfterFirstScene`.
  void Start(const std::function<void()>& load_first_scene);

  /// Runs one frame, `elapsed` after the last: posted jobs, `FrameBegan`, any `FixedStep`s that are due, `Update`,
  /// `AfterUpdate`, `LateUpdate`. An exception from a job or handler is logged, and the frame goes on.
  void Frame(Duration elapsed);

  /// Raises `FocusChanged` if the focus differs from before. The app starts with the focus.
  void SetFocus(bool focused);
  bool HasFocus() const;

  /// Asks the app to end; any thread may. The app looks at `QuitRequested` after each frame.
  void RequestQuit();
  bool QuitRequested() const;

  const FrameTime& Time() const;
  float TimeScale() const;
  /// Takes effect in the next frame. Throws `ArgumentError` unless the scale is finite and not negative.
  void SetTimeScale(float scale);

  // Raised on the main thread.
  Event<> BeforeFirstScene;
  Event<> AfterFirstScene;
  Event<> FrameBegan;
  Event<> FixedStep;
  Event<> Update;
  /// Where frame routines continue.
  Event<> AfterUpdate;
  Event<> LateUpdate;
  Event<bool> FocusChanged;
  /// Everything still works. The scene is torn down here.
  Event<> Quitting;
  /// The pool and the timers have stopped. An object with a thread of its own ends it here.
  Event<> Stopping;

  /// Every line of the log, on the thread that writes it.
  Event<LogEntry> Logged;

  // Threads and timers.
  bool IsMainThread() const override;
  void PostToMainThread(Job job) override;
  void PostToPool(Job job) override;
  Subscription StartTimer(Duration delay, Job job) override;
  void ReportUnhandled(const std::exception_ptr& error) override;

  /// Counts work on a thread that is not the runtime's (a transfer, a lookup) as pending until the subscription ends.
  /// End it after posting the work's result, so that the count does not touch zero in between.
  Subscription TrackWork();

  /// Posted jobs that have not ended, and tracked work. At zero, only time or input can make anything happen.
  int PendingWork() const;

 private:
  struct State;

  void* GetOrBuild(const std::type_info& type, std::shared_ptr<void> (*build)());
  void Put(const std::type_info& type, std::shared_ptr<void> object);
  void RunPostedJobs();
  void RunFixedSteps(Duration elapsed);
  bool DropPostedJobs();
  bool DestroyNewestObject();

  std::unique_ptr<State> state_;
};

}  // namespace Tavimor
