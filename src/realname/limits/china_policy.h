#pragma once

#include "realname/config_manager.h"
#include "realname/limits/policy.h"
#include "realname/utils.h"

namespace Tavimor::RealName::AntiAddictionPolicy {

/// Mainland China: minors play only from 20:00 to 21:00 on Fridays, weekends and holidays, and spend only within the
/// limits of their age. Play time is neither kept nor reported.
class AntiAddictionPolicy_ChinaMainLand : public RegionalPolicy {
 public:
  /// The least time between two queries of the month's total.
  static constexpr Duration ThrottleDuration = 10s;

  AntiAddictionPolicy_ChinaMainLand() : RegionalPolicy(chinaOffset) {}

  std::string Tag() const override { return "ChinaMainLand"; }

  /// A purchase within the limit for one is allowed when the month's total cannot be had, with the reason as its
  /// status.
  Observable<CheckCanPurchase> CanPurchase(double price, Client::RealNameClient& realNameClient) override;
  Observable<CheckCanPlay> CanPlay(Client::RealNameClient& realNameClient, Client::AntiAddictionClient&) override;
  void UpdateMonthPurchaseAmount(const std::string& uid, double amount, int64_t nowUnixTime) override;
  void HeartBeat(Client::RealNameClient& realNameClient, const std::string& uid, const std::string& deviceid) override;

  void RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) override {}
  void UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) override {}
  Task<int64_t> UploadGameTime(Client::RealNameClient&) override;
  Observable<GetGameTime> GetGameTimeObservable(Client::RealNameClient&) override;
  int64_t GetCaculatedDayGameTime(const std::string&, int64_t gameTimeFromServer) override {
    return gameTimeFromServer;
  }

  /// Whether a query may start now. A yes begins the next `ThrottleDuration`.
  Observable<bool> CheckPurchasedAmountThrottled();
  Observable<GetPurchaseAmount> GetPurchasedAmount(Client::RealNameClient& realNameClient) const;

 private:
  std::shared_ptr<AntiAddictionPolicy_ChinaMainLand> Shared();
  bool IsOverCachedTotal(const std::string& uid, double amount, const Config::PaymentLimit_China_2024& band);
  Task<CheckCanPurchase> CheckMonthlyTotal(Observable<GetPurchaseAmount> query, std::string uid, double amount,
                                           Config::PaymentLimit_China_2024 band);

  /// A reading of the real-time clock.
  Duration throttled_until_{};
};

}  // namespace Tavimor::RealName::AntiAddictionPolicy
