#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accounts/sdk/state/sdk_state.h"

// How the account operations end. Plain values; an error enum may hold any number that the service sends.
namespace Tavimor::Services::Accounts {

/// 100014 and 100015 have six digits on the wire too.
enum class LoginErrorCode {
  UserNotExists = 0,
  Ok = 200,
  InvalidArgument = 10000,
  Unauthenticated,
  FunctionNotFound,
  UnExpectError,
  PlayerHasBeenBanned,
  NetworkUnavailable,
  Timeout,
  ServiceUnavailable,
  NativeClientError,
  LoginAttemptThrottled,
  PlayerBetaAccessNotAvailable,
  PlayerBetaAccessExpired,
  PlayerBetaAccessNotStarted,
  CloseServices,
  Cancelled = 100014,
  InternalError = 100015,
  DistroLoginNotAllowed = 10016,
  DistroNewPlayerNotAllowed,
  AccountDeactivating
};
BOOST_DESCRIBE_ENUM(LoginErrorCode, UserNotExists, Ok, InvalidArgument, Unauthenticated, FunctionNotFound,
                    UnExpectError, PlayerHasBeenBanned, NetworkUnavailable, Timeout, ServiceUnavailable,
                    NativeClientError, LoginAttemptThrottled, PlayerBetaAccessNotAvailable, PlayerBetaAccessExpired,
                    PlayerBetaAccessNotStarted, CloseServices, Cancelled, InternalError, DistroLoginNotAllowed,
                    DistroNewPlayerNotAllowed, AccountDeactivating)

using LoginFailure = Failure<LoginErrorCode>;
/// A success holds the live state, not a copy.
using LoginGenericResult = Result<std::shared_ptr<SdkState>, LoginFailure>;

/// What a channel's account agent reported when it failed.
class NativeClientException : public Error {
 public:
  NativeClientException(std::string errorCode, std::string reason)
      : Error("The channel's sign-in failed: " + errorCode),
        ErrorCode(std::move(errorCode)),
        Reason(std::move(reason)) {}

  std::string ErrorCode;
  std::string Reason;
};

namespace Sdk {

struct AccountSuccessResult {
  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;
};

struct AccountFailResult {
  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;
  /// The service's code or a `LoginErrorCode`; 0 for a local check, which `ErrMsg` then names.
  int32_t ErrCode = 0;
  std::string ErrMsg;
  /// As a channel's agent gave them.
  std::string OriginErrCode = "0";
  std::string OriginErrMsg;
  std::string Extra;
};

/// What the sign-in, renewal and sign-up events carry.
using AccountGenericResult = Result<AccountSuccessResult, Failure<AccountFailResult>>;

/// How an operation on a password account ended, with a text for the player that may be empty.
struct Outcome {
  bool Ok = false;
  std::string Message;

  bool operator==(const Outcome&) const = default;
};

}  // namespace Sdk
}  // namespace Tavimor::Services::Accounts
