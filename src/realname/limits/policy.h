#pragma once

#include "base/date_time.h"
#include "realname/cache_manager.h"
#include "realname/state_manager.h"

namespace Tavimor::RealName::AntiAddictionPolicy {

/// A region's limits on play and spending. Held by `shared_ptr`; main thread only. Times are Unix seconds, and `uid` is
/// the user's id in decimal. What a policy does not override throws `NotSupportedError`.
class AntiAddictionPolicy : public std::enable_shared_from_this<AntiAddictionPolicy> {
 public:
  virtual ~AntiAddictionPolicy() = default;

  virtual std::string Tag() const = 0;
  virtual std::filesystem::path AntiAddictionCachePath() const;

  /// `price` is in hundredths of the currency unit.
  virtual Observable<CheckCanPurchase> CanPurchase(double price, Client::RealNameClient& realNameClient);
  virtual Observable<CheckCanPlay> CanPlay(Client::RealNameClient& realNameClient,
                                           Client::AntiAddictionClient& antiAddictionClient);

  virtual std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(const std::string& uid);
  virtual void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem cacheDataItem);
  virtual void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime);

  /// The age today, in whole years, of someone born at `timestamp`.
  virtual uint32_t GetAge(int64_t timestamp);
  virtual bool IsAdult(uint32_t age);

  /// Records that the session which began at `starUnixTime` has lasted until `nowUnixTime`.
  virtual void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime, bool isEnd);
  virtual void UpdateMonthPurchaseAmount(const std::string& uid, double amount, int64_t nowUnixTime);
  virtual void HeartBeat(Client::RealNameClient& realNameClient, const std::string& uid, const std::string& deviceid);
  /// Tells the service of the play that it does not know yet. Gives the seconds of today that now count as reported.
  virtual Task<int64_t> UploadGameTime(Client::RealNameClient& realNameClient);
  virtual Observable<GetGameTime> GetGameTimeObservable(Client::RealNameClient& realNameClient);
  /// Today's seconds of play: the service's figure, and what the device knows beyond it.
  virtual int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer);
};

/// In force while anti-addiction is switched off.
class AntiAddictionPolicy_NoLimit : public AntiAddictionPolicy {
 public:
  std::string Tag() const override { return "NoLimit"; }
  Observable<CheckCanPurchase> CanPurchase(double, Client::RealNameClient&) override;
  Observable<CheckCanPlay> CanPlay(Client::RealNameClient&, Client::AntiAddictionClient&) override;
};

/// Stands for a channel that enforces the limits itself.
class AntiAddictionPolicy_Channel : public AntiAddictionPolicy {
 public:
  std::string Tag() const override { return "Channel"; }
};

/// What the regions have in common: ages by their own calendar, and a cache that keeps a week of sessions.
class RegionalPolicy : public AntiAddictionPolicy {
 public:
  std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(const std::string& uid) override;
  void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem cacheDataItem) override;
  /// 0 for a birth that lies in the future.
  uint32_t GetAge(int64_t timestamp) override;
  bool IsAdult(uint32_t age) override { return age >= 18; }

 protected:
  explicit RegionalPolicy(DateTime::UtcOffset offset) : offset_(offset) {}

  /// The server's time, and a given one, as the region's calendar and clock show it.
  DateTime Now() const;
  DateTime InRegion(int64_t unixSeconds) const { return DateTime::FromUnixSeconds(unixSeconds).ToOffset(offset_); }

 private:
  DateTime::UtcOffset offset_;
};

}  // namespace Tavimor::RealName::AntiAddictionPolicy
