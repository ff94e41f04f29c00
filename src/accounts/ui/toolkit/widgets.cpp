#include "accounts/ui/toolkit/widgets.h"

#include "accounts/ui/toolkit/overlays.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"

namespace Tavimor::Services::Accounts::Utils::UI {
namespace {

void SetCaption(const Ref<Ui::Button>& button, std::string caption) {
  if (button && button->Label()) button->Label()->SetValue(std::move(caption));
}

Subscription SubscribeIfSet(WiredEvent<>& event, Action action) {
  return action ? event.Subscribe(std::move(action)) : Subscription();
}

}  // namespace

// DelayConfirm

void DelayConfirm::OnStart() {
  if (AgreeButton) AgreeButton->Clicked.Add([this] { OnClickAgree(); });
  if (DisagreeButton) DisagreeButton->Clicked.Add([this] { OnClickDisagree(); });
  SetCaption(DisagreeButton, DefaultDisAgreeBtnString);
}

void DelayConfirm::ShowDelayConfirm(std::string desc, std::string confirmContent, Action agreeAction,
                                    Action disagreeAction, int delaySeconds, std::string agreeBtnString,
                                    std::string disagreeBtnString) {
  DelayTime = delaySeconds;
  if (ContentText) ContentText->SetValue(std::move(desc));
  if (ConfirmText) ConfirmText->SetValue(std::move(confirmContent));
  if (AgreeButton) agree_action_ = SubscribeIfSet(afterAgreeClick, std::move(agreeAction));
  if (DisagreeButton) disagree_action_ = SubscribeIfSet(afterDisagreeClick, std::move(disagreeAction));
  DefaultAgreeBtnString = std::move(agreeBtnString);
  DefaultDisAgreeBtnString = std::move(disagreeBtnString);
  SetCaption(DisagreeButton, DefaultDisAgreeBtnString);
  Owner().SetActive(false);  // so that an open panel, too, counts afresh
  Owner().SetActive(true);
}

Task<> DelayConfirm::ReadTimeReducing(CancellationToken token) {
  _checkTime = NeedDealyTime ? DelayTime : 0;
  UpdateTimeText();
  while (_checkTime > 0) {
    co_await WaitUnscaledSeconds(1, token);
    --_checkTime;
    UpdateTimeText();
  }
}

void DelayConfirm::UpdateTimeText() {
  SetCaption(AgreeButton,
             _checkTime > 0 ? fmt::format("{0}({1})", DefaultAgreeBtnString, _checkTime) : DefaultAgreeBtnString);
}

void DelayConfirm::OnClickAgree() {
  if (_checkTime > 0) return;
  Owner().SetActive(false);
  afterAgreeClick.Raise();
}

void DelayConfirm::OnClickDisagree() {
  Owner().SetActive(false);
  afterDisagreeClick.Raise();
}

void DelayConfirm::Release() {
  afterAgreeClick.Clear();
  afterDisagreeClick.Clear();
}

void DelayConfirm::DeclareFields(Fields& fields) {
  fields.Add("DelayTime", DelayTime).Add("NeedDealyTime", NeedDealyTime);
  fields.Add("DefaultAgreeBtnString", DefaultAgreeBtnString).Add("DefaultDisAgreeBtnString", DefaultDisAgreeBtnString);
  fields.Add("ContentText", ContentText).Add("ConfirmText", ConfirmText);
  fields.Add("AgreeButton", AgreeButton).Add("DisagreeButton", DisagreeButton);
  fields.Add("afterAgreeClick", afterAgreeClick).Add("afterDisagreeClick", afterDisagreeClick);
}

// LongTouch

Task<> LongTouch::Touching(CancellationToken token) {
  longTouched = false;
  float elapsed = 0;
  do {
    co_await NextFrame(token);
    elapsed += Runtime::Current().Time().UnscaledDelta;
  } while (elapsed <= longTouchTime || !onLongTouch.HasHandlers());
  longTouched = true;
  onLongTouch.Raise(true);
}

void LongTouch::OnPointerUp(Vec2) {
  touching.Stop();
  if (longTouched) onLongTouch.Raise(false);
}

void LongTouch::DeclareFields(Fields& fields) { fields.Add("longTouchTime", longTouchTime); }

// SimpleAnimator

Task<> SimpleAnimator::Animator(CancellationToken token) {
  const float wait = interval;
  do {
    for (size_t index = 0; index < sprites.size(); ++index) {
      image->Picture = sprites[index];
      co_await WaitSeconds(wait, token);
    }
  } while (isRepeat && !sprites.empty());
}

void SimpleAnimator::DeclareFields(Fields& fields) {
  fields.Add("sprites", sprites).Add("image", image).Add("isRepeat", isRepeat).Add("interval", interval);
}

// UITrick

void UITrick::OnCreate() {
  if (!button) button = Require<Ui::Button>();
  if (!SpriteImage) SpriteImage = button->Find<Ui::Image>();
  clicks_ = button->Clicked.Subscribe([this] { HandleTrick(); });
  SetMyState(State::Unclick);
}

void UITrick::SetMyState(State state) {
  _state = state;
  const bool clicked = state == State::Clicked;
  if (SpriteImage) SpriteImage->Picture = clicked ? ClickSprite : UnClickSprite;
  if (ShowOrHideGa) ShowOrHideGa->SetActive(clicked);
  for (const auto& field : ClearOrCipherInputField) {
    clicked ? UiUtil::SetInputFieldVisible(*field) : UiUtil::SetInputFieldInvisible(*field);
  }
}

void UITrick::DeclareFields(Fields& fields) {
  fields.Add("ClearOrCipherInputField", ClearOrCipherInputField).Add("ShowOrHideGa", ShowOrHideGa);
  fields.Add("UnClickSprite", UnClickSprite).Add("ClickSprite", ClickSprite);
  fields.Add("button", button).Add("SpriteImage", SpriteImage);
}

}  // namespace Tavimor::Services::Accounts::Utils::UI
