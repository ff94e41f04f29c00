/*
 * Runs four recurring jobs from the frame callback while polling is on, and repairs the start of
 * the current record when the server's clock jumps. Each job has its own schedule on the real-time
 * clock, so a change of the server's time does not disturb the rhythm. `StartPolling` must hand
 * over both clients first; the jobs then act on the same record that the sync handler moves.
 */
#include "realname/limits/anti_addiction_poller.h"

#include <cmath>

#include "realname/limits/anti_addiction_client.h"
#include "realname/live_instance.h"
#include "realname/server_time_poller.h"

namespace Tavimor::RealName::Utils {
namespace {

constexpr double kToleratedDriftSeconds = 120;

Duration RealTime() { return Runtime::Current().Clock().RealTime(); }

}  // namespace

bool AntiAddictionPoller::Schedule::TakeIfDue(Duration now) {
  if (now < Next) return false;
  // Counted from now and set before the job runs: after a long gap a job runs once instead of
  // catching up, and one that throws waits a full interval. With 180 s, a run at 1000 that was due
  // at 700 sets 1180.
  Next = now + Interval;
  return true;
}

AntiAddictionPoller& AntiAddictionPoller::Instance() {
  return LiveInstance<AntiAddictionPoller>::GetOrCreate("AntiAddictionPoller");
}

void AntiAddictionPoller::StartPolling(std::shared_ptr<Client::RealNameClient> realNameClient,
                                       std::shared_ptr<Client::AntiAddictionClient> antiAddictionClient,
                                       float interval) {
  _realNameClient = std::move(realNameClient);
  _antiAddictionClient = std::move(antiAddictionClient);
  play_check_ = {FromSeconds(interval), RealTime() + FromSeconds(interval)};
  _isPolling = true;
}

void AntiAddictionPoller::OnCreate() {
  // The handler captures `this`, so `OnDestroy` has to end the subscription.
  syncs_ = ServerTimePoller::Instance().OnSyncServerTimeSuccess.Subscribe(
      [this](int64_t time) { OnSyncServerTimeSuccess(time); });
}

void AntiAddictionPoller::OnDestroy() { syncs_.Reset(); }

void AntiAddictionPoller::OnFrame() {
  if (!_isPolling) return;
  // When a task throws, those after it are still due in the next frame.
  const Duration now = RealTime();
  if (report_.TakeIfDue(now)) PerformGameReport();
  if (cache_update_.TakeIfDue(now)) PerformUpdateGameTimeCache();
  if (heartbeat_.TakeIfDue(now)) PerformHeartBeat();
  if (play_check_.TakeIfDue(now)) PerformAntiAddictionCheck();
}

void AntiAddictionPoller::OnSyncServerTimeSuccess(int64_t serverTimeUnix) {
  if (!_isPolling || !_antiAddictionClient) return;
  const double elapsed = ToSeconds(RealTime()) - _antiAddictionClient->StartRealtimeSinceStartup;
  const int64_t start = _antiAddictionClient->StartUnixTime;
  // With start 1000 and 600 s elapsed, a server time of 1650 is 50 s off and changes nothing,
  // while 5000 is 3400 s off and moves the start to 4400. A server time before the start moves it
  // whatever the drift, as the record would otherwise end before it began.
  const bool drifted = std::abs(elapsed - static_cast<double>(serverTimeUnix - start)) > kToleratedDriftSeconds;
  if (serverTimeUnix == start || (serverTimeUnix > start && !drifted)) return;

  const int64_t newStart = serverTimeUnix - static_cast<int64_t>(elapsed);
  Log::Info("[AntiAddictionPoller] Server Time {} Does Not Fit Start Time {}, New Start Time: {}", serverTimeUnix,
            start, newStart);
  _antiAddictionClient->MovePlayTimeRecord(newStart);
}

void AntiAddictionPoller::PerformGameReport() {
  if (HasClients("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing GameTime Report"))
    _antiAddictionClient->UploadGameTime(*_realNameClient);
}

void AntiAddictionPoller::PerformUpdateGameTimeCache() {
  if (HasClients("[AntiAddictionPoller] No RealNameClient Set When Performing Update GameTime Cache"))
    _antiAddictionClient->UpdateGameTimeCache();
}

void AntiAddictionPoller::PerformHeartBeat() {
  if (HasClients("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing HeartBeat"))
    _antiAddictionClient->HeartBeat();
}

void AntiAddictionPoller::PerformAntiAddictionCheck() {
  if (HasClients("[AntiAddictionPoller] No Anti-Addiction Policy Set"))
    _antiAddictionClient->CanPlayWithUI(*_realNameClient, *_antiAddictionClient).Start();
}

bool AntiAddictionPoller::HasClients(std::string_view warning) const {
  if (_realNameClient && _antiAddictionClient) return true;
  Log::Warning(warning);
  return false;
}

}  // namespace Tavimor::RealName::Utils
