#include "boot/localization/localization_text.h"

#include <algorithm>
#include <array>

#include "base/json/json.h"
#include "boot/game_config.h"
#include "platform/assets/asset_catalog.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Boot {

const std::map<std::string, std::string>& TextAssetPackage::runtimeDic() {
  if (_runtimeDic) return *_runtimeDic;
  std::map<std::string, std::string> texts;
  for (const auto& [name, text] : data) {
    if (!texts.emplace(name, text.ToString()).second) throw FormatError("Two text assets are named \"" + name + "\".");
  }
  return _runtimeDic.emplace(std::move(texts));
}

namespace LocalizationText_AutoCodeAOT {
namespace {

/// A language's name, and then its texts in the order of their ids.
using Row = std::vector<std::string>;

struct HeldTexts {
  SystemLanguage curLanguage = SystemLanguage::Unknown;
  std::array<std::string, static_cast<size_t>(Localization_AOTID::Count)> Localization_AOT_cache;
};

HeldTexts& Held() { return Runtime::Current().Get<HeldTexts>(); }

std::vector<Row> ReadGrid() {
  auto package = Json::Read<TextAssetPackage>(
      AssetCatalog::Instance().LoadText("Data/ScriptableObject/AutoCodeLocalizationText.asset"));
  const auto grid = package.runtimeDic().find("ac_Localization_AOT");
  if (grid == package.runtimeDic().end()) throw MissingError("The text package has no grid of boot texts.");
  return Json::Read<std::vector<Row>>(grid->second);
}

}  // namespace

void Load(SystemLanguage language) {
  if (language == SystemLanguage::Chinese) language = SystemLanguage::ChineseSimplified;
  auto& [curLanguage, texts] = Held();
  if (language == curLanguage) return;

  const std::vector<Row> grid = ReadGrid();
  curLanguage = language;
  if (grid.empty()) return;

  const auto row = std::find_if(grid.begin() + 1, grid.end(), [name = EnumName(language)](const Row& cells) {
    return !cells.empty() && cells.front() == name;
  });
  if (row == grid.end()) return;
  for (size_t id = 0; id < std::min(texts.size(), row->size() - 1); ++id) {
    const std::string& cell = (*row)[id + 1];
    texts[id] = cell.empty() ? "0" : cell;
  }
}

std::string GetLocalization_AOT(SystemLanguage language, Localization_AOTID id) {
  Load(language);
  const auto& texts = Held().Localization_AOT_cache;
  if (static_cast<size_t>(id) >= texts.size()) throw ArgumentError("There is no boot text " + EnumName(id) + ".");
  return texts[static_cast<size_t>(id)];
}

std::string GetLocalization_AOT(Localization_AOTID id) {
  return GetLocalization_AOT(GameAOTConfig::GameLanguage(), id);
}

}  // namespace LocalizationText_AutoCodeAOT
}  // namespace Tavimor::Boot
