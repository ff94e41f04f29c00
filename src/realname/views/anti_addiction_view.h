#pragma once

#include "realname/views/overlay_view.h"

namespace Tavimor::RealName::UI {

/// The anti-addiction dialog. As a notice it has one button, which closes it; otherwise the player can only quit or
/// change account. Main thread only.
class AntiAddictionView : public LocalizedOverlayView<AntiAddictionView> {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/AntiAddictionView";

  /// A dialog that is open takes the new text and mode.
  static Ref<AntiAddictionView> Show(std::string desc, bool justShowNotice);

  void RefreshDesc(std::string desc);
  void RefreshView() override;
  /// Each term in the current language; one without a translation adds nothing.
  static void DoLocalize(Ui::Text& label, std::string_view term, std::string_view term2 = {});

  void OnQuitClick();
  void OnChangeAccountClick();
  void OnConfirmClick() { Destroy(); }

 private:
  void OnCreate() override;
  void RefreshButton(const std::string& path, std::string_view term, bool shown);

  bool _justShowNotice = false;
};

}  // namespace Tavimor::RealName::UI
