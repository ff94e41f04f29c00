#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/json/fields.h"
#include "base/json/value.h"
#include "platform/device/system_language.h"

namespace Tavimor::Boot {

/// A stored asset that carries named texts. Main thread only.
class TextAssetPackage {
 public:
  struct TextAsset {
    std::string name;
    /// A text that is JSON itself may be written in place, without quotes and escapes.
    Json::Value text;

    static constexpr auto JsonFields() {
      return Json::Fields(Json::Field("name", &TextAsset::name), Json::Field("text", &TextAsset::text));
    }
  };

  /// The texts by name, as `data` was at the first call. Throws `FormatError` when two share a name.
  const std::map<std::string, std::string>& runtimeDic();

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("data", &TextAssetPackage::data)); }

  std::vector<TextAsset> data;

 private:
  std::optional<std::map<std::string, std::string>> _runtimeDic;
};

/// The few texts that are shown before the game module and its own translations are there. Main thread only.
namespace LocalizationText_AutoCodeAOT {

BOOST_DEFINE_ENUM_CLASS(Localization_AOTID, Other_ConnectError2, Other_Bulletin, Other_UpdateComfirm, Other_UpdateTip,
                        Other_HotUpdateTip1, Other_HotUpdateTip2, UI_1824126876, UI_584388101, UI__1336782182,
                        UI__1814732891, UI__1156909891, UI__1992702834, UI_1157560613, UI_826629868, UI_444602938,
                        UI__741200499, UI_645646854, Count)

/// Makes `language` the one whose texts are held. One that the grid lacks keeps the texts from before.
void Load(SystemLanguage language);

std::string GetLocalization_AOT(SystemLanguage language, Localization_AOTID id);
/// In the game's language.
std::string GetLocalization_AOT(Localization_AOTID id);

}  // namespace LocalizationText_AutoCodeAOT

using LocalizationText_AutoCodeAOT::GetLocalization_AOT;
using LocalizationText_AutoCodeAOT::Localization_AOTID;

}  // namespace Tavimor::Boot
