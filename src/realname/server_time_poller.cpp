/*
 * Estimates the server's time as the last time received plus the real time elapsed since.
 * `OnFixedStep` refreshes the estimate and starts the automatic queries, but does nothing before
 * `Initialize`. Times set by hand and times fetched by `Sync` both go through `SetServerTime`,
 * which moves the base and tells the listeners.
 */
#include "realname/server_time_poller.h"

#include "base/async/waits.h"
#include "realname/live_instance.h"

namespace Tavimor::RealName::Utils {
namespace {

// Kept by the runtime, not the component, so a source can be installed before the poller exists.
struct InstalledSource {
  static ServerTimePoller::TimeSource& Get() { return Runtime::Current().Get<InstalledSource>()._getServerTimeFunc; }

  ServerTimePoller::TimeSource _getServerTimeFunc;
};

}  // namespace

ServerTimePoller& ServerTimePoller::Instance() {
  return LiveInstance<ServerTimePoller>::GetOrCreate("ServerTimePoller");
}

void ServerTimePoller::SetAutoSyncServerTimeFunc(TimeSource getServerTimeFunc) {
  InstalledSource::Get() = std::move(getServerTimeFunc);
}

void ServerTimePoller::Initialize(bool customSync, DateTime serverTime, float localCalculateInterval,
                                  float autoSyncInterval) {
  // A second call changes nothing; its time and intervals are dropped.
  if (std::exchange(_inited, true)) return Log::Info("[MT]ServerTimePoller: Already Initialized");
  _autoSyncServerTime = !customSync;
  _autoSyncInterval = FromSeconds(autoSyncInterval);
  _localCalculateInterval = FromSeconds(localCalculateInterval);
  Rebase(serverTime);
}

void ServerTimePoller::SetServerTime(DateTime serverTime) {
  Rebase(serverTime);
  next_calculation_ = _lastServerTimeUpdateSuccess + _localCalculateInterval;
  // Raised after the base has moved, so a listener that asks for the current time gets the new
  // one.
  OnSyncServerTimeSuccess.Raise(serverTime.ToUnixSeconds());
  Log::Info("[MT]ServerTimePoller: Set Server Time: {}", serverTime.ToIso8601());
}

DateTime ServerTimePoller::GetCurrentTime() {
  if (_curTime == DateTime()) {
    Log::Warning("[MT]ServerTimePoller: Not Initialized, Use Device Time");
    _curTime = Runtime::Current().Clock().UtcNow();
  }
  // The value of the last calculation, not one made for this call.
  return _curTime;
}

void ServerTimePoller::Pause() {
  _isPaused = true;
  Log::Info("[MT]ServerTimePoller: Paused");
}

// The base is untouched by a pause, so the next calculation includes the time spent paused.
void ServerTimePoller::Resume() {
  _isPaused = false;
  Log::Info("[MT]ServerTimePoller: Resumed");
}

void ServerTimePoller::OnFixedStep() {
  if (_isPaused || !_inited) return;
  const Duration now = Runtime::Current().Clock().RealTime();
  if (now >= next_sync_ && _autoSyncServerTime && InstalledSource::Get()) {
    // Set before the query starts, so a slow or failing source is asked once per interval, not at
    // every step.
    next_sync_ = now + _autoSyncInterval;
    Sync(InstalledSource::Get(), WhileAlive());
  }
  if (now >= next_calculation_) {
    next_calculation_ = now + _localCalculateInterval;
    // Worked out from the base, so rounding does not add up: 12:00:00 received at 100 s gives
    // 12:00:30 at 130 s.
    _curTime = _lastServerTime + (now - _lastServerTimeUpdateSuccess);
  }
}

void ServerTimePoller::OnQuit() { SetAutoSyncServerTimeFunc(nullptr); }

// The two values form a pair and must change together.
void ServerTimePoller::Rebase(DateTime serverTime) {
  _lastServerTime = _curTime = serverTime;
  _lastServerTimeUpdateSuccess = Runtime::Current().Clock().RealTime();
}

Task<> ServerTimePoller::Sync(TimeSource source, CancellationToken token) {
  const Task<DateTime> request = source().Start(token);
  co_await WhenDone(request);
  co_await OnMainThread();
  if (const std::exception_ptr error = request.Exception()) {
    Log::Info("[MT]ServerTimePoller: Sync Failed: {}", MessageOf(error));
  } else if (!token.IsCancelled()) {
    // Skipped after cancellation, since the component may be gone.
    SetServerTime(request.Get());
  }
}

}  // namespace Tavimor::RealName::Utils
