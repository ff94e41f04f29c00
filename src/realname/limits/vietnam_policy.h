#pragma once

#include "realname/limits/policy.h"
#include "realname/utils.h"

namespace Tavimor::RealName::AntiAddictionPolicy {

/// Vietnam: only adults play, with a notice after 150 minutes of a day and a stop after 180. Sessions are kept on the
/// device and reported to the service, which adds up all of a user's devices. Spending is not limited.
class AntiAddictionPolicy_Vietnam : public RegionalPolicy {
 public:
  AntiAddictionPolicy_Vietnam() : RegionalPolicy(vietnamOffset) {}

  std::string Tag() const override { return "Vietnam"; }

  Observable<CheckCanPurchase> CanPurchase(double, Client::RealNameClient&) override;
  Observable<CheckCanPlay> CanPlay(Client::RealNameClient& realNameClient,
                                   Client::AntiAddictionClient& antiAddictionClient) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) override;
  void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime, bool) override;
  void UpdateMonthPurchaseAmount(const std::string&, double, int64_t) override {}
  void HeartBeat(Client::RealNameClient&, const std::string&, const std::string&) override;
  /// A report that fails is logged, and its seconds go with the next.
  Task<int64_t> UploadGameTime(Client::RealNameClient& realNameClient) override;
  Observable<GetGameTime> GetGameTimeObservable(Client::RealNameClient& realNameClient) override;
  /// A figure above zero holds what was reported, so only the rest is added. Without one, all of today's play counts.
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;

  /// The age reached this year, by the year of birth in a 12-digit citizen identity number. Throws `ArgumentError` for
  /// any other text.
  uint32_t GetAgeByCCCD(std::string_view cccdId);

 private:
  using Records = std::vector<AntiAddictionPlaytimeRecord>;

  bool IsUnderAge(const RealNameInfo& info);
  int64_t SecondsToday(const AntiAddictionPlaytimeRecord& record, int64_t from, int64_t to) const;
  Task<int64_t> AwaitReport(Task<> report, std::string uid, Records sent);
  int64_t MarkReported(const std::string& uid, const Records& sent);
};

}  // namespace Tavimor::RealName::AntiAddictionPolicy
