#pragma once

#include "base/enum.h"

// The values of `ErrorResponse::Error`, one enum for each group of endpoints.
namespace Tavimor::Services::UserAuthService {

enum class LoginErrorKind {
  UserNotExists = 0,
  Ok = 200,
  InvalidArgument = 10000,
  Unauthenticated,
  FunctionNotFound,
  UnExpectError,
  PlayerHasBeenBanned,
  NetworkUnavailable,
  Timeout,
  AlreadyExists,
  NativeClientError,
  LoginAttemptThrottled,
  AccountDeactivating = 10018
};
BOOST_DESCRIBE_ENUM(LoginErrorKind, UserNotExists, Ok, InvalidArgument, Unauthenticated, FunctionNotFound,
                    UnExpectError, PlayerHasBeenBanned, NetworkUnavailable, Timeout, AlreadyExists, NativeClientError,
                    LoginAttemptThrottled, AccountDeactivating)

enum class RegisterErrorCode { UserAlreadyExists = 1, InvalidArgument, UnExpectError };
BOOST_DESCRIBE_ENUM(RegisterErrorCode, UserAlreadyExists, InvalidArgument, UnExpectError)

enum class ResetPasswordErrCode { UserNotExists = 1, InvalidArgument, Unauthenticated, UnExpectError };
BOOST_DESCRIBE_ENUM(ResetPasswordErrCode, UserNotExists, InvalidArgument, Unauthenticated, UnExpectError)

BOOST_DEFINE_ENUM_CLASS(SendVerificationCodeErrorCode, SendNotificationFailed, InvalidArgument, UnExpectError)

BOOST_DEFINE_ENUM_CLASS(ValidateVerificationCodeErrorCode, SendNotificationFailed, InvalidArgument, UnExpectError)

BOOST_DEFINE_ENUM_CLASS(UpdatePasswordAuthInfoErrorKind, None, MissingVerificationCode, MissingPassword,
                        InvalidAccountType, VerificationCodeNotValid, ValidateFailedPasswordNotCorrect,
                        ValidateFailedEmailAlreadyValidated, ValidateFailedAlreadySet,
                        ValidateFailedAccountAlreadyTaken, UnExpectError)

BOOST_DEFINE_ENUM_CLASS(BindErrorKind, AlreadyExists, NotFound, Unauthenticated, InvalidArgument, UnExpected)

BOOST_DEFINE_ENUM_CLASS(InspectErrorKind, InvalidArgument, InternalError, UnExpected, NativeClientError)

}  // namespace Tavimor::Services::UserAuthService
