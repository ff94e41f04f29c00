/*
 * Copies what a ShangYou login reports into the hub's user info, and narrows the configured ads to
 * those of the current sub-channel, whose name is worked out from the reported id and then kept.
 */
#include "agents/channel_agents.h"

#include "agents/message_text.h"
#include "base/numbers.h"
#include "platform/runtime/log.h"
#include "sdkkit/agent/agent_hub.h"

namespace ViviRor::Agent {
namespace {

/// The login detail that `Extra` may hold is a credential.
std::string WithoutLoginDetail(Sdk::Agent::Param::UserInfo user) {
  // The argument is a copy, so masking it leaves the hub's login detail intact.
  if (user.Extra) user.Extra = kMasked;
  return user.ToString();
}

}  // namespace

void ShangYouAccountAgent::recvLogin(const std::string& arg) {
  AndroidAccountAgent::recvLogin(arg);
  // Has to run before the lines below, which read the fields that it fills from the same JSON.
  setChannelInfo(arg);

  auto& user = Hub().userInfo;
  if (channelId == std::to_string(static_cast<int>(ChannelInfo::yyb_dj))) {
    user.SetExtra(loginExtra);
    Log::Info("setExtra{}", kMasked);
  }
  user.SetUserId(channelUserId);
  user.SetThirdPartyUserId(userId);
  Log::Info("UserInfo = {}", WithoutLoginDetail(user));
}

void ShangYouAccountAgent::setChannelInfo(const std::string& json) {
  const Json::Object login = ParseObject(json);
  Hub().Callback().ShowUmpPrivacyForm();
  userId = MemberText(login, "UserId");
  if (userId.value_or("").empty()) Hub().Callback().OnSdkAccountIsNull(json);
  channelUserId = MemberText(login, "ChannelUid");
  loginExtra = MemberText(login, "SdkLoginDetail");
  channelId = MemberText(login, "ChannelId");
}

void ShangYouAdAgent::callSetAdPersonalized(const std::string& type) {
  Call("callSetAdPersonalized", RequireInteger(type));
}

std::optional<std::string> ShangYouAdAgent::callGetChannelId() const {
  return Call<std::optional<std::string>>("callGetChannelId");
}

std::string ShangYouAdAgent::GetChannelName() {
  if (!ChannelName.empty()) return ChannelName;
  // Linking asks for the name too, so an odd answer must not end it: the name stays empty, and is asked again.
  if (const auto id = callGetChannelId()) {
    if (const auto number = ParseInteger<int32_t>(*id)) {
      // "16" gives "xiaomi". "99" is an integer but no member, so the name stays empty without a
      // warning.
      if (const ChannelInfo channel{*number}; HasEnumName(channel)) ChannelName = EnumName(channel);
    } else {
      Log::Warning("The channel id \"{}\" is not a 32-bit integer.", *id);
    }
  }
  return ChannelName;
}

std::vector<Config::AdConfig> ShangYouAdAgent::OfferedAds() {
  // For "xiaomi" this is "_xiaomi", which keeps "chest_xiaomi" and drops "chest_OPPO". While the
  // name is unknown the suffix is a bare "_", so both are dropped.
  const std::string suffix = ConfiguredName("");
  std::vector<Config::AdConfig> ads = Ads();
  std::erase_if(ads, [&](const Config::AdConfig& ad) { return !ad.adName.ends_with(suffix); });
  return ads;
}

}  // namespace ViviRor::Agent
