#pragma once

#include <optional>
#include <string>

#include "sdkkit/config/sdk_type.h"

namespace Tavimor::Services::UserAuthService {

using ViviRor::Config::UniversalSdkType;
/// The service tells an absent text from an empty one.
using Text = std::optional<std::string>;

/// The service's own login kinds. From 18 on their numbers are not those of `UniversalSdkType`.
enum class LoginType {
  Unknown,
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
  Bilibili,
  ShangYou,
  FourThreeNineNine,
  GooglePlay,
  TapTap,
  LianYun233,
  XiaoMi,
  HeZi4399,
  Uc,
  Game7723,
  ByteDance,
  KuaiShou,
  BaiDu
};
BOOST_DESCRIBE_ENUM(LoginType, Unknown, AccountName, Phone, Email, Carrier, Sms, HuLuXia, Google, AppleGameCenter,
                    Steam, Guest, Apple, Bilibili, ShangYou, FourThreeNineNine, GooglePlay, TapTap, LianYun233, XiaoMi,
                    HeZi4399, Uc, Game7723, ByteDance, KuaiShou, BaiDu)

/// Where a verification code is sent.
enum class VerificationKind { Email = 1, Phone };
BOOST_DESCRIBE_ENUM(VerificationKind, Email, Phone)

}  // namespace Tavimor::Services::UserAuthService
