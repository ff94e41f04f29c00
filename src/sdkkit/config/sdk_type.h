#pragma once

#include "base/enum.h"
#include "sdkkit/common.h"

namespace ViviRor::Config {

/// A kind of login or payment provider. Agents are found by it.
enum class UniversalSdkType {
  Unknown = 0,
  AccountName,
  Phone,
  Email,
  Carrier,
  SMS,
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
  GlobalAggregation,
  FaceBook,
  HuaWeiOVS,
  Pingxx = 1000,
  PayerMax,
};
BOOST_DESCRIBE_ENUM(UniversalSdkType, Unknown, AccountName, Phone, Email, Carrier, SMS, HuLuXia, Google,
                    AppleGameCenter, Steam, Guest, Apple, BiliBili, ShangYou, Game4399, GooglePlay, TapTap, SamSung,
                    LianYun233, MoMoYu, KuaiShou, XiaoMi, UC, HeZi4399, ByteDance, Game7723, BaiDu, GlobalAggregation,
                    FaceBook, HuaWeiOVS, Pingxx, PayerMax)
void JsonByName(UniversalSdkType);

}  // namespace ViviRor::Config
