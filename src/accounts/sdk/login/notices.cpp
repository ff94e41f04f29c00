#include "accounts/sdk/login/notices.h"

#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/login_errors.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/texts.h"
#include "base/async/waits.h"
#include "core/libs/log_helper.h"

namespace Tavimor::Services::Accounts {

using AccountSdkController::ShowLoadingTransformParent;
using CommonUiUtil::DialogButton;

void Notices::Toast(const std::string& message) { CommonUiUtil::ShowMsg(ShowLoadingTransformParent(), message); }

Outcome Notices::Toasted(Outcome outcome) {
  Toast(outcome.Message);
  return outcome;
}

void Notices::ShowLoading(float seconds) { CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), seconds); }

void Notices::HideLoading() { CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent()); }

void Notices::Inform(const Ref<Node>& parent, const std::string& title, const std::string& content,
                     const Action& onConfirm) {
  CommonUiUtil::ShowDialogWindow(parent, title, content, onConfirm, Action(), CommonUiUtil::DialogOption::OnlyAgreeBtn);
}

void Notices::Ask(const Ref<Node>& parent, const std::string& title, const std::string& content,
                  const Action& onConfirm, const Action& onCancel) {
  CommonUiUtil::ShowDialogWindow(parent, title, content, DialogButton{Texts::Confirm(), onConfirm},
                                 DialogButton{Texts::Cancel(), onCancel});
}

Outcome Notices::LogLogoutEnd() {
  const std::string text = Texts::LogoutSuccess();
  Core::Libs::LogHelper::Instance().Log("Logout end (True, " + text + ")");
  return {true, text};
}

namespace {

using Notices::Toasted;
using UserAuthExtensions::DetailOf;

std::string parsePlayerBannedReason(const LoginFailure& failure) {
  const std::string reason = DetailOf(failure.Details, "localizedDetail").value_or("");
  return reason.empty() ? NetText("player_banned/account_desc_0", "检测到该账号有异常行为") : reason;
}

/// Nobody awaits this, so a failure is logged.
Task<> RevokeDeactivatingAccount(std::optional<std::string> token) {
  Notices::ShowLoading(3);
  co_await ObserveOnMainThread(
      AccountStateManager::Instance().Client.UserAuth->CancelDeactivationRequestAsync({token}));
  Notices::HideLoading();
  Notices::Toast(NetText("account/account_deactivating_reactivated_success", "您的账号已激活成功"));
}

void OfferReactivation(const std::optional<std::string>& token) {
  CommonUiUtil::ShowDialogWindow(ShowLoadingTransformParent(), NetText("account/account_deactivating_title", "警告"),
                                 NetText("account/account_deactivating_content",
                                         // clang-format off
              "该账号处于注销确认期，账号数据将在一段时间后被删除，您是否想要撤销注销申请并重新激活您的账户进行登录？\n\n注：自您提交注销申请之日起15天为注销确认期"),
                                 // clang-format on
                                 DialogButton{NetText("account/account_deactivating_reactivate", "重新激活账号"),
                                              [token] { RevokeDeactivatingAccount(token); }},
                                 DialogButton{Texts::Cancel()});
}

}  // namespace

Outcome GenericLoginResultExtensions::ShowUINotification(const LoginGenericResult& result,
                                                         const std::optional<std::string>& account) {
  if (result.IsOk()) return Toasted({true, NetText("cloudsave/login_success", "登录成功")});

  const LoginFailure& failure = result.Error;
  const std::string description = failure.Description.value_or("");
  if (failure.Error == LoginErrorCode::PlayerHasBeenBanned) {
    Notices::Inform(ShowLoadingTransformParent(), Texts::LoginError(),
                    DetailOf(failure.Details, "reason") ? parsePlayerBannedReason(failure) : description);
    return {false, description};
  }
  if (failure.Error == LoginErrorCode::AccountDeactivating) {
    OfferReactivation(DetailOf(failure.Details, "cancelDeactivationToken"));
    return {false, Texts::LoginError()};
  }
  if (failure.Error == LoginErrorCode::UserNotExists && account) {
    Notices::Inform(AccountSdkController::ShowLoadingCloudSaveParent(), Texts::Warning(), Texts::NotRegistered());
    CloudSaveUiUtil::OnSetRegisteViewAccountAction(*account);
    return {false, description};
  }
  return Toasted({false, Texts::LoginError() + (description.empty() ? "" : ": " + description)});
}

}  // namespace Tavimor::Services::Accounts
