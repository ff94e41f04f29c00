#include "accounts/sdk/hooks/cloud_save_ui_util.h"

#include "accounts/sdk/hooks/guarded_raise.h"
#include "accounts/sdk/text/localization.h"
#include "base/format.h"
#include "platform/runtime/frame_waits.h"

namespace Tavimor::Services::Accounts::Utils::CloudSaveUiUtil {
namespace {

void SetUsable(Ui::Button& button, bool usable, const Ui::Sprite& sprite) {
  if (const auto image = button.Find<Ui::Image>(); image && !sprite.empty()) image->Picture = sprite;
  button.Interactable = usable;
}

Task<> CountDown(float left, Ref<Ui::Button> button, Ref<Ui::Text> ownLabel, Ui::Sprite normal, Ui::Sprite disabled) {
  SetUsable(*button, false, disabled);
  const bool usesButtonLabel = !ownLabel;
  const Ref<Ui::Text> label = usesButtonLabel ? button->Label() : ownLabel;
  label->Owner().SetActive(true);

  while (left > 0) {
    const int before = static_cast<int>(left);
    left -= Runtime::Current().Time().Delta;
    if (const int whole = static_cast<int>(left); whole < before) {
      label->SetValue(Format(NetText("cloudsave/reget_sms", "({0})秒后重新获取"), whole + 1));
    }
    co_await NextFrame();
    if (!button) co_return;
  }

  SetUsable(*button, true, normal);
  if (usesButtonLabel) {
    label->SetValue(Format(NetText("cloudsave/send_sms", "获取验证码"), static_cast<int>(left) + 1));
  } else {
    label->Owner().SetActive(false);
  }
}

}  // namespace

HookSet& Hooks() { return Runtime::Current().Get<HookSet>(); }

void OnAddAccountViewAction(const std::string& account) {
  RaiseGuarded("AddAccountViewAction", Hooks().AddAccountViewAction, account);
}

void OnOpenBindPhoneViewAction(const Action& callback) {
  RaiseGuarded("OpenBindPhoneViewAction", Hooks().OpenBindPhoneViewAction, callback);
}

void OnSetRegisteViewAccountAction(const std::string& account) {
  RaiseGuarded("SetRegisteViewAccountAction", Hooks().SetRegisteViewAccountAction, account);
}

void OnOpenLoginViewAction() { RaiseGuarded("OpenLoginViewAction", Hooks().OpenLoginViewAction); }

void OnPasswordDiffAction() { RaiseGuarded("PasswordDiffAction", Hooks().PasswordDiffAction); }

void AddLocalize(const Ref<Ui::Text>& label, const std::string& term) { Hooks().AddLocalizeAction.Raise(label, term); }

void ShowIntervalBtnText(float seconds, const Ref<Ui::Button>& SendSMSCodeBtn, const Ref<Ui::Text>& showIntervalText,
                         const Ui::Sprite& ShowSendSmsSprite, const Ui::Sprite& HideSendSmsSprite) {
  if (SendSMSCodeBtn) CountDown(seconds, SendSMSCodeBtn, showIntervalText, ShowSendSmsSprite, HideSendSmsSprite);
}

}  // namespace Tavimor::Services::Accounts::Utils::CloudSaveUiUtil
