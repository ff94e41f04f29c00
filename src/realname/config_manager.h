#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/libs/singleton.h"
#include "realname/model.h"
#include "sdkkit/config/sdk_type.h"

namespace ViviRor::Config {
struct GameConfig;
}

namespace Tavimor::RealName::Config {

/// The yuan that a minor in China may spend from `AgeStart` until the birthday of `AgeEnd`.
struct PaymentLimit_China_2024 {
  uint32_t AgeStart = 0;
  uint32_t AgeEnd = 0;
  float MonthlyLimit = 0;
  float OnceLimit = 0;
};

/// The century for which the fourth digit of a Vietnamese citizen identity number stands.
struct GenderNumberWithYear {
  int32_t MaleNumber = 0;
  int32_t FemaleNumber = 0;
  int32_t FromYear = 0;
  int32_t ToYear = 0;
};

/// How the distro wants identities checked and play limited, and the tables that the regions' rules rest on. Each
/// setting is read from the build configuration when it is asked for. Usable from any thread.
class RealNameConfigManager : public Services::Core::Libs::Singleton<RealNameConfigManager> {
 public:
  RealNameConfigManager();

  std::shared_ptr<ViviRor::Config::GameConfig> GetGameConfig() const;

  bool IsRealNameEnabled() const;
  int32_t GetRealNameCacheDays() const;
  bool IsAntiAddictionEnabled() const;
  /// Whether players under `GetAgeOfCadpa` may not play at all.
  bool IsCadpaLimit() const;
  uint32_t GetAgeOfCadpa() const;
  /// Whether `TiaoXiuDays` and `WorkDays` count.
  bool UseTiaoXiu() const;
  bool UseStrictMode() const { return true; }

  /// Each makes a new policy, and throws when the distro relates none to `loginType`.
  SharedSourcePolicy GetRealNameInfoSourcePolicy(ViviRor::Config::UniversalSdkType loginType) const;
  SharedVerificationPolicy GetRealNameVerifyPolicy(ViviRor::Config::UniversalSdkType loginType) const;
  SharedAntiAddictionPolicy GetAntiAddictionPolicy(ViviRor::Config::UniversalSdkType loginType) const;

  /// China's calendar, as midnights there, for 2024 only: the days off that are worked on another day, the public
  /// holidays, and the weekend days that are worked in exchange.
  const std::vector<DateTime> TiaoXiuDays;
  const std::vector<DateTime> Holidays;
  const std::vector<DateTime> WorkDays;
  const std::vector<PaymentLimit_China_2024> PaymentLimitChina2024;

  const std::vector<GenderNumberWithYear> GenderNumberWithYears;
  /// How the number of a Vietnamese 9-digit card may begin, by its first digit.
  const std::map<std::string, std::vector<std::string>, std::less<>> CmndAuthPlacePrefix2Id;
};

}  // namespace Tavimor::RealName::Config
