#pragma once

#include "base/enum.h"
#include "sdkkit/common.h"

// The words in which a distro names its login and payment methods. Their numbers are not those of `UniversalSdkType`.
namespace ViviRor::Config {

enum class LoginType {
  Unknown = 0,
  AccountName,
  Phone,
  Email,
  Carrier,
  Sms,
  HuLuXia,
  Google = 8,
  AppleGameCenter,
  Steam,
  Guest,
  Apple,
  BiliBili,
  ShangYou,
  Game4399,
  GooglePlay,
  TapTap,
  SamSung,
  LianYun233,
  MoMoYu,
  KuaiShou,
  XiaoMi,
  UC,
  HeZi4399,
  ByteDance,
  Game7723,
  BaiDu,
  FaceBook,
  HuaWeiOVS,
};
BOOST_DESCRIBE_ENUM(LoginType, Unknown, AccountName, Phone, Email, Carrier, Sms, HuLuXia, Google, AppleGameCenter,
                    Steam, Guest, Apple, BiliBili, ShangYou, Game4399, GooglePlay, TapTap, SamSung, LianYun233, MoMoYu,
                    KuaiShou, XiaoMi, UC, HeZi4399, ByteDance, Game7723, BaiDu, FaceBook, HuaWeiOVS)

BOOST_DEFINE_ENUM_CLASS(PayType, Unknown, PingXX, HuLuXia, Steam, Game4399, ShangYou, GooglePlay, AppleIAP, BiliBili,
                        SamSung, LianYun233, MoMoYu, KuaiShou, XiaoMi, HeZi4399, UC, ByteDance, Game7723, BaiDu,
                        PayerMax, GlobalAggregation, HuaWeiOVS)

}  // namespace ViviRor::Config
