#pragma once

#include <string>

#include "accounts/sdk/common.h"
#include "base/event.h"
#include "platform/ui/controls.h"

/// The flows' requests to the account views, raised as those of `CommonUiUtil` are. Main thread only.
namespace Tavimor::Services::Accounts::Utils::CloudSaveUiUtil {

struct HookSet {
  Event<std::string> AddAccountViewAction;
  /// With what is to run when the view is hidden again.
  Event<Action> OpenBindPhoneViewAction;
  Event<> HideBindPhoneViewAction;
  Event<std::string> SetRegisteViewAccountAction;
  Event<> OpenLoginViewAction;
  Event<> PasswordDiffAction;
  Event<Ref<Ui::Text>, std::string> AddLocalizeAction;
};

/// The process's hooks; any thread may subscribe.
HookSet& Hooks();

void OnAddAccountViewAction(const std::string& account);
void OnOpenBindPhoneViewAction(const Action& callback);
void OnSetRegisteViewAccountAction(const std::string& account);
void OnOpenLoginViewAction();
void OnPasswordDiffAction();
/// Has the label follow a term in the current language. A handler's exception reaches the caller.
void AddLocalize(const Ref<Ui::Text>& label, const std::string& term);

/// Disables a button that sends a code, and counts the seconds down in `showIntervalText` or else in the button's own
/// label. It goes on while the button is hidden, and ends early if the button is destroyed.
void ShowIntervalBtnText(float seconds, const Ref<Ui::Button>& SendSMSCodeBtn,
                         const Ref<Ui::Text>& showIntervalText = {}, const Ui::Sprite& ShowSendSmsSprite = {},
                         const Ui::Sprite& HideSendSmsSprite = {});

}  // namespace Tavimor::Services::Accounts::Utils::CloudSaveUiUtil
