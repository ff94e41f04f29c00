#include "sdkkit/agent/params.h"

#include "base/json/json.h"

namespace ViviRor::Agent {
namespace {

bool HasText(const std::optional<std::string>& value) { return value && !value->empty(); }

std::string Labelled(const std::string& label, const std::optional<std::string>& value) {
  return HasText(value) ? label + *value : std::string();
}

}  // namespace

std::string ParamLogin::ToString() const {
  return "ParamLogin" + Labelled(" name:", name) + Labelled(" uid:", uid) + Labelled(" email:", email) +
         Labelled(" extra:", extra);
}

std::string ParamPay::ToString() const {
  return "orderId:" + orderId.value_or("") + " productId:" + productId.value_or("") +
         (HasText(purchaseToken) ? " purchaseToken:***" : "") + Labelled(" thirdOrderId:", channelOrderId);
}

}  // namespace ViviRor::Agent

namespace ViviRor::Sdk::Agent::Param {

UserInfo& UserInfo::SetUserInfoProperties(const UserInfoProperties& properties) {
  const auto merge = [](Text& field, const std::string& value) {
    if (!value.empty()) field = value;
  };
  merge(RoleId, properties.RoleId);
  merge(RoleName, properties.RoleName);
  merge(ServerId, properties.ServerId);
  merge(ServerName, properties.ServerName);
  merge(RoleLevel, properties.RoleLevel);
  return *this;
}

std::string UserInfo::ToString() const { return Json::Write(*this, Json::kIndented); }

}  // namespace ViviRor::Sdk::Agent::Param
