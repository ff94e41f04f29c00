/*
 * Holds what the account forms share: revealing passwords, demanding privacy consent, and helpers
 * that find, localize and wire widgets. The helpers are meant for a view's set-up, and the
 * subscriptions they make are kept through Listen until the view is destroyed. Two of them follow
 * events raised elsewhere, the sending of a code and a mismatch of passwords, so one event can
 * reach several views. PrivacyConsent is a component of its own, whose Demand gates an action and
 * runs the shake and blink as a routine.
 */
#include "accounts/ui/views/form_view.h"

#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/utils/frequent_check_util.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/views/rules.h"
#include "base/format.h"
#include "core/libs/log_helper.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/random_source.h"

namespace Tavimor::Services::Accounts::Sdk::UI {
namespace {

constexpr int kShakes = 6;
constexpr float kShakeReach = 5;
constexpr double kShakeSeconds = 0.03;
constexpr int kBlinks = 3;
constexpr double kBlinkSeconds = 0.2;
constexpr double kDiffMarkSeconds = 2;

float ShakeOffset() { return RandomSource::Instance().Float(-kShakeReach, kShakeReach); }

void ShowAll(const std::vector<Ref<Node>>& nodes, bool shown) {
  for (const auto& node : nodes) node->SetActive(shown);
}

}  // namespace

void PasswordReveal::SetRevealed(bool revealed) const {
  for (const auto& field : Passwords) field->SetMasked(!revealed);
  See->Owner().SetActive(revealed);
  NotSee->Owner().SetActive(!revealed);
}

// PrivacyConsent

Ref<PrivacyConsent> PrivacyConsent::AddTo(const Ref<Node>& panel, const Ref<Node>& shaken) {
  const auto consent = panel->Require("PrivacyTog")->Add<PrivacyConsent>();
  consent->shaken_ = Ui::Rect::Of(*shaken);
  consent->Reset();
  return consent;
}

void PrivacyConsent::OnCreate() {
  toggle_ = Require<Ui::Toggle>();
  toggle_->Changed.Add([this](bool on) {
    if (on) ShowRedFrame(false);
  });
  Require<Ui::Button>("Button")->Clicked.Add([] { SdkEvents::Instance().ShowPrivacyPolicy(); });
}

void PrivacyConsent::Reset() {
  StopShaking();
  toggle_->SetOn(false);
  Owner().SetActive(Rules::ShowPrivacyPolicy());
}

bool PrivacyConsent::Demand() {
  if (!Rules::ShowPrivacyPolicy() || toggle_->IsOn()) return true;
  // A press during the shake or the blinking does not restart it: a second start could take a
  // displaced position as the origin and leave the panel there.
  if (!shake_.IsRunning()) shake_ = Run(&PrivacyConsent::TwinkleRedStroke);
  return false;
}

Task<> PrivacyConsent::TwinkleRedStroke(CancellationToken token) {
  origin_ = shaken_->AnchoredPosition;
  for (int shake = 0; shake < kShakes; ++shake) {
    // Offsets are taken from the origin, not from the last position, so the panel strays at most 5
    // units on each axis and does not drift.
    shaken_->AnchoredPosition = *origin_ + Vec2{ShakeOffset(), ShakeOffset()};
    co_await WaitSeconds(kShakeSeconds, token);
  }
  ReturnToOrigin();

  for (int phase = 0; phase < 2 * kBlinks; ++phase) {
    // Six phases of 0.2 seconds, hidden at 0, 2 and 4 and shown at 1, 3 and 5: three blinks in 1.2
    // seconds.
    ShowRedFrame(phase % 2 == 1);
    co_await WaitSeconds(kBlinkSeconds, token);
  }
  // The frame stays on until the player consents; if that happened during the blinking, a later
  // phase may have shown it again, and this hides it.
  ShowRedFrame(!toggle_->IsOn());
}

void PrivacyConsent::StopShaking() {
  shake_.Stop();
  ReturnToOrigin();
}

void PrivacyConsent::ReturnToOrigin() {
  // Taking the origin out makes a second call do nothing, so a later OnDisable does not undo a
  // move made since the shake ended.
  if (const auto origin = std::exchange(origin_, std::nullopt)) shaken_->AnchoredPosition = *origin;
}

void PrivacyConsent::ShowRedFrame(bool shown) const {
  if (const Ref<Node> frame = Find("Background_Red")) frame->SetActive(shown);
}

// FormView

void FormView::Localize(const Ref<Node>& node, const std::string& term) {
  CloudSaveUiUtil::AddLocalize(node->Require<Ui::Text>(), term);
}

Ref<Ui::InputField> FormView::Field(const Ref<Node>& node, const std::string& term) {
  if (!term.empty()) Localize(node->Require("Placeholder"), term);
  return node->Require<Ui::InputField>();
}

Ref<Ui::InputField> FormView::Field(const Ref<Node>& node, const std::string& term, uint8_t length) {
  const auto field = Field(node, term);
  Listen(field->Changed.Subscribe(
      [field, length](const std::string& text) { UiUtil::LimitInputFieldLength(*field, text, length); }));
  return field;
}

void FormView::Clear(const InputFields& fields) {
  for (const auto& field : fields) field->SetValue({});
}

std::optional<float> FormView::FollowCodeCountdown(const Ref<Ui::Button>& sendButton) {
  const Ui::Sprite NormalSprite = sendButton->Require<Ui::Image>()->Picture;
  const Ui::Sprite HideSprite = sendButton->Require<Ui::Image>("DisableImage")->Picture;
  const auto ShowSmsIntervalText = [=](float seconds) {
    CloudSaveUiUtil::ShowIntervalBtnText(seconds, sendButton, {}, NormalSprite, HideSprite);
  };
  Listen(CommonUiUtil::Hooks().WaitSmsTextAction.Subscribe(ShowSmsIntervalText));

  const auto [found, until] = FrequentCheckUtil::GetUnFreezeTime(AccountSdkController::SENDSMSCODETAG);
  const DateTime now = Runtime::Current().Clock().LocalNow();
  // A view set up during a wait picks it up: with the freeze ending at 12:00:45 and the clock at
  // 12:00:15, it shows 30 seconds and returns 30. A button that is already disabled is left alone.
  if (!found || until <= now || !sendButton->Interactable) return std::nullopt;
  const float left = std::chrono::duration<float>(until - now).count();
  ShowSmsIntervalText(left);
  return left;
}

void FormView::FollowPasswordDiff(const InputFields& fields) {
  std::vector<Ref<Node>> marks;
  for (const auto& field : fields) marks.push_back(field->Require("DiffImage"));
  ShowAll(marks, false);
  Listen(CloudSaveUiUtil::Hooks().PasswordDiffAction.Subscribe([this, marks] {
    // The event reaches hidden views too, and those must not show marks for a form nobody is
    // looking at.
    if (!Active()) return;
    ShowAll(marks, true);
    CallAfter(kDiffMarkSeconds, [marks] { ShowAll(marks, false); });
  }));
}

void FormView::PlaceRegionalLogo() const {
  Require("Title/vn_cp_icon")->SetActive(Rules::Profile(&Rules::Profiles::VNLogo).Required);
}

void FormView::Note(std::string_view line) { Core::Libs::LogHelper::Instance().Log(line); }

void FormView::Note(std::string_view prefix, const Outcome& outcome) {
  Note(Format("{0} ({1}, {2})", prefix, outcome.Ok, outcome.Message));
}

}  // namespace Tavimor::Services::Accounts::Sdk::UI
