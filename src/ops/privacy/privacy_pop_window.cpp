/*
 * Fills the consent window from the agreement set and passes the player's choice to
 * PrivacyViewManager. OnCreate finds the controls and connects their handlers; OnStart then needs
 * the text control found there to show the linked agreement text. The stored answer decides which
 * pair of buttons appears. Agreeing and refusing are stored at once, whereas withdrawing first
 * goes through a second dialog.
 */
#include "ops/privacy/privacy_pop_window.h"

#include <algorithm>

#include "base/text.h"
#include "ops/clients/agreement_client.h"
#include "ops/privacy/privacy_view_manager.h"
#include "platform/http/client.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/ui/common_ui.h"

namespace Tavimor::Privacy {
namespace {

constexpr std::string_view kAgreeButton = "content/agreeButton";
constexpr std::string_view kRefuseButton = "content/refuseButton";
constexpr std::string_view kCancelButton = "content/cancelButton";
constexpr std::string_view kResetButton = "content/resetButton";

// The agent is told first, because the refusal that follows asks the app to quit.
void WithdrawConsent() {
  RunGuarded([] { ViviRor::Agent::AgentHub::Instance().recvDisAgreePrivacy(""); });  // no listener may prevent it
  PrivacyViewManager::Instance().OnRefuseBtnClick();
}

}  // namespace

Task<std::optional<std::string>> PrivacyPopWindow::GetHTMLString(std::string url) {
  // This copy of the shared pointer keeps the client alive across the wait, even if the controller
  // is given another one meanwhile.
  const auto agreements = PrivacyViewManager::Instance().agreementClient;
  if (!agreements) co_return std::nullopt;

  Http::Request request{.Url = std::move(url), .PrivateHeaders = {"Authorization", "x-unique-id"}};
  // For an address outside the client's base, the same two headers that are marked private are
  // also left out of the defaults.
  if (!agreements->HttpClient()->IsAtBase(request.Url)) request.OmittedDefaults = request.PrivateHeaders;
  try {
    const Http::Response response = co_await agreements->HttpClient()->Send(std::move(request));
    co_return response.Status == 200 ? std::optional(DecodeText(response.Body)) : std::nullopt;
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

void PrivacyPopWindow::OnCreate() {
  Wire(kAgreeButton, &PrivacyPopWindow::Agree);
  Wire(kRefuseButton, &PrivacyPopWindow::Refuse);
  Wire(kCancelButton, &PrivacyPopWindow::Cancel);
  Wire(kResetButton, &PrivacyPopWindow::Reset);
  m_contenText = Require<TavimorHyperlinkText>("content/Scroll View/Viewport/Content");
  m_contenText->onHrefClick->Add([](const TavimorHyperlinkText::HyperlinkInfo& link) {
    // Quotation marks that come along with the address are removed, so "page" in quotes opens as
    // plain page.
    OpenAgreement(ReplaceAll(link.linkUrl, "\"", ""),
                  ViviRor::Config::SdkConfigManager::RequireGameConfig()->Distro.BuildConfig.usePDns);
  });
}

void PrivacyPopWindow::Wire(std::string_view button, void (PrivacyPopWindow::*action)()) {
  // The handler holds a plain pointer to this window, so the button must not fire after the window
  // is gone.
  Require<Ui::Button>(button)->Clicked.Add(std::bind_front(action, this));
}

void PrivacyPopWindow::OnStart() {
  const Json::Value set = AgreementSet();
  modalConfigJObject = Json::TryParse(set["modalConfig"].ToString());  // it may be an object, or the text of one
  // Without an object, the texts and the buttons' visibility stay as the prefab has them.
  if (!modalConfigJObject.IsObject()) return;

  Require<Ui::Text>("title")->SetValue(ModalText("title"));
  m_contenText->SetValue(WithLinks(ModalText("text"), AgreementsOf(set)));
  const bool granted = PrivacyViewManager::Instance().GetLocalGrantState();
  // A player without consent sees agree and refuse; one with consent sees cancel and reset. The
  // text keys follow the configuration, so they differ from the node names for refuse and reset.
  SetUpButton(kAgreeButton, "agreeButton", !granted);
  SetUpButton(kRefuseButton, "exitButton", !granted);
  SetUpButton(kCancelButton, "cancelButton", granted);
  SetUpButton(kResetButton, "disagreeButton", granted);
}

void PrivacyPopWindow::SetUpButton(std::string_view button, std::string_view textKey, bool shown) {
  const Ref<Node> node = Require(button);
  node->Require<Ui::Text>("Text")->SetValue(ModalText(textKey));
  node->SetActive(shown);
}

/// One pass, the longest name first, so that a name inside another name or inside an address makes no link in a link.
std::string PrivacyPopWindow::WithLinks(std::string_view text, const std::vector<AgreementEntry>& agreements) {
  // Zero means no match. An empty name also gives zero, so it can never be taken as a link that
  // consumes no text and keeps the loop running forever.
  const auto matchedLength = [&](const AgreementEntry& entry) {
    return text.starts_with(entry.Name) ? entry.Name.size() : 0;
  };

  std::string linked;
  while (!text.empty()) {
    // With the names "Privacy" and "Privacy Policy" and the text "Privacy Policy applies", the
    // lengths are 7 and 14, so the second becomes the link and 14 bytes are skipped. An empty list
    // gives end().
    const auto named = std::ranges::max_element(agreements, {}, matchedLength);
    if (named == agreements.end() || matchedLength(*named) == 0) {
      linked += text.front();
      text.remove_prefix(1);
    } else {
      linked += fmt::format("<a href=\"{}\">{}</a>", named->Url, named->Name);
      text.remove_prefix(named->Name.size());
    }
  }
  return linked;
}

void PrivacyPopWindow::Agree() {
  PrivacyViewManager::Instance().OnAgreeBtnClick();
  Owner().Destroy();
}

void PrivacyPopWindow::Refuse() {
  PrivacyViewManager::Instance().OnRefuseBtnClick();
  Owner().Destroy();
}

// Leaves the stored answer alone and only hides the window, where the other three buttons destroy
// it.
void PrivacyPopWindow::Cancel() {
  RunCloseCallback();
  Owner().SetActive(false);
}

// Nothing is withdrawn here; that is left to the dialog's callback. The callback is a free
// function without a pointer to this window, since the window is destroyed at the end of this
// method.
void PrivacyPopWindow::Reset() {
  // The buttons are crossed on purpose: the prominent one keeps the consent.
  ViviRor::CommonUIUtils::ShowWindowTwoButton(ModalText("warningTitle"), ModalText("warningDesc"),
                                              ModalText("cancelButton"), ModalText("resetAndExitButton"), nullptr,
                                              WithdrawConsent);
  RunCloseCallback();
  Owner().Destroy();
}

}  // namespace Tavimor::Privacy
