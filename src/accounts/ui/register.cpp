#include "accounts/ui/register.h"

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/ui/account_sdk_ui_facade.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/toolkit/widgets.h"
#include "platform/scene/component_registry.h"

namespace Tavimor::Services::Accounts {
namespace {

using namespace Utils::UI;

class AccountWindows final : public IAccountWindows {
 public:
  Ref<Node> GetCloudSaveCanvas() override { return AccountSdkUIFacade::GetCloudSaveCanvas(); }
  void SetCanvasSortingOrder(int order) override { GetCloudSaveCanvas()->Require<Ui::Canvas>()->SortingOrder = order; }

  void ShowView() override { Window()->ShowView(); }
  void HideView() override { Window()->HideView(); }
  void ShowPasswordLoginUI() override { Window()->ShowPasswordLoginUI(); }
  void ClickDataBtn() override { Window()->ClickDataBtn(); }
  void ClickInfoBtn() override { Window()->ClickInfoBtn(); }
  void ShowRightBottom() override { Window()->ShowRightBottom(); }
  void HideRightBottom() override { Window()->HideRightBottom(); }
  void SetAccountInformationBtnActive(bool active) override {
    Window()->AccountInformationBtn->Owner().SetActive(active);
  }

  void ShowLoadingWindow(const Ref<Node>& parent, float destroyTime) override {
    UiUtil::ShowLoadingWindow(parent, destroyTime);
  }
  void HideLoadingWindow(const Ref<Node>& parent) override { UiUtil::HideLoadingWindow(parent); }
  void ShowDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                        const Action& onConfirm, const Action& onCancel, CommonUiUtil::DialogOption option) override {
    UiUtil::ShowDialogWindow(parent, title, content, onConfirm, onCancel, option);
  }
  void ShowLabelledDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                                const CommonUiUtil::DialogButton& confirm,
                                const CommonUiUtil::DialogButton& cancel) override {
    UiUtil::ShowDialogWindow(parent, title, content, confirm, cancel);
  }
  void ShowTmpMsg(const Ref<Node>& parent, const std::string& message, float seconds) override {
    UITempMsg::ShowTmpMsg(parent, message, seconds);
  }

 private:
  static Ref<AccountSdkUIFacade> Window() { return AccountSdkUIFacade::GetAccountSdkUIFacade(); }
};

}  // namespace

void RegisterAccountUi() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<AccountServiceAutoDestroy, UIWindowDialog, UITempMsg>();
  registry.Register<DelayConfirm, LongTouch, SimpleAnimator, UITrick>();
  Runtime::Current().Provide<IAccountWindows>(std::make_shared<AccountWindows>());
}

}  // namespace Tavimor::Services::Accounts
