#include "accounts/sdk/hooks/common_ui_util.h"

#include "accounts/sdk/hooks/guarded_raise.h"

namespace Tavimor::Services::Accounts::Utils::CommonUiUtil {

HookSet& Hooks() { return Runtime::Current().Get<HookSet>(); }

void ShowLoadingWindow(const Ref<Node>& parent, float destoryTime, const std::string& extra) {
  RaiseGuarded("ShowLoadingWindow", Hooks().ShowLoadingAction, parent, destoryTime, extra);
}

void HideLoadingWindow(const Ref<Node>& parent) {
  RaiseGuarded("HideLoadingWindow", Hooks().HideLoadingAction, parent);
}

void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const Action& onConfirm, const Action& onCancel, DialogOption hideConfirmOrCancel) {
  RaiseGuarded("ShowDialogAction", Hooks().ShowDialogAction, parent, title, content, onConfirm, onCancel,
               hideConfirmOrCancel);
}

void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const DialogButton& onConfirm, const DialogButton& onCancel, DialogOption hideConfirmOrCancel) {
  ShowDialogWindow(parent, title, content, onConfirm.OnClick, onCancel.OnClick, hideConfirmOrCancel);
}

void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const DialogButton& btnStr2OnConfirm, const DialogButton& btnStr2OnCancel) {
  RaiseGuarded("ShowNewDialogWindow", Hooks().ShowNewDialogAction, parent, title, content, btnStr2OnConfirm,
               btnStr2OnCancel);
}

void ShowMsg(const Ref<Node>& parent, const std::string& msg, float seconds) {
  RaiseGuarded("ShowMsg", Hooks().ShowMsgAction, parent, msg, seconds);
}

void SetWaitSmsText(float waitSeconds) { RaiseGuarded("SetWaitSmsText", Hooks().WaitSmsTextAction, waitSeconds); }

void OpenUlr(const std::string& url) { RaiseGuarded("OpenUlr", Hooks().OpenUrlAction, url); }

void AddFocusCheckAction(const Action& action) {
  RaiseGuarded("AddFocusCheckAction", Hooks().FocusCheckAction, action);
}

void OnApplicationQuit() { RaiseGuarded("ApplicationQuit", Hooks().ApplicationQuit); }

void OnOpenScene(const std::string& sceneName) { RaiseGuarded("OpenScene", Hooks().OpenScene, sceneName); }

}  // namespace Tavimor::Services::Accounts::Utils::CommonUiUtil
