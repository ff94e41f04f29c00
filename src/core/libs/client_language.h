#pragma once

#include <optional>
#include <string_view>

#include "base/enum.h"

namespace Tavimor::Services::Core::Libs::Localization {

BOOST_DEFINE_ENUM_CLASS(ClientLanguage, English, Chinese, ChineseTraditional, Japanese, Russian, Korean, Spanish,
                        Portuguese, French, German, Indonesian, Polish, FarsiIran, ArabicEgypt, Vietnamese, Thai)

namespace LanguageIdTransformer {

struct LanguageId {
  ClientLanguage Language;
  std::string_view Tag;
  /// Whether the tag lacks a region, so that the device's is appended.
  bool TakesRegion = true;
};

inline constexpr LanguageId ClientLanguageToLanguageId[] = {
    {ClientLanguage::English, "en"},
    {ClientLanguage::Chinese, "zh-Hans"},
    {ClientLanguage::ChineseTraditional, "zh-Hant"},
    {ClientLanguage::Japanese, "ja"},
    {ClientLanguage::Russian, "ru"},
    {ClientLanguage::Korean, "ko"},
    {ClientLanguage::Spanish, "es"},
    {ClientLanguage::Portuguese, "pt"},
    {ClientLanguage::French, "fr"},
    {ClientLanguage::German, "de"},
    {ClientLanguage::Indonesian, "id"},
    {ClientLanguage::Polish, "pl"},
    {ClientLanguage::FarsiIran, "fa-IR", false},
    {ClientLanguage::ArabicEgypt, "ar-EG", false},
    {ClientLanguage::Vietnamese, "vi"},
    {ClientLanguage::Thai, "th"},
};

}  // namespace LanguageIdTransformer
}  // namespace Tavimor::Services::Core::Libs::Localization
