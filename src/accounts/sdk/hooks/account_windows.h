#pragma once

#include <memory>
#include <string>

#include "accounts/sdk/hooks/common_ui_util.h"
#include "base/enum.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Accounts {

/// The account views' navigation over the `EventSystem`. `OpenChangeAccountPasswordView`, `OpenLoginView` and
/// `AddUseAccount` carry an account text, and the others nothing.
BOOST_DEFINE_ENUM_CLASS(NewUIEventEnum, OpenPhoneRegisteView, OpenChangeAccountPasswordView, CloseCloudSaveView,
                        OpenLoginView, CloseLoginView, OpenChangeEmailView, AddUseAccount)

/// What the account SDK needs of the account UI, which hands its own to `Runtime::Provide<IAccountWindows>` before the
/// SDK's bootstrap. Main thread only.
class IAccountWindows {
 public:
  static IAccountWindows& Instance() { return Runtime::Current().Get<IAccountWindows>(); }
  static std::shared_ptr<IAccountWindows> MakeDefault() {
    throw InvalidOperationError("The account windows have not been provided.");
  }

  virtual ~IAccountWindows() = default;

  /// Finds or creates the canvas "AccountsCanvas", which outlives scenes.
  virtual Ref<Node> GetCloudSaveCanvas() = 0;
  virtual void SetCanvasSortingOrder(int order) = 0;

  // Each of these first finds or creates the account window.
  virtual void ShowView() = 0;
  virtual void HideView() = 0;
  virtual void ShowPasswordLoginUI() = 0;
  virtual void ClickDataBtn() = 0;
  virtual void ClickInfoBtn() = 0;
  virtual void ShowRightBottom() = 0;
  virtual void HideRightBottom() = 0;
  virtual void SetAccountInformationBtnActive(bool active) = 0;

  // The SDK binds the hooks of `CommonUiUtil` to these. A parent may be empty.
  virtual void ShowLoadingWindow(const Ref<Node>& parent, float destroyTime) = 0;
  virtual void HideLoadingWindow(const Ref<Node>& parent) = 0;
  virtual void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                                const Action& onConfirm, const Action& onCancel, CommonUiUtil::DialogOption option) = 0;
  virtual void ShowLabelledDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                                        const CommonUiUtil::DialogButton& confirm,
                                        const CommonUiUtil::DialogButton& cancel) = 0;
  virtual void ShowTmpMsg(const Ref<Node>& parent, const std::string& message, float seconds) = 0;
};

}  // namespace Tavimor::Services::Accounts
