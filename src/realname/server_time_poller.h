#pragma once

#include <functional>

#include "base/async/observable.h"
#include "base/date_time.h"
#include "base/event.h"
#include "platform/scene/component.h"

namespace Tavimor::RealName::Utils {

/// The server's clock, which the player cannot set, and by which every age and limit is judged. It carries the last
/// server time forward with real time, and asks for a new one now and then. The game initialises it. Main thread only.
class ServerTimePoller : public Component {
 public:
  using TimeSource = std::function<Observable<DateTime>()>;

  static ServerTimePoller& Instance();

  /// Replaces the source of the automatic synchronisation. One that fails is asked again an interval later.
  static void SetAutoSyncServerTimeFunc(TimeSource getServerTimeFunc);

  /// Starts the clock; only the first call counts. With `customSync` only `SetServerTime` corrects it. The intervals
  /// are in seconds.
  void Initialize(bool customSync, DateTime serverTime, float localCalculateInterval = 5, float autoSyncInterval = 60);
  void SetServerTime(DateTime serverTime);

  /// It moves in steps of the local interval. Before `Initialize` it stands at the device's time of the first call.
  DateTime GetCurrentTime();

  void Pause();
  void Resume();

  /// Raised with the Unix seconds of each new server time, after the clock has taken it.
  Event<int64_t> OnSyncServerTimeSuccess;

 private:
  void OnFixedStep() override;
  void OnQuit() override;
  void Rebase(DateTime serverTime);
  Task<> Sync(TimeSource source, CancellationToken token);

  bool _autoSyncServerTime = true;
  Duration _autoSyncInterval{};
  Duration _localCalculateInterval{};
  bool _inited = false;
  bool _isPaused = false;
  DateTime _lastServerTime;
  DateTime _curTime;
  // Readings of the real-time clock.
  Duration _lastServerTimeUpdateSuccess{};
  Duration next_calculation_{};
  Duration next_sync_{};
};

/// The current time of `ServerTimePoller`.
inline DateTime ServerNow() { return ServerTimePoller::Instance().GetCurrentTime(); }

}  // namespace Tavimor::RealName::Utils
