/*
 * Describes the JSON that `IdcheckClient` sends and receives. Each struct lists its fields in
 * `JsonFields`, which ties a name in the JSON to a member, so a member can be renamed freely but
 * the quoted name is fixed by the service. The list also tells how strict a field is: `Required`
 * ones have to be there, `NotNull` ones may be missing but not null, and `OmitAbsent` ones are
 * left out when empty. A member whose field is missing keeps the default given in its struct.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/enum.h"
#include "base/json/fields.h"
#include "base/json/value.h"

// The bodies of the identity-check service. Plain values; dates and times are Unix seconds.
namespace Tavimor::Idcheck::V1 {

/// An absent text is left out of a request.
using Text = std::optional<std::string>;

/// The outcome of a check, and the state of an identity that the service holds.
BOOST_DEFINE_ENUM_CLASS(ValidateStatus, UNKNOWN, PASS, REJECT, PENDING, PERMISSIVE)
void JsonByName(ValidateStatus);

// Travels by name, so renaming an enumerator changes what the service is sent.
BOOST_DEFINE_ENUM_CLASS(EventType, UNKNOWN, SessionBegin, SessionEnd)
void JsonByName(EventType);

/// An identity in China.
struct UserIdentity {
  std::string Name;
  std::string Gender;
  int64_t Birthday = 0;
  std::string Province;
  std::string City;
  // The state of the stored identity itself. `ValidateResponse` has a status of its own beside the
  // user, for the outcome of the check.
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  int32_t Changes = 0;
  // Takes the JSON fields that no other member claims, so an answer with additional fields can
  // still be read and keeps them.
  Json::Object AdditionalProperties;

  static constexpr auto JsonFields() {
    using Self = UserIdentity;
    return Json::Fields(
        Json::Field("name", &Self::Name).Required(), Json::Field("gender", &Self::Gender).Required(),
        Json::Field("birthday", &Self::Birthday).Required(), Json::Field("province", &Self::Province).Required(),
        Json::Field("city", &Self::City).Required(), Json::Field("status", &Self::Status).Required(),
        Json::Field("changes", &Self::Changes).Required(), Json::ExtensionData(&Self::AdditionalProperties));
  }
};

/// An identity in Vietnam.
struct VNUserIdentity {
  std::string UserName;
  std::string FullName;
  std::string Address;
  std::string Email;
  std::string PhoneNumber;
  std::string IdentifyNumber;
  int64_t Birthday = 0;
  std::string DeviceRegister;
  // The one named field here that is not `Required`: an identity without it can still be read and
  // then shows 0, which should be taken as no known time of consent.
  int64_t AgreeTermTime = 0;
  int64_t RegistrationTime = 0;
  std::string Ip;
  Json::Object AdditionalProperties;

  static constexpr auto JsonFields() {
    using Self = VNUserIdentity;
    return Json::Fields(
        Json::Field("userName", &Self::UserName).Required(), Json::Field("fullName", &Self::FullName).Required(),
        Json::Field("address", &Self::Address).Required(), Json::Field("email", &Self::Email).Required(),
        Json::Field("phoneNumber", &Self::PhoneNumber).Required(),
        Json::Field("identifyNumber", &Self::IdentifyNumber).Required(),
        Json::Field("birthday", &Self::Birthday).Required(),
        Json::Field("deviceRegister", &Self::DeviceRegister).Required(),
        Json::Field("agreeTermTime", &Self::AgreeTermTime).NotNull(),
        Json::Field("registrationTime", &Self::RegistrationTime).Required(), Json::Field("ip", &Self::Ip).Required(),
        Json::ExtensionData(&Self::AdditionalProperties));
  }
};

// An `Idcard` or `Name` that was never set is left out of the JSON, which differs from sending an
// empty text.
struct ValidateRequest {
  Text Idcard;
  Text Name;
  /// How long the service may wait for the registry, in milliseconds.
  int32_t Waitms = 0;

  static constexpr auto JsonFields() {
    using Self = ValidateRequest;
    return Json::Fields(Json::Field("idcard", &Self::Idcard).NotNull(), Json::Field("name", &Self::Name).NotNull(),
                        Json::Field("waitms", &Self::Waitms).NotNull());
  }
};

// The two fields are independent, so look at `User` before using it, whatever the status. An
// answer of `{}` reads as `UNKNOWN` without a user.
struct ValidateResponse {
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<UserIdentity> User;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("status", &ValidateResponse::Status).NotNull(),
                        Json::Field("user", &ValidateResponse::User).OmitAbsent());
  }
};

// A missing identity can show in two ways: as an absent `User` here, or as the 404 that the client
// declares for this call.
struct GetIdentityResponse {
  std::optional<UserIdentity> User;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("user", &GetIdentityResponse::User).OmitAbsent());
  }
};

struct ValidateVNRequest {
  /// The account's e-mail address; `Email` is the one in the form.
  Text UserName;
  Text FullName;
  Text Address;
  Text Email;
  Text PhoneNumber;
  Text IdentifyNumber;
  // Has to be set by the caller: in Unix seconds the default 0 is a real date, 1 January 1970, and
  // cannot be told from a forgotten one.
  int64_t Birthday = 0;
  /// The device's model.
  Text DeviceRegister;
  int64_t AgreeTermTime = 0;

  static constexpr auto JsonFields() {
    using Self = ValidateVNRequest;
    return Json::Fields(Json::Field("userName", &Self::UserName).NotNull(),
                        Json::Field("fullName", &Self::FullName).NotNull(),
                        Json::Field("address", &Self::Address).NotNull(), Json::Field("email", &Self::Email).NotNull(),
                        Json::Field("phoneNumber", &Self::PhoneNumber).NotNull(),
                        Json::Field("identifyNumber", &Self::IdentifyNumber).NotNull(),
                        Json::Field("birthday", &Self::Birthday).NotNull(),
                        Json::Field("deviceRegister", &Self::DeviceRegister).NotNull(),
                        Json::Field("agreeTermTime", &Self::AgreeTermTime).NotNull());
  }
};

// Works like `ValidateResponse`, but this `Status` is the only one, since `VNUserIdentity` carries
// none.
struct ValidateVNResponse {
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<VNUserIdentity> User;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("status", &ValidateVNResponse::Status).NotNull(),
                        Json::Field("user", &ValidateVNResponse::User).OmitAbsent());
  }
};

// Tells only whether an identity is held. Unlike the user in `GetIdentityResponse`, a
// `VNUserIdentity` has no status to show whether it passed.
struct GetIdentityVNResponse {
  /// Absent when the service holds none.
  std::optional<VNUserIdentity> User;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("user", &GetIdentityVNResponse::User).OmitAbsent());
  }
};

struct NotifyUserSessionRequest {
  Text Sessionid;
  // Must be set to the begin or the end of a session; the default says neither.
  EventType Type = EventType::UNKNOWN;
  Text Deviceid;

  static constexpr auto JsonFields() {
    using Self = NotifyUserSessionRequest;
    return Json::Fields(Json::Field("sessionid", &Self::Sessionid).NotNull(),
                        Json::Field("type", &Self::Type).NotNull(), Json::Field("deviceid", &Self::Deviceid).NotNull());
  }
};

struct SessionHeartBeatRequest {
  /// The user's id, not a session token.
  Text Sessionid;
  Text Deviceid;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("sessionid", &SessionHeartBeatRequest::Sessionid).NotNull(),
                        Json::Field("deviceid", &SessionHeartBeatRequest::Deviceid).NotNull());
  }
};

// A float holds about seven significant digits: 199.99 is kept as roughly 199.990005, so testing
// for equality with a decimal amount can miss.
struct GetPurchasedAmountResponse {
  /// The yuan spent this month.
  float Amount = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("amount", &GetPurchasedAmountResponse::Amount).NotNull());
  }
};

// Carries an increment, not a total. If a session has 900 seconds of play and 600 have been
// reported, the next report says 300; sending 900 would count the first 600 twice.
struct GameTimeReportRequest {
  /// Played since the last report.
  int64_t Seconds = 0;
  Text Country;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("seconds", &GameTimeReportRequest::Seconds).NotNull(),
                        Json::Field("country", &GameTimeReportRequest::Country).NotNull());
  }
};

struct GetGameTimeRequest {
  Text Country;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("country", &GetGameTimeRequest::Country).NotNull());
  }
};

// An answer without `seconds` reads as 0, the same as a user who has not played today.
struct GetGameTimeResponse {
  /// Played today.
  int64_t Seconds = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("seconds", &GetGameTimeResponse::Seconds).NotNull());
  }
};

}  // namespace Tavimor::Idcheck::V1
