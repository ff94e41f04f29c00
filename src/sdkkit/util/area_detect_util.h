#pragma once

#include <string_view>

#include "platform/device/system_language.h"
#include "sdkkit/common.h"

/// Guesses where the device is, from its language, its locale or the country that the Android side reports. Any thread
/// may ask.
namespace ViviRor::Util::AreaDetectUtil {

enum class CountryDetectionStrategy { SystemLanguage, CultureInfo, Native };

/// For the country codes CN, HK, MO and TW.
bool IsChina(CountryDetectionStrategy strategy);
bool IsChinaBySystemLanguage();
bool IsChinaByCultureInfo();
bool IsChinaByNativeAndroid();
inline bool IsChinaByNative() { return IsChinaByNativeAndroid(); }
/// The iOS forms ignore letter case.
bool IsChinaByNativeIOS();

/// For the country code CN alone.
bool IsChinaMainLand(CountryDetectionStrategy strategy);
bool IsChinaMainLandByNativeAndroid();
inline bool IsChinaMainLandByNative() { return IsChinaMainLandByNativeAndroid(); }
bool IsChinaMainLandByNativeIOS();

bool Detect(SystemLanguage systemLanguage);
bool Detect(std::string_view cultureInfoName);
/// With `needLocalIdenfier`, letter case does not count, and a matching locale identifier does as well as the code.
bool Detect(std::string_view nativeCountryCode, bool needLocalIdenfier, std::string_view localIdenfier);

}  // namespace ViviRor::Util::AreaDetectUtil
