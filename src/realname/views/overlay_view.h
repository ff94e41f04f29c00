#pragma once

#include "platform/runtime/log.h"
#include "platform/ui/controls.h"
#include "platform/ui/localization_table.h"
#include "realname/live_instance.h"
#include "sdkkit/ui/common_ui.h"

namespace Tavimor::RealName::UI {

/// The base of a window on the SDK canvas, of which there is at most one. `View::kTemplate` names its template. Main
/// thread only.
template <typename View>
class OverlayView : public Component {
 public:
  /// Builds the window if there is none, and else shows it as it was left.
  static Ref<View> Show() {
    Ref<View>& instance = LiveInstance<View>::Get();
    if (!instance) instance = Instantiate<View>(View::kTemplate, ViviRor::CommonUIUtils::GetSDKCanvas()->Owner());
    instance->Owner().SetActive(true);
    return instance;
  }

  static void Hide() {
    if (const Ref<View> instance = LiveInstance<View>::Get()) instance->Owner().SetActive(false);
  }

  static void DoDestroy() {
    if (const Ref<View> instance = LiveInstance<View>::Get()) instance->Destroy();
  }

  void Destroy() { Owner().Destroy(); }

 protected:
  void OnClick(const std::string& button, void (View::*handler)()) {
    Require<Ui::Button>(button)->Clicked.Add([view = static_cast<View*>(this), handler] { (view->*handler)(); });
  }

  /// The label of the widget at `path`.
  Ref<Ui::Text> LabelOf(const std::string& path) const { return Require<Ui::Text>(path + "/Text (Glyf)"); }
};

/// One whose labels are set in code, and follow the language while it is shown.
template <typename View>
class LocalizedOverlayView : public OverlayView<View> {
 public:
  virtual void RefreshView() = 0;

 protected:
  static void Relabel(Ui::Text& label, std::string text) {
    label.SetValue(std::move(text));
    Log::Info("{},,text.text:{}", label.Require("..")->Name(), label.Value());
  }

 private:
  void OnEnable() override {
    language_ = LocalizationTable::Instance().Changed.Subscribe([this] { RefreshView(); });
    RefreshView();
  }
  void OnDisable() override { language_.Reset(); }

  Subscription language_;
};

}  // namespace Tavimor::RealName::UI
