#include "accounts/ui/account_sdk_ui_facade.h"

#include <algorithm>

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/views/rules.h"
#include "base/async/scheduler.h"
#include "base/format.h"
#include "platform/scene/scene.h"

namespace Tavimor::Services::Accounts::Sdk {
namespace {

using namespace UI;
using Rules::Manager;
using Self = AccountSdkUIFacade;

constexpr const char* kCanvasName = "AccountsCanvas";

struct WindowDefaults {
  static WindowDefaults& Instance() { return Runtime::Current().Get<WindowDefaults>(); }

  bool _isAutoShowInfoBtn = true;
};

}  // namespace

Ref<Node> AccountSdkUIFacade::GetCloudSaveCanvas() {
  for (const auto& canvas : Scene::Instance().All<Ui::Canvas>()) {
    if (canvas->Owner().Name() == kCanvasName) return canvas->Owner();
  }
  const Ref<Node> canvas = UiUtil::InstantiateResource("AccountSdkPrefabs/AccountsCanvas");
  canvas->SetName(kCanvasName);
  canvas->KeepAcrossScenes();
  return canvas;
}

Ref<AccountSdkUIFacade> AccountSdkUIFacade::GetAccountSdkUIFacade() {
  if (const auto window = Scene::Instance().First<Self>(Search::IncludeInactive)) return window;
  return UiUtil::InstantiateResource("AccountSdkPrefabs/LoginWindow", GetCloudSaveCanvas())->Add<Self>();
}

void AccountSdkUIFacade::SetAutoShowRightBottom(bool isAutoShow) {
  WindowDefaults::Instance()._isAutoShowInfoBtn = isAutoShow;
}

template <typename View>
Ref<View> AccountSdkUIFacade::AddView(std::string_view name) {
  const Ref<View> view = Require(name)->Add<View>();
  views_.push_back(view);
  return view;
}

void AccountSdkUIFacade::InitView() {
  _canvasGroup = Require<Ui::CanvasGroup>();
  CloudSaveInfoBtn = Wire(Require("CloudSaveInfoBtn"), &Self::ClickInfoBtn);
  AccountInformationBtn = Wire(Require("AccountInformationBtn"), &Self::ClickDataBtn);
  CloudSaveInfoBtn->Owner().SetActive(Rules::ShowCloudInfoButton());
  AccountInformationBtn->Owner().SetActive(WindowDefaults::Instance()._isAutoShowInfoBtn);

  _accountLoginView = AddView<AccountLoginView>("AccountLoginView");
  _phoneRegisteView = AddView<PhoneRegisteView>("PhoneRegisteView");
  _emailLoginRegisteView = AddView<EmailLoginRegisteView>("EmailLoginRegisteView");
  _changeEmailView = AddView<ChangeEmailView>("ChangeEmailView");
  _accountInformationView = AddView<AccountInformationView>("AccountInformationView");
  _accountChangePasswordView = AddView<AccountChangePasswordView>("AccountChangePasswordView");
  _accountInformationView->SetPhoneVerifyView(AddView<CommonPhoneVerifyView>("CommonPhoneVerifyView"));
  _cloudSaveInfoView = AddView<CloudSaveInfoView>("CloudSaveInfoView");
  for (const auto& view : views_) view->HideView();
  for (const auto& field : Owner().AllBelow<Ui::InputField>(Search::IncludeInactive)) {
    if (const auto label = field->Label()) label->Wrap = true;
  }

  ListenForNavigation();
  ListenToAccounts();
  BaseUIView::InitView();
}

void AccountSdkUIFacade::ListenForNavigation() {
  using Request = NewUIEventEnum;
  const auto route = [this]<typename... Args>(Request request, void (Self::*handler)(const Args&...)) {
    Listen(EventSystem::Listen<Args...>(request, std::bind_front(handler, this)));
  };
  Listen(EventSystem::Listen<>(Request::CloseCloudSaveView, HideCloudSave));
  route(Request::OpenPhoneRegisteView, &Self::OpenPhoneRegisteView);
  route(Request::OpenChangeAccountPasswordView, &Self::OpenChangePasswordView);
  route(Request::OpenLoginView, &Self::OpenLoginView);
  route(Request::CloseLoginView, &Self::CloseAccountLoginView);
  route(Request::OpenChangeEmailView, &Self::OpenChangeEmailView);
  route(Request::AddUseAccount, &Self::AddUsedAccount);
}

void AccountSdkUIFacade::ListenToAccounts() {
  CloudSaveUiUtil::HookSet& hooks = CloudSaveUiUtil::Hooks();
  Listen(hooks.AddAccountViewAction.Subscribe(std::bind_front(&Self::AddUsedAccount, this)));
  Listen(hooks.OpenBindPhoneViewAction.Subscribe(std::bind_front(&Self::OpenBindPhoneViewAction, this)));
  Listen(hooks.OpenLoginViewAction.Subscribe([this] { OpenLoginView({}); }));
  Listen(CommonUiUtil::Hooks().FocusCheckAction.Subscribe(std::bind_front(&Self::FoucusAction, this)));
  Listen(SdkEvents::Instance().LogoutAction.Subscribe(std::bind_front(&Self::LogOut, this)));
  Listen(SdkEvents::Instance().LoginResultAction.Subscribe(OnLoginResult));
}

void AccountSdkUIFacade::SetShown(bool shown) {
  _canvasGroup->Alpha = shown ? 1 : 0;
  _canvasGroup->Interactable = _canvasGroup->CatchesPointer = shown;
  SetActive(shown);
}

void AccountSdkUIFacade::ShowPasswordLoginUI() {
  const bool loggedIn = Manager().HasLoggedIn();
  const bool channelsOnly = Manager().OnlyLoginByOAuth();
  Note(Format("InitChildView {0}", loggedIn));
  if (channelsOnly && !loggedIn) HideRightBottom();

  const Ref<PasswordLoginView> current = GetLoginView();
  for (const auto& view : std::initializer_list<Ref<PasswordLoginView>>{_accountLoginView, _emailLoginRegisteView}) {
    view == current && !loggedIn && !channelsOnly ? view->ShowView() : view->HideView();
  }
  if (Rules::State().User.Banned) {
    CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(),
                          ErrorCodeText(LegacyErrCode::Account_forbidden), 2);
  }
}

Ref<PasswordLoginView> AccountSdkUIFacade::GetLoginView() const {
  if (Rules::State().View.LoginPlaneType == LoginPlaneType::PhoneOrEmail) return _accountLoginView;
  return _emailLoginRegisteView;
}

void AccountSdkUIFacade::ClickInfoBtn() {
  _accountInformationView->HideView();
  _cloudSaveInfoView->ShowView();
}

void AccountSdkUIFacade::ClickDataBtn() {
  _cloudSaveInfoView->HideView();
  _accountInformationView->ShowView();
}

void AccountSdkUIFacade::HideRightBottom() const {
  CloudSaveInfoBtn->Owner().SetActive(false);
  AccountInformationBtn->Owner().SetActive(false);
}

void AccountSdkUIFacade::ShowRightBottom() const {
  CloudSaveInfoBtn->Owner().SetActive(Rules::ShowCloudInfoButton());
  AccountInformationBtn->Owner().SetActive(true);
}

bool AccountSdkUIFacade::GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const {
  if (std::ranges::any_of(views_, [](const auto& view) { return view->IsLive(); })) return true;
  return !isIgnorerightbottombtn && (CloudSaveInfoBtn->Owner().IsActive() || AccountInformationBtn->Owner().IsActive());
}

void AccountSdkUIFacade::OpenLoginView(const std::string& account) {
  GetLoginView()->ShowView();
  if (!account.empty()) GetLoginView()->SetAccount(account);
}

void AccountSdkUIFacade::OpenBindPhoneViewAction(const Action& action) {
  _accountInformationView->ClickBindPhoneBtn();
  _accountInformationView->SetHideBindPhoneCallback(action);
}

void AccountSdkUIFacade::OnFocus(bool hasFocus) {
  if (!hasFocus) return;
  for (const Action& action : std::exchange(FocusActionList, {})) {
    if (action) RunGuarded(action);
  }
}

void AccountSdkUIFacade::LogOut(bool logoutSuccess) {
  if (!logoutSuccess) return;
  _phoneRegisteView->HideView();
  if (Manager().OnlyLoginByOAuth()) HideView();
}

void AccountSdkUIFacade::OnLoginResult(const AccountGenericResult& result) {
  Note(Format("OnLoginResult {0}", result.IsOk()));
}

}  // namespace Tavimor::Services::Accounts::Sdk
