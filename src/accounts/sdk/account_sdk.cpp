#include "accounts/sdk/account_sdk.h"

#include <vector>

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/login/user_auth_extensions.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/resources.h"
#include "core/service/agent_adaptor.h"
#include "core/service/service_core.h"
#include "platform/ui/localization_table.h"
#include "platform/ui/localized_text.h"

namespace Tavimor::Services::Accounts {
namespace {

/// The SDK's handlers. They stay for the life of the process, and those of a second bootstrap replace them.
struct Wiring {
  static Wiring& Instance() { return Runtime::Current().Get<Wiring>(); }

  std::vector<Subscription> Windows;
  Subscription SwitchUser;
  Subscription Labels;
  Subscription PrivacyRefusal;
};

IAccountWindows& Windows() { return IAccountWindows::Instance(); }

std::vector<Subscription> BindUiHooks(IAccountWindows* windows) {
  CommonUiUtil::HookSet& hooks = CommonUiUtil::Hooks();
  std::vector<Subscription> bound;
  bound.push_back(
      hooks.ShowLoadingAction.Subscribe([windows](const Ref<Node>& parent, float seconds, const std::string&) {
        windows->ShowLoadingWindow(parent, seconds);
      }));
  bound.push_back(hooks.HideLoadingAction.Subscribe(std::bind_front(&IAccountWindows::HideLoadingWindow, windows)));
  bound.push_back(hooks.ShowDialogAction.Subscribe(std::bind_front(&IAccountWindows::ShowDialogWindow, windows)));
  bound.push_back(
      hooks.ShowNewDialogAction.Subscribe(std::bind_front(&IAccountWindows::ShowLabelledDialogWindow, windows)));
  bound.push_back(hooks.ShowMsgAction.Subscribe(std::bind_front(&IAccountWindows::ShowTmpMsg, windows)));
  return bound;
}

/// The sign-in is that of `Game4399`, whichever agent reported the switch.
Task<> OnSwitchUserHandle(std::string payload) {
  AccountStateManager& manager = AccountStateManager::Instance();
  const LoginGenericResult result =
      co_await UserAuthExtensions::LoginByCredential(*manager.Client.UserAuth, UniversalSdkType::Game4399, payload);
  if (!result.IsOk()) {
    const UniversalSdkType previous = manager.State->Session.LoginBy;
    manager.ExternalLogout();
    // The channel's answer is that of a logout which has already happened, and no later sign-in's to hear.
    if (const auto agent = manager.Hub().GetAccountAgent(previous))
      manager.AskChannelLogout(agent, AccountStateManager::ChannelLogout::Ends);
    Notices::Toast("切换账号失败");
  }
  manager.Events.OnAccountChanged(result);
}

void OnDisAgreePrivacy(const std::string& extra) {
  AccountSdkController::LogoutAll();
  SdkEvents::Instance().DisAgreePrivacy(extra);
}

void FollowTerm(const Ref<Ui::Text>& label, const std::string& term) {
  label->Owner().FindOrAdd<Ui::LocalizedText>()->SetTerm(term);
}

}  // namespace

std::shared_ptr<AccountSdk> AccountSdk::Bootstrap(const AccountSdkConfig& config) {
  Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  ResourcesHelper::Instance().Inject(std::make_shared<ConcreteResources>());
  auto sdk = std::make_shared<AccountSdk>(*config.Core);
  sdk->SwitchLanguage(config.Core->Context->GameLang());
  Wiring::Instance().Labels = CloudSaveUiUtil::Hooks().AddLocalizeAction.Subscribe(FollowTerm);

  sdk->StateManager = std::make_shared<AccountStateManager>(config.Core, config.Config);
  Runtime::Current().Provide<AccountStateManager>(sdk->StateManager);
  sdk->StateManager->Events.Initialized();
  Wiring::Instance().PrivacyRefusal =
      sdk->StateManager->Hub().Callback().onDisAgreePrivacy.Subscribe(OnDisAgreePrivacy);
  Windows().GetCloudSaveCanvas();
  return sdk;
}

AccountSdk::AccountSdk(const Core::TavimorServiceCore& core) : Root(Windows().GetCloudSaveCanvas()) {
  AccountSdkController::SetShowLoadingTransformParent(Root);
  AccountSdkController::SetShowLoadingCloudSaveParent(Root);
  Wiring& wiring = Wiring::Instance();
  wiring.Windows = BindUiHooks(&Windows());
  wiring.SwitchUser = core.AgentAdaptor->AgentHub->Callback().onSwitchUser.Subscribe(
      [](const std::string& payload, const auto&) { OnSwitchUserHandle(payload); });
}

void AccountSdk::Logout(const Action& callback, bool needConfirm) const {
  const Action logOut = [callback] {
    AccountSdkController::LogoutAll();
    if (callback) callback();
  };
  if (!needConfirm) return logOut();
  Notices::Ask(AccountSdkController::ShowLoadingTransformParent(), Texts::Warning(),
               NetText("cloudsave/confirm_logout", "确定退出登录？"), logOut);
}

void AccountSdk::AgentLogout(UniversalSdkType type) {
  AccountStateManager& manager = AccountStateManager::Instance();
  if (const auto agent = manager.Hub().GetAccountAgent(type))
    manager.AskChannelLogout(agent, AccountStateManager::ChannelLogout::AsItsOwn);
}

void AccountSdk::SwitchLanguage(std::string language) const {
  if (language == "ChineseSimplified") language = "Chinese";
  LocalizationTable& table = LocalizationTable::Instance();
  table.SetCurrentLanguage(table.HasLanguage(language) ? language : EnumName(Device::Instance().Info().Language));
  if (StateManager) StateManager->Core->Context->SetGameLang(language);
}

AccountSdk& AccountSdk::ShowUiView() {
  Windows().ShowView();
  return *this;
}

AccountSdk& AccountSdk::HideUiView() {
  Windows().HideView();
  return *this;
}

AccountSdk& AccountSdk::ShowAccountData() {
  Windows().ClickDataBtn();
  return *this;
}

AccountSdk& AccountSdk::ShowCloudSaveInfo() {
  Windows().ClickInfoBtn();
  return *this;
}

AccountSdk& AccountSdk::SetCanvasSortingOrder(int order) {
  Windows().SetCanvasSortingOrder(order);
  return *this;
}

AccountSdk& AccountSdk::ShowUIRightBottom() {
  Windows().ShowRightBottom();
  return *this;
}

AccountSdk& AccountSdk::HideUIRightBottom() {
  Windows().HideRightBottom();
  return *this;
}

void AccountSdk::ShowAccountInformationBtn() const { Windows().SetAccountInformationBtnActive(true); }

void AccountSdk::HideAccountInformationBtn() const { Windows().SetAccountInformationBtnActive(false); }

void AccountSdk::ShowMsg(const std::string& message) const { Notices::Toast(message); }

}  // namespace Tavimor::Services::Accounts
