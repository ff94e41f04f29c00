#include "accounts/sdk/login/login_errors.h"

#include <algorithm>

#include "accounts/sdk/text/texts.h"
#include "base/json/json.h"
#include "base/numbers.h"
#include "core/errors/api_exception.h"
#include "platform/http/error.h"

namespace Tavimor::Services::Accounts {
namespace {

namespace Errors = Core::Errors;
using enum LoginErrorCode;

constexpr std::pair<int32_t, LoginErrorCode> kCommonCodes[] = {{Errors::NOT_FOUND, UserNotExists},
                                                               {Errors::INVALID_INPUT, InvalidArgument},
                                                               {Errors::TEMPORARY_UNAVAILABLE, ServiceUnavailable},
                                                               {Errors::CLOSED, CloseServices},
                                                               {Errors::NETWORK_UNREACHABLE, NetworkUnavailable},
                                                               {Errors::NETWORK_UNTRUSTED, NetworkUnavailable},
                                                               {Errors::NETWORK_TIMEOUT, Timeout},
                                                               {Errors::INTERNAL_ERROR, InternalError}};

/// Those that mean the same from the service as they do here.
constexpr LoginErrorCode kSharedCodes[] = {UserNotExists,
                                           InvalidArgument,
                                           Unauthenticated,
                                           PlayerHasBeenBanned,
                                           PlayerBetaAccessNotAvailable,
                                           PlayerBetaAccessExpired,
                                           PlayerBetaAccessNotStarted,
                                           CloseServices,
                                           DistroLoginNotAllowed,
                                           DistroNewPlayerNotAllowed,
                                           AccountDeactivating,
                                           InternalError};

}  // namespace

std::string LoginErrorCodeExtension::Localize(LoginErrorCode code) {
  switch (code) {
    case UserNotExists:
      return Texts::NotRegistered();
    case InvalidArgument:
    case Unauthenticated:
      return NetText("cloudsave/password_err", "账号或密码错误");
    case PlayerHasBeenBanned:
      return ErrorCodeText(LegacyErrCode::Account_forbidden);
    case NetworkUnavailable:
      return ErrorCodeText(LegacyErrCode::ConnectError);
    case LoginAttemptThrottled:
      return ErrorCodeText(LegacyErrCode::Operate_too_often);
    case PlayerBetaAccessNotAvailable:
      return "该账号无测试资格";
    case PlayerBetaAccessExpired:
      return "测试已结束";
    case PlayerBetaAccessNotStarted:
      return "游戏暂未开启";
    case CloseServices:
      return "服务已停止";
    case InternalError:
      return ErrorCodeText(LegacyErrCode::Net_err_try_again);
    default:
      return ErrorCodeText(LegacyErrCode::Unknow_error);
  }
}

namespace UserAuthExtensions {

LoginErrorCode ToLoginErrorCode(int32_t serviceCode) {
  for (const auto& [common, code] : kCommonCodes) {
    if (common == serviceCode) return code;
  }
  const auto code = static_cast<LoginErrorCode>(serviceCode);
  return std::ranges::count(kSharedCodes, code) > 0 ? code : UnExpectError;
}

LoginFailure ToLoginFailure(const std::exception_ptr& error) {
  using LoginErrorCodeExtension::Localize;
  if (ErrorAs<Http::RequestError>(error)) return {NetworkUnavailable, Localize(NetworkUnavailable), {}, error};
  const auto* refusal = ErrorAs<Errors::ApiException>(error);
  if (!refusal) return {UnExpectError, Localize(InternalError), {}, error};

  Details details(std::in_place);
  for (const auto& [key, value] : *refusal->Result().Errordetails) details->Set(key, value.value_or(""));
  const LoginErrorCode code = ToLoginErrorCode(refusal->Result().Error);
  return {code, details->ValueOr("localizedDetail", Localize(code)), details, error};
}

std::optional<std::string> DetailOf(const Details& details, std::string_view key) {
  const std::string* value = details ? details->Find(key) : nullptr;
  return value ? std::optional(*value) : std::nullopt;
}

void HandleBanInfo(User& user, const Details& details) {
  const auto number = [&](std::string_view key) { return ParseInteger<int64_t>(DetailOf(details, key).value_or("")); };
  user.Banned = true;
  user.RemainingBanTime = number("timeLeft").value_or(-1);
  user.Id = number("uid").value_or(user.Id);
}

}  // namespace UserAuthExtensions

GatewayException GatewayException::FromJson(std::string_view json) { return Json::Read<GatewayException>(json); }

std::optional<GatewayException> GatewayException::TryParse(std::string_view json) {
  try {
    return FromJson(json);
  } catch (const Json::JsonError&) {
    return std::nullopt;
  }
}

}  // namespace Tavimor::Services::Accounts
