#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "accounts/sdk/state/results.h"

namespace Tavimor::Services::Accounts {

namespace LoginErrorCodeExtension {

/// The code's text for the player.
std::string Localize(LoginErrorCode code);

}  // namespace LoginErrorCodeExtension

namespace UserAuthExtensions {

using Details = decltype(LoginFailure::Details);

LoginErrorCode ToLoginErrorCode(int32_t serviceCode);
/// What an exception means for a sign-in. The service's own text, where it sends one, replaces ours.
LoginFailure ToLoginFailure(const std::exception_ptr& error);
/// Nothing when the details or the entry are absent.
std::optional<std::string> DetailOf(const Details& details, std::string_view key);
/// Marks the user as banned, and takes over the id and the time left where the details hold them as integers.
void HandleBanInfo(User& user, const Details& details);

}  // namespace UserAuthExtensions

enum class GatewayErrorCode {
  InvalidArgument = 10000,
  Unauthenticated,
  FunctionNotFound,
  UnExpectError,
  PlayerHasBeenBanned,
  NetworkUnavailable,
  Timeout,
  AlreadyExists,
  PlayerBetaAccessNotAvailable = 10010,
  PlayerBetaAccessExpired,
  PlayerBetaAccessNotStarted
};
BOOST_DESCRIBE_ENUM(GatewayErrorCode, InvalidArgument, Unauthenticated, FunctionNotFound, UnExpectError,
                    PlayerHasBeenBanned, NetworkUnavailable, Timeout, AlreadyExists, PlayerBetaAccessNotAvailable,
                    PlayerBetaAccessExpired, PlayerBetaAccessNotStarted)

/// The error body of the gateway, for the game to read. Despite its name it is a plain value.
struct GatewayException {
  bool Ok = false;
  GatewayErrorCode ErrorCode{};
  std::optional<std::string> Message;

  /// Throws `Json::JsonError` where `TryParse` gives nothing.
  static GatewayException FromJson(std::string_view json);
  static std::optional<GatewayException> TryParse(std::string_view json);

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("ok", &GatewayException::Ok),
                        Json::Field("errorCode", &GatewayException::ErrorCode),
                        Json::Field("message", &GatewayException::Message));
  }
};

}  // namespace Tavimor::Services::Accounts
