/*
 * Forwards the real-name code's questions and windows to the account SDK. The user's id, e-mail
 * address and login type are read from the shared account state at each call and nothing is kept
 * here, so after a sign-out or a change of account the next call sees the new state. Toasts and
 * the loading window are all drawn on the one SDK canvas.
 */
#include "realname/account_link.h"

#include "accounts/sdk/hooks/common_ui_util.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/localization.h"
#include "sdkkit/ui/common_ui.h"

namespace Tavimor::RealName {
namespace {

using namespace Services::Accounts;

constexpr float kToastSeconds = 4;
constexpr float kLoadingSeconds = 30;

const SdkState& AccountState() { return *AccountStateManager::Instance().State; }

// The canvas has to exist before the first toast or loading window, since its owner is read
// straight from it.
Ref<Node> SdkCanvas() { return ViviRor::CommonUIUtils::GetSDKCanvas()->Owner(); }

}  // namespace

std::string SignedInUid() { return std::to_string(AccountState().User.Id); }
std::string SignedInEmail() { return AccountState().User.Email.value_or(""); }
UniversalSdkType SessionLoginType() { return AccountState().Session.LoginBy; }
void SignOut() { AccountSdkController::LogoutAll(); }

std::string Term::Localized() const { return NetText(Key, Default); }

std::string Term::InVietnamese() const {
  return Localization::Instance().GetNetLocalization(Key, "Vietnamese", Default);
}

void ShowToast(const std::string& text) { CommonUiUtil::ShowMsg(SdkCanvas(), text, kToastSeconds); }
void ShowLoading() { CommonUiUtil::ShowLoadingWindow(SdkCanvas(), kLoadingSeconds); }
void HideLoading() { CommonUiUtil::HideLoadingWindow(SdkCanvas()); }

}  // namespace Tavimor::RealName
