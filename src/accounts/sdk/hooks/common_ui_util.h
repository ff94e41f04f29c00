#pragma once

#include <string>

#include "accounts/sdk/common.h"
#include "base/event.h"
#include "platform/scene/node.h"

/// How flows ask for a loading window, a dialog or a toast without knowing who shows it. Each operation raises a hook
/// on the caller's thread; without a handler nothing happens, and a handler's exception is only logged.
namespace Tavimor::Services::Accounts::Utils::CommonUiUtil {

enum class DialogOption { Both, OnlyDisAgreeBtn, OnlyAgreeBtn };

struct DialogButton {
  std::string Text;
  Action OnClick;
};

struct HookSet {
  /// The parent, the seconds until it closes by itself, and an extra text.
  Event<Ref<Node>, float, std::string> ShowLoadingAction;
  Event<Ref<Node>> HideLoadingAction;
  /// The parent, the title, the content, and what confirms and cancels.
  Event<Ref<Node>, std::string, std::string, Action, Action, DialogOption> ShowDialogAction;
  Event<Ref<Node>, std::string, std::string, DialogButton, DialogButton> ShowNewDialogAction;
  Event<Ref<Node>, std::string, float> ShowMsgAction;
  Event<float> WaitSmsTextAction;
  Event<std::string> OpenUrlAction;
  Event<Action> FocusCheckAction;
  Event<> ApplicationQuit;
  Event<std::string> OpenScene;
};

/// The process's hooks; any thread may subscribe.
HookSet& Hooks();

void ShowLoadingWindow(const Ref<Node>& parent, float destoryTime = 3, const std::string& extra = {});
void HideLoadingWindow(const Ref<Node>& parent);

void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const Action& onConfirm, const Action& onCancel,
                      DialogOption hideConfirmOrCancel = DialogOption::Both);
/// With an option, the buttons keep the dialog's own labels.
void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const DialogButton& onConfirm, const DialogButton& onCancel, DialogOption hideConfirmOrCancel);
void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                      const DialogButton& btnStr2OnConfirm, const DialogButton& btnStr2OnCancel);

void ShowMsg(const Ref<Node>& parent, const std::string& msg, float seconds = 4);
/// A code was sent, and the next may be asked for after these seconds.
void SetWaitSmsText(float waitSeconds);
void OpenUlr(const std::string& url);
/// `action` is to run once, when the app next regains the focus.
void AddFocusCheckAction(const Action& action);
void OnApplicationQuit();
void OnOpenScene(const std::string& sceneName);

}  // namespace Tavimor::Services::Accounts::Utils::CommonUiUtil
