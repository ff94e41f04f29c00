#include "accounts/sdk/password/account_sdk_controller.h"

#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/frequent_check_util.h"
#include "accounts/sdk/utils/validation.h"
#include "base/format.h"
#include "core/libs/log_helper.h"
#include "core/service/service_core.h"
#include "platform/runtime/random_source.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Sdk::AccountSdkController {
namespace {

using Notices::kRequestSeconds;
using Notices::Toasted;
using RegexUtil::IsEmail;
using RegexUtil::IsPhoneNumber;
using RegexUtil::IsSixNumber;

constexpr size_t kShortestLoginPassword = 6;
constexpr size_t kLongestLoginPassword = 32;
constexpr float kResetSeconds = 10;
constexpr float kLogoutSeconds = 1;

PasswordAuthService& Service() { return Runtime::Current().Get<PasswordAuthService>(); }
AccountStateManager& Manager() { return AccountStateManager::Instance(); }
void Note(const std::string& line) { Core::Libs::LogHelper::Instance().Log(line); }

Outcome Fail(std::string text) { return Toasted({false, std::move(text)}); }

Outcome TooOften() { return {false, NetText("cloudsave/operate_too_ofen", "操作频繁，请稍后重试")}; }
std::string AccountInvalid() { return NetText("cloudsave/account_invalid", "账号格式不正确"); }
std::string EmailInvalid() { return NetText("cloudsave/email_format_invalid", "邮箱格式不正确，请输入正确的邮箱格式"); }
std::string PhoneInvalid() {
  return NetText("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
}
std::string CodeInvalid() { return NetText("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码"); }

/// Has the open view mark the two fields.
Outcome PasswordsDiffer() {
  CloudSaveUiUtil::OnPasswordDiffAction();
  return {false, NetText("cloudsave/different_password", "两次输入密码不一致，请检查密码")};
}

/// The event for input that is refused before any request; `name` says why.
AccountGenericResult Refusal(UniversalSdkType type, std::string name) {
  return AccountGenericResult::Err({{.SdkType = type, .ErrMsg = std::move(name)}});
}

AccountGenericResult Refusal(std::string_view account, std::string name) {
  return Refusal(AccountStateManager::MatchAccountTypeByAccount(account), std::move(name));
}

std::string NameOfBadInput(bool accountOk, bool passwordOk) {
  return accountOk ? "InvalidPassword" : passwordOk ? "InvalidAccount" : "InvalidAccount&Password";
}

/// Records an attempt. One too many covers the view for as long as the freeze lasts.
bool Throttled(const char* tag, const Ref<Node>& parent) {
  const auto [refused, freezeSeconds] = FrequentCheckUtil::CheckFrequent(tag);
  if (refused) CommonUiUtil::ShowLoadingWindow(parent, freezeSeconds);
  return refused;
}

/// The freeze of a code lasts a minute, so the view is covered only for a moment.
bool CodeThrottled(const Ref<Node>& parent) {
  if (!FrequentCheckUtil::CheckFrequent(SENDSMSCODETAG).Refused) return false;
  CommonUiUtil::ShowLoadingWindow(parent, 1 + static_cast<float>(RandomSource::Instance().Int(0, 1000)) / 1000);
  return true;
}

void StartResendCountdown() { CommonUiUtil::SetWaitSmsText(FrequentCheckUtil::GetFreezeTime(SENDSMSCODETAG, false)); }

Task<Outcome> BaseLogin(std::string account, std::string password) {
  if (Throttled(LOGINTAG, ShowLoadingTransformParent())) {
    Manager().Events.OnLoginResultAction(Refusal(account, "FrequentClick"));
    co_return TooOften();
  }
  Notices::ShowLoading(kRequestSeconds);
  const Outcome outcome = co_await Service().BaseLogin(account, password, true);
  Notices::HideLoading();
  co_return outcome;
}

Task<Outcome> BaseRegeiste(std::string account, std::string code, std::string password, std::string confirmPassword) {
  if (password != confirmPassword) {
    const Outcome outcome = PasswordsDiffer();
    Manager().Events.OnSignUpResultAction(Refusal(account, "PasswordDifferent"));
    co_return outcome;
  }
  if (Throttled(REGISTETAG, ShowLoadingTransformParent())) {
    Manager().Events.OnSignUpResultAction(Refusal(account, "FrequentClick"));
    co_return TooOften();
  }
  Notices::ShowLoading(kRequestSeconds);
  const Outcome outcome = co_await Service().BaseRegister(account, code, password);
  Notices::HideLoading();
  co_return outcome;
}

/// For an account that is known to be a phone number or an e-mail address.
Task<Outcome> BaseChangePassword(std::string account, std::string password, std::string confirmPassword,
                                 std::string smsCode) {
  if (password != confirmPassword) co_return PasswordsDiffer();
  if (std::string weakness; !RegexUtil::ValidatePassword(password, weakness)) co_return {false, weakness};
  if (Throttled(CLICKFORGETPASSWORDTAG, ShowLoadingCloudSaveParent())) co_return TooOften();

  Notices::ShowLoading(kResetSeconds);
  const Outcome outcome = co_await (IsEmail(account) ? Service().ResetPasswordByEmail(account, password)
                                                     : Service().ResetPasswordByPhone(account, password, smsCode));
  Notices::HideLoading();
  co_return outcome;
}

Task<Outcome> BaseChangeAccount(std::string newAccount, std::string password, std::string code) {
  if (!IsSixNumber(code)) co_return Fail(CodeInvalid());
  if (password.empty()) co_return Fail(NetText("Err/Passwd_format_err", "密码不能为空"));
  co_return Toasted(co_await Service().BaseChangeAccount(newAccount, password, code));
}

Task<bool> ConfirmNumber(const std::string& phoneNumber) {
  const CompletionSource<bool> answer;
  Notices::Ask(
      ShowLoadingCloudSaveParent(), NetText("cloudsave/confirm_phone_number", "确认手机号码"),
      Format(NetText("cloudsave/goto_send_smdcode", "我们将发送验证码短信到这个号码 +86 {0}"), phoneNumber),
      [answer] { answer.TrySetResult(true); }, [answer] { answer.TrySetResult(false); });
  return answer.GetTask();
}

}  // namespace

Ref<Node> ShowLoadingTransformParent() { return Service().ShowLoadingTransformParent; }

void SetShowLoadingTransformParent(Ref<Node> parent) { Service().ShowLoadingTransformParent = std::move(parent); }

Ref<Node> ShowLoadingCloudSaveParent() { return Service().ShowLoadingCloudSaveParent; }

void SetShowLoadingCloudSaveParent(Ref<Node> parent) { Service().ShowLoadingCloudSaveParent = std::move(parent); }

// Signing in

std::pair<bool, ViviRor::Config::LoginType> CheckAccountValid(std::string_view str, std::string& checkResult) {
  using ViviRor::Config::LoginType;
  if (IsPhoneNumber(str)) return {true, LoginType::Phone};
  if (IsEmail(str)) return {true, LoginType::Email};
  checkResult = AccountInvalid();
  return {false, LoginType::Unknown};
}

bool CheckLoginPasswordValid(std::string_view str, std::string& checkResult) {
  if (IsBlank(str)) {
    checkResult = Texts::PasswordHasBlank();
  } else if (Utf16Length(str) < kShortestLoginPassword) {
    checkResult = NetText("cloudsave/pass_short", "密码长度过短，至少需要6位");
  } else if (Utf16Length(str) > kLongestLoginPassword) {
    checkResult = Texts::PasswordTooLong();
  } else {
    return true;
  }
  return false;
}

Task<Outcome> EmailOrPhoneLogin(std::string account, std::string password) {
  std::string message;
  const bool accountOk = CheckAccountValid(account, message).first;
  const bool passwordOk = CheckLoginPasswordValid(password, message);
  if (accountOk && passwordOk) co_return co_await BaseLogin(account, password);
  Manager().Events.OnLoginResultAction(Refusal(account, NameOfBadInput(accountOk, passwordOk)));
  co_return Fail(message);
}

Task<Outcome> DefaultLogin() {
  const std::string account = Manager().Core->Cache->LastLoginSuccessAccount();
  const std::string password = Manager().Core->Cache->LastLoginSuccessPassword();
  Note("LastLoginSuccessAccount: " + account);
  if (account.empty() || password.empty())
    co_return Fail(NetText("cloudsave/no_cache_data", "默认登录失败：没有缓存数据"));
  co_return Toasted(co_await BaseLogin(account, password));
}

// Registration

Task<Outcome> CommonRegiste(std::string registeAccount, std::string verificationCode, std::string password,
                            std::string confirmPassword) {
  if (IsEmail(registeAccount)) return EmailRegiste(registeAccount, verificationCode, password, confirmPassword);
  if (IsPhoneNumber(registeAccount)) return PhoneRegiste(registeAccount, verificationCode, password, confirmPassword);
  return ChannelUidRegiste();
}

Task<Outcome> EmailRegiste(std::string email, std::string verificationCode, std::string password,
                           std::string confirmPassword) {
  const bool emailOk = IsEmail(email);
  std::string message = EmailInvalid();
  if (emailOk && RegexUtil::ValidatePassword(password, message)) {
    co_return Toasted(co_await BaseRegeiste(email, verificationCode, password, confirmPassword));
  }
  AccountGenericResult refusal = Refusal(UniversalSdkType::Email, emailOk ? "InvalidPassword" : "InvalidEmail");
  refusal.Error.Details.emplace().Set("account", email);
  Manager().Events.OnSignUpResultAction(refusal);
  co_return Fail(message);
}

Task<Outcome> PhoneRegiste(std::string phoneNumber, std::string verificationCode, std::string password,
                           std::string confirmPassword) {
  std::string accountText, passwordText;
  const bool accountOk = CheckAccountValid(phoneNumber, accountText).first;
  const bool passwordOk = RegexUtil::ValidatePassword(password, passwordText);
  if (!accountOk || !passwordOk) {
    Manager().Events.OnSignUpResultAction(Refusal(UniversalSdkType::Phone, NameOfBadInput(accountOk, passwordOk)));
    co_return Fail(passwordOk ? accountText : passwordText);
  }
  if (!IsPhoneNumber(phoneNumber)) co_return Fail(PhoneInvalid());
  co_return Toasted(co_await BaseRegeiste(phoneNumber, verificationCode, password, confirmPassword));
}

Task<Outcome> ChannelUidRegiste() {
  return FailedTask<Outcome>(
      std::make_exception_ptr(NotSupportedError("Registration by a channel's id is not implemented.")));
}

// Password reset

Task<Outcome> CommonChangePassword(std::string account, std::string newpassword, std::string confirmPassword,
                                   std::string smdCode) {
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  if (kind == UniversalSdkType::Unknown || !Manager().AcceptLoginType(kind))
    return CompletedTask(Fail(AccountInvalid()));
  return kind == UniversalSdkType::Email ? EmailChangePassword(account, newpassword, confirmPassword)
                                         : PhoneChangePassword(account, newpassword, confirmPassword, smdCode);
}

Task<Outcome> EmailChangePassword(std::string account, std::string newpassword, std::string confirmPassword) {
  if (!IsEmail(account)) co_return Fail(EmailInvalid());
  co_return Toasted(co_await BaseChangePassword(account, newpassword, confirmPassword, ""));
}

Task<Outcome> PhoneChangePassword(std::string account, std::string newpassword, std::string confirmPassword,
                                  std::string smsCode) {
  if (!IsPhoneNumber(account)) co_return Fail(PhoneInvalid());
  if (!IsSixNumber(smsCode)) co_return Fail(CodeInvalid());
  co_return Toasted(co_await BaseChangePassword(account, newpassword, confirmPassword, smsCode));
}

// Changes to the account

Task<Outcome> CommonChangeAccount(std::string newAccount, std::string password, std::string code, std::string) {
  if (!Manager().HasLoggedIn()) return CompletedTask(Fail(Texts::NotLoggedIn()));
  const LoginPlaneType plane = Manager().State->View.LoginPlaneType;
  if (plane == LoginPlaneType::PhoneOrEmail) return PhoneChangeAccount(newAccount, password, code);
  if (plane == LoginPlaneType::EmailOnly) return EmailChangeAccount(newAccount, password, code);
  return CompletedTask(Fail(NetText("cloudsave/uid_account_cannot_change_account", "渠道账号不允许修改账户")));
}

Task<Outcome> EmailChangeAccount(std::string newAccount, std::string password, std::string code) {
  if (!IsEmail(newAccount) || newAccount == Manager().State->User.Email) {
    co_return Fail(NetText("cloudsave/email_already_in_use", "邮箱已被使用"));
  }
  co_return co_await BaseChangeAccount(newAccount, password, code);
}

Task<Outcome> PhoneChangeAccount(std::string newAccount, std::string password, std::string code) {
  if (!IsPhoneNumber(newAccount)) co_return Fail(PhoneInvalid());
  if (newAccount == Manager().State->User.Phone) {
    co_return Fail(NetText("cloudsave/change_phonenumber_different", "请修改不同的手机号"));
  }
  co_return co_await BaseChangeAccount(newAccount, password, code);
}

Task<Outcome> EmailAccountBindPhone(std::string phone, std::string password, std::string code) {
  if (!IsPhoneNumber(phone)) co_return Fail(PhoneInvalid());
  co_return Toasted(co_await Service().EmailAccountBindPhone(phone, password, code));
}

// Verification codes

Task<Outcome> SendSmsCode(std::string phoneNumber) {
  if (!IsPhoneNumber(phoneNumber)) co_return Fail(PhoneInvalid());
  if (!co_await ConfirmNumber(phoneNumber)) co_return Fail(NetText("cloudsave/user_cancel", "取消发送"));
  const Ref<Node> parent = ShowLoadingCloudSaveParent();
  if (CodeThrottled(parent)) co_return Toasted(TooOften());

  CommonUiUtil::ShowLoadingWindow(parent, kRequestSeconds);
  const Outcome outcome = co_await Service().SendSmsCode(phoneNumber);
  if (outcome.Ok) StartResendCountdown();
  CommonUiUtil::HideLoadingWindow(parent);
  co_return Toasted(outcome);
}

Task<Outcome> SendEmailCode(std::string email) {
  if (!IsEmail(email)) co_return Fail(NetText("Err/Email_format_err", "邮箱格式错误，请输入正确的邮箱格式"));
  const Ref<Node> parent = ShowLoadingCloudSaveParent();
  if (CodeThrottled(parent)) co_return Toasted(TooOften());

  CommonUiUtil::ShowLoadingWindow(parent, kRequestSeconds);
  const Outcome outcome = co_await Service().SendEmailVerificationCode(email);
  if (outcome.Ok) {
    StartResendCountdown();
    Notices::Toast(Texts::EmailSent());
  }
  CommonUiUtil::HideLoadingWindow(parent);
  co_return Toasted(outcome);
}

Task<Outcome> VerifySmsCode(std::string phoneNumber, std::string smsCode) {
  if (!IsPhoneNumber(phoneNumber)) co_return Fail(PhoneInvalid());
  if (!IsSixNumber(smsCode)) co_return Fail(CodeInvalid());
  if (Throttled(VERIFYSMSCODETAG, ShowLoadingCloudSaveParent())) co_return Toasted(TooOften());
  co_return Toasted(co_await Service().VerifySmsCode(phoneNumber, smsCode));
}

// Leaving

Task<Outcome> UnbindMac() {
  CommonUiUtil::ShowLoadingWindow(ShowLoadingCloudSaveParent(), kRequestSeconds);
  CommonUiUtil::HideLoadingWindow(ShowLoadingCloudSaveParent());
  co_return Fail("");
}

Outcome LogoutAll() {
  AccountStateManager& manager = Manager();
  if (!manager.HasLoggedIn()) {
    if (!manager.State->Session.Token.empty()) manager.ExternalLogout();
    return {true, Texts::LogoutSuccess()};
  }
  Notices::ShowLoading(kLogoutSeconds);
  if (const auto agent = manager.Hub().GetAccountAgent(manager.State->CurrentLoginType)) {
    Note("LogOut start");
    manager.AskChannelLogout(agent, AccountStateManager::ChannelLogout::AsItsOwn);
    return {true, Texts::LogoutSuccess()};
  }
  const Outcome outcome = PasswordAuthService::Logout();
  Notices::HideLoading();
  return Toasted(outcome);
}

void ExternalLogout() {
  Note("LogOut start");
  if (const auto agent = Manager().Hub().GetAccountAgent(Manager().State->Session.LoginBy)) {
    Notices::ShowLoading(kLogoutSeconds);  // first, for the agent may answer inside the call
    Manager().AskChannelLogout(agent, AccountStateManager::ChannelLogout::EndsAndAnnounces);
  } else {
    Manager().ExternalLogout();
    Toasted(Notices::LogLogoutEnd());
  }
}

}  // namespace Tavimor::Services::Accounts::Sdk::AccountSdkController
