#include "boot/localization/localize_ctrl.h"

#include "base/format.h"
#include "base/text.h"
#include "boot/game_config.h"
#include "platform/runtime/log.h"

namespace Tavimor::Boot {
namespace {

std::optional<Localization_AOTID> ParseId(const std::string& name) {
  const auto id = ParseEnum<Localization_AOTID>(name);
  if (id && HasEnumName(*id) && id != Localization_AOTID::Count) return id;
  Log::Error("本地化enum不存在(ID：{})", name);
  return std::nullopt;
}

}  // namespace

std::string LocalizeCtrlBase::GetHashID(std::string_view content, std::string_view prefix) {
  uint32_t sums[] = {5381, 5381};
  const std::u16string units = ToUtf16(content);
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) sums[i % 2] = (sums[i % 2] * 33) ^ units[i];
  const int64_t hash = static_cast<int32_t>(sums[0] + sums[1] * 1566083941u);
  return hash < 0 ? Format("{0}__{1}", prefix, -hash) : Format("{0}_{1}", prefix, hash);
}

void LocalizeCtrlBase::GenerateTextID(std::string_view prefix) {
  textIDs.clear();
  for (int slot = 0; slot < Count(); ++slot) textIDs.emplace_back(GetHashID(GetString(slot), prefix));
}

void LocalizeCtrlBase::SetLocalizationText() {
  for (int slot = 0; slot < std::ssize(textIDs); ++slot) {
    SetString(slot, textIDs[slot] ? GetLocalizationText(slot) : "enum null");
  }
}

std::string LocalizeCtrlBase::GetLocalizationText(int index) const {
  const auto id = static_cast<size_t>(index) < _textIDs.size() ? _textIDs[index] : std::nullopt;
  return id ? GetLocalization_AOT(*id) : GetString(index);
}

void LocalizeCtrlBase::DeclareFields(Fields& fields) {
  fields.Add("textIDs", textIDs).Add("initOnStart", initOnStart).Add("needRefresh", needRefresh);
}

void LocalizeCtrlBase::OnCreate() {
  if (!initOnStart) Init();
}

void LocalizeCtrlBase::OnStart() {
  if (initOnStart) Init();
}

void LocalizeCtrlBase::Init() {
  FindTarget();
  for (const IdName& name : textIDs) _textIDs.push_back(ParseId(name.value_or("")));

  const SystemLanguage language = GameAOTConfig::GameLanguage();
  if (language != SystemLanguage::Chinese && language != SystemLanguage::ChineseSimplified) SetLocalizationText();
  if (needRefresh)
    language_changes_ = GameAOTConfig::onGameLanguageChange().Subscribe([this] { SetLocalizationText(); });
}

}  // namespace Tavimor::Boot
