#pragma once

#include <optional>

#include "ops/privacy/privacy_window.h"
#include "ops/text/hyperlink_text.h"

namespace Tavimor::Privacy {

/// The consent window: the agreement text with a link for each agreement. It asks a player who has not agreed yet, and
/// lets one who has withdraw. Refusing and withdrawing quit the app.
class PrivacyPopWindow : public PrivacyWindow {
 public:
  static Ref<PrivacyPopWindow> Instance() { return InstanceOf<PrivacyPopWindow>("Prefabs/PrivacyPopWindow"); }

  /// For the time before the window is first shown.
  void SetHyperLinkColor(Color color) { m_contenText->SetHyperLinkColorHtml(color); }

  /// Downloads a page with the agreement client's HTTP client, and ends on a pool thread. Nothing unless the status is
  /// 200. Only the back-end itself is sent the session and the device's id.
  static Task<std::optional<std::string>> GetHTMLString(std::string url);

 private:
  static std::string WithLinks(std::string_view text, const std::vector<AgreementEntry>& agreements);

  void OnCreate() override;
  void OnStart() override;
  void Wire(std::string_view button, void (PrivacyPopWindow::*action)());
  void SetUpButton(std::string_view button, std::string_view textKey, bool shown);
  std::string ModalText(std::string_view key) const { return modalConfigJObject[key].ToString(); }

  void Agree();
  void Refuse();
  void Cancel();
  void Reset();

  Ref<TavimorHyperlinkText> m_contenText;
  Json::Value modalConfigJObject;
};

}  // namespace Tavimor::Privacy
