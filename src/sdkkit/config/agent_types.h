#pragma once

#include "base/enum.h"
#include "sdkkit/common.h"

// The names by which a build configuration asks for agents and SDK wrappers. All are written by name.
namespace ViviRor::Config {

// Each member of these four is the name of a class in `ViviRor::Agent`, which a given build may lack.

BOOST_DEFINE_ENUM_CLASS(EngineAccountAgent, AndroidAccountAgent, IOSAccountAgent, EmptyAccountAgent,
                        GooglePlayAccountAgent, ShangYouAccountAgent, TapTapAccountAgent, SteamAccountAgent,
                        FaceBookAccountAgent)
void JsonByName(EngineAccountAgent);

BOOST_DEFINE_ENUM_CLASS(EnginePayAgent, AndroidPayAgent, EmptyPayAgent, GooglePlayPayAgent, BiliBiliPayAgent,
                        EngineIAPAgent, Game4399PayAgent, PingXXPayAgent, SteamPayAgent, ShangYouPayAgent, UCPayAgent,
                        Game7723PayAgent, ByteDancePayAgent, KuaiShouPayAgent, PayerMaxPayAgent, BaiDuPayAgent,
                        GlobalAggregationAgent)
void JsonByName(EnginePayAgent);

BOOST_DEFINE_ENUM_CLASS(EngineAdAgent, AndroidAdAgent, EmptyAdAgent, TradPlusIOSAdAgent, TradPlusGooglePlayAdAgent,
                        ToBidIOSAdAgent, ToBidAndroidAdAgent, ToBidGooglePlayAdAgent, ToBidIOSGlobalAdAgent,
                        ShangYouAdAgent, Game4399AdAgent, TradPlusAndroidAdAgent)
void JsonByName(EngineAdAgent);

BOOST_DEFINE_ENUM_CLASS(EngineSpecialAgent, AndroidSpecialAgent, EmptySpecialAgent, iOSSpecialAgent,
                        GooglePlaySpecialAgent)
void JsonByName(EngineSpecialAgent);

BOOST_DEFINE_ENUM_CLASS(AdType, RewardVideo, Interstitial, Banner, Splash)
void JsonByName(AdType);

/// An SDK wrapper on the engine's side.
BOOST_DEFINE_ENUM_CLASS(EngineSdkType, None, Crashlog, TradPlusGooglePlay, EngineIAP, GooglePlayGames, IOSAccount,
                        TradPlusAndroid, TradPlusIOS, ThinkingAnalytics, KTPlay, ToBidAndroidCN, ToBidAndroidGlobal,
                        ToBidiOS, TapTap, SteamAccount, SteamPay, NewPrivacy, BytedanceAnalyse, PDNS, AndroidOAID,
                        ToBidiOSGlobal, UMP, FaceBookAgent, FaceBook)
void JsonByName(EngineSdkType);

// One line for each channel. There are more members than `BOOST_DESCRIBE_ENUM` takes.
// clang-format off
#define VIVIROR_ANDROID_AGENTS(X) \
  X(None, 0) \
  X(IOS, 100) \
  X(GoogleAccount, 201) X(GooglePlayPay, 202) X(GooglePlaySpecial, 203) \
  X(TapTapAccount, 301) X(PingXXPay, 302) X(TapTapSpecial, 303) \
  X(KuaiShouAccount, 701) X(KuaiShouPay, 702) X(KuaiShouSpecial, 703) \
  X(BiliBiliAccount, 801) X(BiliBiliPay, 802) X(BiliBiliSpecial, 803) \
  X(GamePop, 900) \
  X(SamSungAccount, 1001) X(SamSungPay, 1002) X(SamSungAd, 1003) X(SamSungSpecial, 1004) \
  X(GourdAccount, 1101) X(GourdPay, 1102) X(GourdSpecial, 1103) \
  X(ShangYouAccount, 1201) X(ShangYouPay, 1202) X(ShangYouSpecial, 1203) X(ShangYouAd, 1204) \
  X(Game4399Account, 1301) X(Game4399Pay, 1302) X(Game4399Special, 1303) X(Game4399Ad, 1304) \
  X(HuaWeiOVSAccount, 1401) X(HuaWeiOVSPay, 1402) X(HuaWeiOVSAd, 1403) X(HuaWeiOVSSpecial, 1404) \
  X(LianYun233Account, 1501) X(LianYun233Pay, 1502) X(LianYun233Special, 1503) \
  X(MoMoYuAccount, 1601) X(MoMoYuPay, 1602) X(MoMoYuSpecial, 1603) \
  X(XiaoMiAccount, 1701) X(XiaoMiPay, 1702) X(XiaoMiSpecial, 1703) X(XiaoMiAd, 1704) \
  X(HeZi4399Account, 1801) X(HeZi4399Pay, 1802) X(HeZi4399Special, 1803) X(HeZi4399Ad, 1804) \
  X(UCAccount, 1901) X(UCPay, 1902) X(UCSpecial, 1903) X(UCAd, 1904) \
  X(ByteDanceAccount, 2001) X(ByteDancePay, 2002) \
  X(Game7723Account, 2101) X(Game7723Pay, 2102) X(Game7723Special, 2103) \
  X(BaiDuAccount, 2201) X(BaiDuPay, 2202) X(BaiDuSpecial, 2203)
#define VIVIROR_DECLARE(name, number) name = (number),
#define VIVIROR_DESCRIBE(name, number) BOOST_DESCRIBE_ENUM_ENTRY(AndroidAgentType, name)

/// An agent on the Android side.
enum class AndroidAgentType { VIVIROR_ANDROID_AGENTS(VIVIROR_DECLARE) };
BOOST_DESCRIBE_ENUM_BEGIN(AndroidAgentType)
VIVIROR_ANDROID_AGENTS(VIVIROR_DESCRIBE)
BOOST_DESCRIBE_ENUM_END(AndroidAgentType)
void JsonByName(AndroidAgentType);

#undef VIVIROR_DESCRIBE
#undef VIVIROR_DECLARE
#undef VIVIROR_ANDROID_AGENTS
// clang-format on

}  // namespace ViviRor::Config
