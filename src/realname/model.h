#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/enum.h"
#include "base/json/fields.h"
#include "core/result.h"

// The plain values that identity checks and play limits exchange, and the names of those who exchange them.
namespace Tavimor::RealName {

namespace Client {
class AntiAddictionClient;
class RealNameClient;
}  // namespace Client
namespace RealNameInfoSourcePolicy {
class RealNameInfoSourcePolicy;
}
namespace RealNameVerificationPolicy {
class RealNameVerificationPolicy;
}
namespace AntiAddictionPolicy {
class AntiAddictionPolicy;
}

using SharedSourcePolicy = std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy>;
using SharedVerificationPolicy = std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy>;
using SharedAntiAddictionPolicy = std::shared_ptr<AntiAddictionPolicy::AntiAddictionPolicy>;

inline namespace Model {

using Services::Core::Result;

/// Unscoped, so that it compares with a `StatusCode`. That may also be 30 (no network), 31 (no answer in time) or the
/// HTTP status of a service error.
enum RealNameErrorCode : int32_t {
  Reject = 300,
  Pending = 301,
  Permissive = 302,
  CertificateAuthenticationException = 501,
  UnkonwnError = 502,
  CanPlayRealNameInfoNotReady = 503,
  CanPlayNotMeetCADPAAge = 504,
  CanPlayNotInAllowedTime = 505,
  NetWorkError = 100,
  RealNameLocalCheckFailed = 1001,
  ChangeAccount = 1002,
  QuitGame = 1003,
  CanPurchasePriceExceedOnceLimit = 1004,
  CanPurchasePriceExceedMonthlyLimit = 1005,
  PaymentLimitNotFound = 1006,
  PaymentLimitNotEnough = 1007,
  CanPurchaseRequestInProgress = 1008,
  GetPurchasedAmountFailed = 1009,
  GetPurchasedAmountThrottled = 1010,
  CadpaAgeLimit = 1011,
  VietnamAgeLimit = 1012,
  VietnamPlayTimeLimit150 = 1013,
  VietnamPlayTimeLimit180 = 1014,
};

/// The status of a user of whom the service knows no identity.
inline constexpr int32_t kNoIdentity = 404;

/// Why an operation failed or was refused.
struct StatusError {
  int32_t StatusCode = 0;
  /// For the log.
  std::string RawMessage;
  /// For the player.
  std::string LocalizationMessage;
};

/// A check was passed.
struct StatusMessages {
  std::string RawMessage;
  std::string LocalizationMessage;
};

// Identity

BOOST_DEFINE_ENUM_CLASS(DataFrom, Local, Channel, TavimorServer)
void JsonByName(DataFrom);

/// Who a user is. Never log the name or the number.
struct RealNameInfo {
  /// The account's user id, in decimal.
  std::string Uid;
  std::string Name;
  /// Only the Chinese service tells it, and the cache does not keep it.
  std::string Gender;
  /// Empty where it is not known; the cache does not keep it.
  std::string IdCardNumber;
  int64_t BirthDateUnixTime = 0;
  /// `Local` unless it was read from the cache.
  DataFrom DateFrom = DataFrom::Local;
  std::optional<std::string> Extra;
};

using GetRealNameInfoError = StatusError;
using GetRealNameInfoResult = Result<RealNameInfo, GetRealNameInfoError>;

using CheckRealNameStatusResult = StatusMessages;
using CheckRealNameStatusError = StatusError;
using CheckRealNameStatus = Result<CheckRealNameStatusResult, CheckRealNameStatusError>;

struct SetRealNameResult {
  Model::RealNameInfo RealNameInfo;
  std::string LocalizationMessage;
};
using SetRealNameError = StatusError;
using SetRealName = Result<SetRealNameResult, SetRealNameError>;

/// The fields of a form that stay texts. The Chinese form has only the name and the number.
struct FormTexts {
  std::string Name;
  std::string IdCardNumber;
  std::string PhoneNumber;
  std::string Email;
  std::string Address;
  /// "0" from the Chinese form, "1" from the Vietnamese.
  std::string Type;
  std::string ApprovalAuthPlace;
};

/// A form as it was typed.
struct LaunchSetRealNameViewResult : FormTexts {
  std::string BirthDay;
  std::string BirthMonth;
  std::string BirthYear;
  std::string ApprovalDateDay;
  std::string ApprovalDateMonth;
  std::string ApprovalDateYear;
};
/// `ChangeAccount` or `QuitGame`.
using LaunchSetRealNameViewError = StatusError;
using LaunchSetRealNameView = Result<LaunchSetRealNameViewResult, LaunchSetRealNameViewError>;

/// A form that is fit to be sent.
struct PreCheckRealNameInfoResult : FormTexts {
  int64_t BirthDateUnixTime = 0;
  int64_t ApprovalDateUnixTime = 0;

  static constexpr auto JsonFields() {
    using Self = PreCheckRealNameInfoResult;
    return Json::Fields(Json::Field("Name", &Self::Name), Json::Field("IdCardNumber", &Self::IdCardNumber),
                        Json::Field("PhoneNumber", &Self::PhoneNumber), Json::Field("Email", &Self::Email),
                        Json::Field("Address", &Self::Address), Json::Field("Type", &Self::Type),
                        Json::Field("BirthDateUnixTime", &Self::BirthDateUnixTime),
                        Json::Field("ApprovalDateUnixTime", &Self::ApprovalDateUnixTime),
                        Json::Field("ApprovalAuthPlace", &Self::ApprovalAuthPlace));
  }
};
using PreCheckRealNameInfoError = StatusError;
using PreCheckRealNameInfo = Result<PreCheckRealNameInfoResult, PreCheckRealNameInfoError>;

// Limits

using CheckAntiAddictionStatusResult = StatusMessages;
using CheckAntiAddictionStatusError = StatusError;
using CheckAntiAddictionStatus = Result<CheckAntiAddictionStatusResult, CheckAntiAddictionStatusError>;

struct CanPlayResult {
  bool NeedAntiAddictionPoller = false;
};
struct CanPlayError : StatusError {
  bool NeedShowAntiAddictionPopUp = true;
  /// Play may go on.
  bool JustNotice = false;
  bool NeedAntiAddictionPoller = true;
};
using CheckCanPlay = Result<CanPlayResult, CanPlayError>;

struct GetGameTimeResult {
  /// The seconds of play today that the service knows of.
  int64_t Time = 0;
};
using GetGameTimeError = StatusError;
using GetGameTime = Result<GetGameTimeResult, GetGameTimeError>;

struct GetPurchasedAmountResult {
  /// The yuan spent this month.
  double PurchasedAmount = 0;
};
using GetPurchasedAmountError = StatusError;
using GetPurchaseAmount = Result<GetPurchasedAmountResult, GetPurchasedAmountError>;

}  // namespace Model
}  // namespace Tavimor::RealName
