#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdkkit/agent/account_agents.h"
#include "sdkkit/agent/ad_agents.h"
#include "sdkkit/agent/special_agents.h"

// The channels' account, ad and special agents that work through a counterpart. All live on the main thread.
namespace ViviRor::Agent {

/// The sub-channels of ShangYou, by the numbers that its SDK reports. A member's name is the suffix of its ads' names.
enum class ChannelInfo {
  ShangYou = 2,
  OPPO = 11,
  VIVO = 12,
  HuaWei = 13,
  uc_dj = 14,
  xiaomi = 16,
  _360 = 17,
  Baidu = 18,
  MeiZu = 19,
  Lenovo = 20,
  CoolPad = 21,
  JinLi = 22,
  yyb_dj = 23,
  hezi4399 = 26,
  Nubia = 29,
  biligame = 30,
  HuaWeiTv = 31,
  mumuSimulator = 32,
  wdj_dj = 33,
  douyu = 34,
  huawei_car = 36,
  huawei_bmw_car = 37,
  honor = 52,
};
BOOST_DESCRIBE_ENUM(ChannelInfo, ShangYou, OPPO, VIVO, HuaWei, uc_dj, xiaomi, _360, Baidu, MeiZu, Lenovo, CoolPad,
                    JinLi, yyb_dj, hezi4399, Nubia, biligame, HuaWeiTv, mumuSimulator, wdj_dj, douyu, huawei_car,
                    huawei_bmw_car, honor)

/// Copies the ids of a ShangYou login into the hub's `userInfo`, where the pay agent finds them.
class ShangYouAccountAgent : public AndroidAccountAgent {
 public:
  /// Of the last login: the ShangYou account, and the sub-channel's user, login detail and number.
  std::optional<std::string> userId = "";
  std::optional<std::string> channelUserId = "";
  std::optional<std::string> loginExtra = "";
  std::optional<std::string> channelId = "";

  /// Raises `onLogin` first, so its handlers see `userInfo` as it was.
  void recvLogin(const std::string& arg) override;
  void setChannelInfo(const std::string& json);
};

/// One configuration lists the ads of all sub-channels, as "chest_xiaomi" and "chest_OPPO". The game asks for "chest".
class ShangYouAdAgent : public ForwardingAdAgent {
 public:
  /// Throws `FormatError` unless `type` is a number.
  void callSetAdPersonalized(const std::string& type) override;
  std::optional<std::string> callGetChannelId() const;
  /// Empty, and asked for again next time, while the Android side reports no known sub-channel.
  std::string GetChannelName();

 private:
  std::vector<Config::AdConfig> OfferedAds() override;
  std::string ConfiguredName(const std::string& adName) override { return adName + "_" + GetChannelName(); }

  std::string ChannelName;
};

/// Loads are not throttled, and ads cannot be personalised.
class Game4399AdAgent : public ForwardingAdAgent {};

class GooglePlaySpecialAgent : public BaseSpecialAgent {
 public:
  void callReview() override { Call("callReview"); }
};

class Game4399SpecialAgent : public BaseSpecialAgent {
 public:
  void callCheckUpdate() override { Call("callCheckUpdate"); }
};

/// Does nothing on Android.
class iOSSpecialAgent : public BaseSpecialAgent {};

}  // namespace ViviRor::Agent
