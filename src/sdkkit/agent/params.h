#pragma once

#include <exception>
#include <optional>
#include <string>

#include <boost/describe/enum.hpp>

#include "base/date_time.h"
#include "base/json/fields.h"
#include "sdkkit/common.h"

// The values that pass between the agents and their callers.
namespace ViviRor::Agent {

BOOST_DEFINE_ENUM_CLASS(PayState, Success, Fail, Cancel, Unknown)

/// A failure that a channel's SDK reported.
struct SdkError {
  std::string errorCode;
  std::string message;
  std::exception_ptr exception;
};

/// What a channel's SDK tells about a sign-in.
struct ParamLogin {
  std::optional<std::string> name;
  std::optional<std::string> token;
  std::optional<std::string> uid;
  std::optional<std::string> email;
  std::optional<std::string> extra;

  /// For the log: the token is never part of it.
  std::string ToString() const;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("name", &ParamLogin::name), Json::Field("token", &ParamLogin::token),
                        Json::Field("uid", &ParamLogin::uid), Json::Field("email", &ParamLogin::email),
                        Json::Field("extra", &ParamLogin::extra));
  }
};

/// What a channel's SDK tells about a purchase.
struct ParamPay {
  /// For an order of the server, its decimal id.
  std::optional<std::string> orderId;
  std::optional<std::string> productId;
  std::optional<std::string> purchaseToken;
  std::optional<std::string> channelOrderId;
  std::optional<std::string> extra;
  /// When the order was made.
  DateTime dateTimeOffset;

  /// For the log: it shows that there is a purchase token, but not its value.
  std::string ToString() const;

  bool operator==(const ParamPay&) const = default;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("orderId", &ParamPay::orderId), Json::Field("productId", &ParamPay::productId),
                        Json::Field("purchaseToken", &ParamPay::purchaseToken),
                        Json::Field("channelOrderId", &ParamPay::channelOrderId),
                        Json::Field("extra", &ParamPay::extra),
                        Json::Field("dateTimeOffset", &ParamPay::dateTimeOffset));
  }
};

}  // namespace ViviRor::Agent

namespace ViviRor::Sdk::Agent::Param {

/// What the game reports about the role that is being played. An empty text means "unchanged".
struct UserInfoProperties {
  std::string RoleId;
  std::string RoleName;
  std::string ServerId;
  std::string ServerName;
  std::string RoleLevel;
};

/// The user and role as the Android side is told about them. What is not known yet goes out as null.
struct UserInfo {
  using Text = std::optional<std::string>;

  Text UserId;
  Text ThirdPartyUserId;
  Text UserName;
  Text ServerId;
  Text ServerName;
  Text RoleId;
  Text RoleName;
  Text RoleLevel;
  Text Extra;

  void SetUserId(Text id) { UserId = std::move(id); }
  void SetUserName(Text name) { UserName = std::move(name); }
  void SetThirdPartyUserId(Text id) { ThirdPartyUserId = std::move(id); }
  void SetExtra(Text extra) { Extra = std::move(extra); }
  const Text& GetUserId() const { return UserId; }
  const Text& GetThirdPartyUserId() const { return ThirdPartyUserId; }
  const Text& GetExtra() const { return Extra; }
  const Text& GetRoleId() const { return RoleId; }
  const Text& GetRoleName() const { return RoleName; }
  const Text& GetRoleLevel() const { return RoleLevel; }
  const Text& GetServerId() const { return ServerId; }
  const Text& GetServerName() const { return ServerName; }

  /// Takes over the values that are not empty, so it never clears a field.
  UserInfo& SetUserInfoProperties(const UserInfoProperties& properties);

  /// The indented JSON text that the Android side gets.
  std::string ToString() const;

  bool operator==(const UserInfo&) const = default;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("UserId", &UserInfo::UserId),
                        Json::Field("ThirdPartyUserId", &UserInfo::ThirdPartyUserId),
                        Json::Field("UserName", &UserInfo::UserName), Json::Field("ServerId", &UserInfo::ServerId),
                        Json::Field("ServerName", &UserInfo::ServerName), Json::Field("RoleId", &UserInfo::RoleId),
                        Json::Field("RoleName", &UserInfo::RoleName), Json::Field("RoleLevel", &UserInfo::RoleLevel),
                        Json::Field("Extra", &UserInfo::Extra));
  }
};

}  // namespace ViviRor::Sdk::Agent::Param
