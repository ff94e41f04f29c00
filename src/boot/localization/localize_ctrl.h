#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "boot/localization/localization_text.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphics.h"

namespace Tavimor::Boot {

/// Keeps a control's text slots showing boot texts in the game's language. Scenes are written in Chinese, so in that
/// language their texts stay at first. Main thread only.
class LocalizeCtrlBase : public Component {
 public:
  using IdName = std::optional<std::string>;

  /// The name that the authoring tools give to a text, as in "UI_1099313834".
  static std::string GetHashID(std::string_view content, std::string_view prefix);

  virtual int Count() const { return 1; }
  virtual std::string GetString(int index) const = 0;
  virtual void SetString(int index, std::string content) = 0;

  const IdName& GetID(int index) const { return textIDs.at(index); }
  void SetID(int index, IdName id) { textIDs.at(index) = std::move(id); }

  /// Names each slot after its present text.
  void GenerateTextID(std::string_view prefix);
  void GenerateTextIDAndSave() { GenerateTextID("UI"); }

  void SetLocalizationText();
  /// A slot that was not bound to an id gives the text that it shows.
  std::string GetLocalizationText(int index = 0) const;

  void DeclareFields(Fields& fields) override;

  std::vector<IdName> textIDs;
  bool initOnStart = false;
  bool needRefresh = true;

 protected:
  virtual void FindTarget() = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override { language_changes_.Reset(); }

 private:
  void Init();

  std::vector<std::optional<Localization_AOTID>> _textIDs;
  Subscription language_changes_;
};

/// The same for a control of type `T`.
template <typename T>
class LocalizeCtrlUIAOT : public LocalizeCtrlBase {
 public:
  void DeclareFields(Fields& fields) override {
    LocalizeCtrlBase::DeclareFields(fields);
    fields.Add("target", target);
  }

  /// The one on the same node, unless it is set.
  Ref<T> target;

 private:
  void FindTarget() override {
    if (!target) target = Find<T>();
  }
};

/// The same for a label.
class LocalizeGlyfmeshCtrlAOT : public LocalizeCtrlUIAOT<Ui::Text> {
 public:
  std::string GetString(int /*index*/) const override { return target->Value(); }
  void SetString(int /*index*/, std::string content) override { target->SetValue(std::move(content)); }
};

}  // namespace Tavimor::Boot
