#pragma once

#include "base/duration.h"
#include "base/subscription.h"
#include "platform/scene/component.h"
#include "realname/model.h"

namespace Tavimor::RealName::Utils {

/// The anti-addiction client's periodic work while a user plays: it records and reports the time, sends the heartbeat,
/// and checks whether play must stop. A task that fails is logged, and runs again at its next time. Main thread only.
class AntiAddictionPoller : public Component {
 public:
  static AntiAddictionPoller& Instance();

  /// The first play check comes after `interval` seconds. The other tasks keep their schedule across a pause.
  void StartPolling(std::shared_ptr<Client::RealNameClient> realNameClient,
                    std::shared_ptr<Client::AntiAddictionClient> antiAddictionClient, float interval);
  void PausePolling() { _isPolling = false; }

  /// Moves the start of the current record when the server's clock and real time disagree about its length.
  void OnSyncServerTimeSuccess(int64_t serverTimeUnix);

  // Each only warns before the first `StartPolling`.
  void PerformGameReport();
  void PerformUpdateGameTimeCache();
  void PerformHeartBeat();
  void PerformAntiAddictionCheck();

 private:
  /// A task's rhythm on the real-time clock.
  struct Schedule {
    Duration Interval{};
    Duration Next{};

    /// A yes starts the next interval.
    bool TakeIfDue(Duration now);
  };

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  bool HasClients(std::string_view warning) const;

  bool _isPolling = false;
  Schedule report_{300s};
  Schedule cache_update_{180s};
  Schedule heartbeat_{300s};
  Schedule play_check_;
  std::shared_ptr<Client::RealNameClient> _realNameClient;
  std::shared_ptr<Client::AntiAddictionClient> _antiAddictionClient;
  Subscription syncs_;
};

}  // namespace Tavimor::RealName::Utils
