#pragma once

#include "base/date_time.h"
#include "realname/model.h"
#include "realname/state_manager.h"

namespace Tavimor::RealName::Client {

/// Enforces the limits of the user's region on play and spending. The game's facade makes one, and holds it by
/// `shared_ptr`. Main thread only. Times are Unix seconds of the server's clock.
class AntiAddictionClient : public std::enable_shared_from_this<AntiAddictionClient> {
 public:
  /// Installs `CanPurchaseWithUI` as the hook of `RealNameStateManager`.
  explicit AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient);
  AntiAddictionClient(const AntiAddictionClient&) = delete;
  AntiAddictionClient& operator=(const AntiAddictionClient&) = delete;

  /// For after a successful real-name check; without one for this user it gives `CanPlayRealNameInfoNotReady`. Picks
  /// the policy and opens a play-time record. Once subscribed to, it asks whether the user may play now, shows the
  /// dialog for a refusal, and starts the poller. Throws when the distro has no usable policy for the login type.
  Observable<CheckAntiAddictionStatus> CheckStatus(DateTime serverTime);

  void SetAntiAddictionPolicy(SharedAntiAddictionPolicy addictionPolicy, bool isForce);

  /// `price` is in hundredths of the currency unit. While anti-addiction is on, a user who has not been checked is
  /// refused with `CanPlayRealNameInfoNotReady`. The second form shows a refusal to the player.
  Observable<CheckCanPurchase> CanPurchase(double price);
  Observable<CheckCanPurchase> CanPurchaseWithUI(double price);

  // These go to the policy, and throw `InvalidOperationError` while there is none.

  Observable<CheckCanPlay> CanPlay(RealNameClient& realNameClient, AntiAddictionClient& antiAddictionClient);
  Observable<CheckCanPlay> CanPlayWithUI(RealNameClient& realNameClient, AntiAddictionClient& antiAddictionClient);
  void StartNewPlayTimeRecord(int64_t startTime);
  /// Extends the current record until now.
  void UpdateGameTimeCache();
  /// Dates the current record anew, after the server's clock has jumped. What was played and reported stays.
  void MovePlayTimeRecord(int64_t startTime);
  void RemoveTargetStartTimeGameTimeCache(int64_t targetStartTime);
  void UploadGameTime(RealNameClient& realNameClient);
  void HeartBeat();
  int64_t GetCaculatedDayGameTime();
  Observable<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient);

  /// Every check replaces it, whatever the flag says.
  SharedAntiAddictionPolicy CurrenAntiAddictionPolicy;
  bool IsForceAntiAddictionPolicy = false;
  /// The start of the current record, and the real-time clock's seconds at that moment.
  int64_t StartUnixTime = 0;
  double StartRealtimeSinceStartup = 0;
  /// The seconds that the service knows of for the day of the last check; 0 when it did not tell.
  int64_t GetGameTimeFromServer = 0;
  /// Whether the notice has been shown since the last check.
  bool HasNoticedVN150 = false;

 private:
  AntiAddictionPolicy::AntiAddictionPolicy& Policy() const;
  const std::string& Uid() const;
  bool IsIdentified() const;
  bool HasFigureForToday() const;
  Task<CheckAntiAddictionStatus> CheckPlay(std::string uid, CancellationToken token);
  Task<CheckCanPlay> ShowRefusal(Task<CheckCanPlay> verdict);
  Task<> AddToFigure(Task<int64_t> reportedToday, std::string uid);

  std::shared_ptr<RealNameClient> _realNameClient;
  int64_t checked_at_ = 0;
  /// Tells the purchase hook, which may outlive this object, whether it is still there.
  std::shared_ptr<AntiAddictionClient*> self_ = std::make_shared<AntiAddictionClient*>(this);
};

}  // namespace Tavimor::RealName::Client
