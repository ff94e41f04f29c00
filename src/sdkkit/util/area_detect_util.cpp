/*
 * Answers whether the device seems to be Chinese, or from the mainland alone, by comparing one of
 * three signals with fixed values. Language and locale come from the device information, the
 * country code from `NativeUtil`. The functions with a strategy merely choose the signal, and the
 * `Detect` overloads compare one with a value of the caller's. No answer is cached, so each call
 * reads the signal afresh.
 */
#include "sdkkit/util/area_detect_util.h"

#include <algorithm>

#include "base/text.h"
#include "platform/device/device.h"
#include "sdkkit/util/native_util.h"

namespace ViviRor::Util::AreaDetectUtil {
namespace {

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> choices) {
  // Compares exactly, letter case included, so callers bring the text into the case of their list.
  return std::ranges::find(choices, text) != choices.end();
}

// Plain `Chinese` does not name a script and is counted as simplified.
bool UsesMainlandScript() { return Detect(SystemLanguage::Chinese) || Detect(SystemLanguage::ChineseSimplified); }

// `asker` serves the log alone, to tell which test wanted the code.
std::string LoggedAndroidCountry(std::string_view asker) {
  std::string code = NativeUtil::GetCountryCode();
  Log::Info("{}:{}", asker, code);
  return code;
}

/// In lower case.
std::string LoggedIosCountry(std::string_view asker) {
  const std::string code = NativeUtil::GetCountryCode();
  // Logs the code as it was reported; lower case is for the comparison only.
  Log::Info("{} countryCode:{}, localIdentifier:{}", asker, code, NativeUtil::GetLocaleIdentifier());
  return ToLower(code);
}

}  // namespace

bool IsChina(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage:
      return IsChinaBySystemLanguage();
    case CountryDetectionStrategy::CultureInfo:
      return IsChinaByCultureInfo();
    case CountryDetectionStrategy::Native:
      return IsChinaByNativeAndroid();
  }
  // Reached only by a value outside the enumeration, for instance one cast from an integer.
  return false;
}

bool IsChinaBySystemLanguage() { return UsesMainlandScript() || Detect(SystemLanguage::ChineseTraditional); }

// Takes the language with whatever region follows: "zh-TW" passes, while a bare "zh" lacks the
// hyphen and fails.
bool IsChinaByCultureInfo() { return Device::Instance().Info().Locale.starts_with("zh-"); }

bool IsChinaByNativeAndroid() {
  return IsOneOf(LoggedAndroidCountry("IsChinaByNativeAndroid"), {"CN", "HK", "MO", "TW"});
}

bool IsChinaByNativeIOS() {
  // Either signal is enough, and the identifier is asked for only if the country is not in the
  // list. Identifiers join their parts with an underscore, unlike the hyphenated locale names
  // above.
  return IsOneOf(LoggedIosCountry("IsChinaByNativeIOS"), {"cn", "hk", "mo", "tw"}) ||
         IsOneOf(ToLower(NativeUtil::GetLocaleIdentifier()), {"zh_cn", "zh_hk", "zh_mo", "zh_tw"});
}

bool IsChinaMainLand(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage:
      return UsesMainlandScript();
    case CountryDetectionStrategy::CultureInfo:
      // The whole name has to match, so "zh-Hans-CN" does not count here although
      // `IsChinaByCultureInfo` accepts it.
      return Detect("zh-CN");
    case CountryDetectionStrategy::Native:
      return IsChinaMainLandByNativeAndroid();
  }
  return false;
}

bool IsChinaMainLandByNativeAndroid() { return LoggedAndroidCountry("IsChinaMainLandByNativeAndroid") == "CN"; }

bool IsChinaMainLandByNativeIOS() { return LoggedIosCountry("IsChinaMainLandByNativeIOS") == "cn"; }

bool Detect(SystemLanguage systemLanguage) { return Device::Instance().Info().Language == systemLanguage; }

bool Detect(std::string_view cultureInfoName) { return Device::Instance().Info().Locale == cultureInfoName; }

bool Detect(std::string_view nativeCountryCode, bool needLocalIdenfier, std::string_view localIdenfier) {
  const std::string code = NativeUtil::GetCountryCode();
  // Here `localIdenfier` is ignored and letter case counts: "cn" does not match a reported "CN",
  // though it would with the flag set.
  if (!needLocalIdenfier) return code == nativeCountryCode;
  return EqualsIgnoreCase(code, nativeCountryCode) ||
         EqualsIgnoreCase(NativeUtil::GetLocaleIdentifier(), localIdenfier);
}

}  // namespace ViviRor::Util::AreaDetectUtil
