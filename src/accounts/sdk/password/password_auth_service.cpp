#include "accounts/sdk/password/password_auth_service.h"

#include "accounts/clients/error_codes.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/login/user_auth_extensions.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/frequent_check_util.h"
#include "accounts/sdk/utils/validation.h"
#include "base/async/waits.h"
#include "base/format.h"
#include "core/libs/log_helper.h"
#include "core/service/service_core.h"

namespace Tavimor::Services::Accounts::Sdk {
namespace {

using Core::Errors::ApiException;
using UserAuthService::RegisterErrorCode;
using UserAuthService::ResetPasswordErrCode;
using UserAuthService::VerificationKind;
using UpdateError = UserAuthService::UpdatePasswordAuthInfoErrorKind;

AccountStateManager& Manager() { return AccountStateManager::Instance(); }
const UserAuthService::UserAuthClient& Auth() { return *Manager().Client.UserAuth; }
void Note(const std::string& line) { Core::Libs::LogHelper::Instance().Log(line); }

/// How a request failed; it tests false after a success.
struct Fault {
  explicit operator bool() const { return Exception != nullptr; }

  /// Null unless the service refused the request.
  const ApiException* Refusal() const { return ErrorAs<ApiException>(Exception); }
  template <typename Code>
  bool Is(Code code) const {
    return Refusal() && Refusal()->Result().Error == static_cast<int32_t>(code);
  }

  std::exception_ptr Exception;
};

enum class Logging { AllErrors, NoRefusals };

/// Waits for the request, and ends on the main thread. Its reply is not needed.
template <typename Reply>
Task<Fault> Attempt(Task<Reply> request, Logging logging = Logging::AllErrors) {
  co_await WhenDone(request);
  co_await OnMainThread();
  const Fault fault{request.Exception()};
  if (fault && (logging == Logging::AllErrors || !fault.Refusal())) Log::Error(Describe(fault.Exception));
  co_return fault;
}

Outcome Failed(std::string_view key, std::string_view defaultText) { return {false, NetText(key, defaultText)}; }

Outcome FailedUnknown(std::string_view key, std::string_view defaultText) {
  return {false, NetText(key, defaultText) + ":" + ErrorCodeText(LegacyErrCode::Unknow_error)};
}

Outcome WrongCode() { return Failed("cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码"); }
Outcome PhoneTaken() { return Failed("cloudsave/phone_already_in_use", "该手机号被占用，请更换手机号"); }

Outcome Succeeded(const Ref<Node>& parent, const std::string& text, const Action& onConfirm = {}) {
  Notices::Inform(parent, NetText("cloudsave/msg", "通知"), text, onConfirm);
  return {true, text};
}

Action OpenWebmail(const std::string& email) {
  return [email] { CommonUiUtil::OpenUlr(EmailUtil::GetEmailMainUrl(email)); };
}

void AnnounceFailedLogin(UniversalSdkType kind, const std::string& account, LoginFailure& failure) {
  if (!failure.Details) failure.Details.emplace();
  failure.Details->Set("account", account);
  Manager().Events.OnLoginResultAction(AccountGenericResult::Err(
      {{.SdkType = kind, .ErrCode = static_cast<int32_t>(failure.Error), .ErrMsg = failure.Description.value_or("")},
       failure.Description,
       failure.Details,
       failure.Exception}));
}

void ForgetCredentials(const Core::Libs::SdkCache& cache) {
  if (!cache.LastLoginSuccessAccount().empty()) cache.SetLastLoginSuccessAccount("");
  if (!cache.LastLoginSuccessPassword().empty()) cache.SetLastLoginSuccessPassword("");
}

bool LacksRequiredPhone(const SdkState& state) {
  const auto& profiles = Manager().Config->Distro.Profiles;
  const bool required = profiles && profiles->Phone && profiles->Phone->Required;
  return required && state.Session.LoginBy == UniversalSdkType::Email && state.User.Phone.value_or("").empty();
}

Outcome RegistrationFailed(UniversalSdkType kind, const Fault& fault) {
  const auto body = fault.Refusal() ? fault.Refusal()->Result() : Core::Errors::ErrorResponse();
  Manager().Events.OnSignUpResultAction(
      AccountGenericResult::Err({.Error = {.SdkType = kind, .ErrCode = body.Error, .ErrMsg = body.Msg.value_or("")},
                                 .Exception = fault.Exception}));

  if (fault.Is(RegisterErrorCode::UserAlreadyExists)) return Failed("cloudsave/email_registed", "该账号已经被注册了");
  if (fault.Is(RegisterErrorCode::UnExpectError))
    return Failed("cloudsave/server_error", "无法连接到服务器，请稍后重试");
  if (fault.Is(RegisterErrorCode::InvalidArgument) && kind == UniversalSdkType::Phone) return WrongCode();
  return FailedUnknown("cloudsave/reg_fail", "注册失败");
}

Task<Outcome> SendCode(VerificationKind kind, std::string account, std::string successNote) {
  Note("SendSMSCode start");
  if (co_await Attempt(Auth().SendVerificationCodeAsync({kind, account}))) {
    co_return {false, ErrorCodeText(LegacyErrCode::Unknow_error)};
  }
  Note(successNote);
  co_return {true, NetText("cloudsave/send_sms_succes", "验证码已发送")};
}

Task<Fault> UpdateAccount(const UserAuthService::PasswordAuthUpdateInput& update, const std::string& password,
                          const std::string& code) {
  const UserAuthService::DoubleCheckOption proof{.Password = password, .VerificationCode = code};
  return Attempt(Manager().Client.UserProfile->UpdatePasswordAuthInfoAsync({update, proof}), Logging::NoRefusals);
}

/// For the codes that mean the same by e-mail and by phone.
Outcome ResetFailed(const Fault& fault) {
  return fault.Is(ResetPasswordErrCode::UserNotExists)
             ? Failed("cloudsave/account_not_registe_try_after_registe", "该账号未注册，请注册后重试")
             : FailedUnknown("cloudsave/change_password_fail", "重置密码失败");
}

}  // namespace

PasswordAuthService::PasswordAuthService() {
  using namespace AccountSdkController;
  for (const char* tag : {REGISTETAG, LOGINTAG, CLICKFORGETPASSWORDTAG, VERIFYSMSCODETAG}) {
    FrequentCheckUtil::FreshFreezeTime(tag, 5, 0.1f, 5'000, 2, 6);
  }
  FrequentCheckUtil::FreshFreezeTime(SENDSMSCODETAG, 60, 0, 60'000, 1, 6);
}

// Signing in and out

Task<Outcome> PasswordAuthService::BaseLogin(std::string account, std::string password, bool activeCall) {
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  LoginGenericResult result = co_await UserAuthExtensions::LoginByPassword(Auth(), kind, std::string(Trim(account)),
                                                                           std::string(Trim(password)));
  if (result.IsOk()) {
    result.Data->View.LastLoginAccount = account;
    if (activeCall) AnnounceLogin(kind);
  } else {
    if (result.Error.Error == LoginErrorCode::Unauthenticated) ForgetCredentials(*Manager().Core->Cache);
    if (activeCall) AnnounceFailedLogin(kind, account, result.Error);
  }
  co_return GenericLoginResultExtensions::ShowUINotification(result, account);
}

void PasswordAuthService::AnnounceLogin(UniversalSdkType kind) const {
  const Action announce = [kind] { Manager().Events.OnLoginResultAction(AccountGenericResult::Ok({kind})); };
  if (!LacksRequiredPhone(*Manager().State)) return announce();
  const Action bindFirst = [announce] { CloudSaveUiUtil::OnOpenBindPhoneViewAction(announce); };
  CommonUiUtil::ShowDialogWindow(
      ShowLoadingTransformParent, Texts::Warning(),
      NetText("cloudsave/guide_bind", "请在30天内绑定实际使用的手机号，若超期未绑定导致账号无法登录，请玩家自行负责"),
      bindFirst, announce);
}

Outcome PasswordAuthService::Logout() {
  Note("LogOut start");
  Manager().Logout();
  return Notices::LogLogoutEnd();
}

// Registration

Task<Outcome> PasswordAuthService::BaseRegister(std::string account, std::string code, std::string password) {
  Note("Regeiste  " + account);
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  if (!Manager().AcceptLoginType(kind) && !Manager().OnlyLoginByOAuth()) {
    co_return Failed("cloudsave/config_not_support_registeType", "当前配置不支持此账号类型进行注册");
  }
  if (kind == UniversalSdkType::Phone) co_return co_await RegisterByPhone(account, code, password);
  if (kind == UniversalSdkType::Email) co_return co_await RegisterByEmail(account, password);
  co_return {};
}

Task<Outcome> PasswordAuthService::RegisterByEmail(std::string email, std::string password) {
  Manager().State->Status = LoginStatus::Registing;
  if (const Fault fault = co_await Attempt(Auth().RegisterByEmailAsync({email, password}))) {
    co_return RegistrationFailed(UniversalSdkType::Email, fault);
  }
  Manager().Events.OnSignUpResultAction(AccountGenericResult::Ok({UniversalSdkType::Email}));
  Manager().State->Status = LoginStatus::UnLogin;
  const std::string format =
      NetText("cloudsave/confirm_email_registe", "验证邮件已发送到邮箱：{0}，请在1h内点击邮件中的链接完成注册");
  co_return Succeeded(ShowLoadingTransformParent, Format(format, email), OpenWebmail(email));
}

Task<Outcome> PasswordAuthService::RegisterByPhone(std::string phone, std::string code, std::string password) {
  Manager().State->Status = LoginStatus::Registing;
  if (const Fault fault = co_await Attempt(Auth().RegisterByPhoneAsync({phone, password, code}))) {
    co_return RegistrationFailed(UniversalSdkType::Phone, fault);
  }
  Note("Regeiste result true");
  Manager().Events.OnSignUpResultAction(
      AccountGenericResult::Ok({.SdkType = UniversalSdkType::Phone, .IsRenew = true}));
  Manager().State->Status = LoginStatus::RegisteSuccess;
  co_return {true, NetText("cloudsave/reg_success", "注册成功")};
}

// Verification codes

Task<Outcome> PasswordAuthService::SendSmsCode(std::string phoneNumber) {
  return SendCode(VerificationKind::Phone, std::move(phoneNumber), "SendSMSCode end true");
}

Task<Outcome> PasswordAuthService::SendEmailVerificationCode(std::string email) {
  return SendCode(VerificationKind::Email, std::move(email), "SendEmailVerificationCode end true");
}

Task<Outcome> PasswordAuthService::VerifySmsCode(std::string phone, std::string code) {
  Note("VerifySmsCode " + phone);
  if (co_await Attempt(Auth().ValidateVerificationCodeAsync({phone, code}))) co_return WrongCode();
  co_return {true, NetText("cloudsave/verify_sms_success", "验证成功")};
}

// Changes to the account

Task<Outcome> PasswordAuthService::EmailAccountBindPhone(std::string phone, std::string password, std::string code) {
  Note("EmailAccountBindPhone");
  if (!Manager().HasLoggedIn()) co_return {false, Texts::NotLoggedIn()};
  const Fault fault = co_await UpdateAccount({.Phone = phone}, password, code);
  if (!fault) {
    Note("EmailAccountBindPhone result true");
    co_return Succeeded(ShowLoadingCloudSaveParent, NetText("cloudsave/bind_phone_success", "手机号绑定成功"), Logout);
  }
  if (fault.Refusal()) Note("EmailAccountBindPhone result false");
  if (fault.Is(UpdateError::VerificationCodeNotValid)) co_return WrongCode();
  if (fault.Is(UpdateError::ValidateFailedAccountAlreadyTaken)) co_return PhoneTaken();
  co_return FailedUnknown("cloudsave/bind_phone_fail", "绑定手机号失败");
}

Task<Outcome> PasswordAuthService::BaseChangeAccount(std::string newAccount, std::string password, std::string code) {
  Note("BaseChangeAccount");
  if (!Manager().HasLoggedIn()) co_return {false, Texts::NotLoggedIn()};
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(newAccount);
  UserAuthService::PasswordAuthUpdateInput update;
  if (kind == UniversalSdkType::Phone) update.Phone = newAccount;
  if (kind == UniversalSdkType::Email) update.Email = newAccount;

  const Fault fault = co_await UpdateAccount(update, password, code);
  if (!fault) {
    co_return Succeeded(ShowLoadingCloudSaveParent, NetText("cloudsave/change_account_success", "账户修改成功"),
                        Logout);
  }
  if (fault.Is(UpdateError::VerificationCodeNotValid)) co_return WrongCode();
  if (fault.Is(UpdateError::ValidateFailedPasswordNotCorrect)) co_return Failed("Err/Passwd_err", "密码错误");
  if (!fault.Is(UpdateError::ValidateFailedAccountAlreadyTaken)) {
    co_return FailedUnknown("cloudsave/change_account_fail", "修改账户失败");
  }
  if (update.Email) co_return Failed("cloudsave/email_already_in_use", "该邮箱被占用，请更换邮箱");
  co_return update.Phone ? PhoneTaken() : Outcome();
}

// Password reset

Task<Outcome> PasswordAuthService::ResetPasswordByEmail(std::string account, std::string newPassword) {
  const Fault fault = co_await Attempt(Auth().ResetPasswordByEmailAsync({account, newPassword}));
  if (!fault) co_return Succeeded(ShowLoadingCloudSaveParent, Texts::EmailSent(), OpenWebmail(account));
  if (fault.Is(ResetPasswordErrCode::InvalidArgument)) {
    co_return Failed("cloudsave/email_sent_fail_unreachable", "重置密码失败：系统邮件无法送达到该邮箱，请联系客服人员");
  }
  co_return ResetFailed(fault);
}

Task<Outcome> PasswordAuthService::ResetPasswordByPhone(std::string account, std::string newPassword,
                                                        std::string smsCode) {
  Note("BaseChangePassword");
  const Fault fault = co_await Attempt(Auth().ResetPasswordByPhoneAsync({account, newPassword, smsCode}));
  if (!fault) {
    Note("BaseChangePassword result true");
    co_return Succeeded(ShowLoadingCloudSaveParent, NetText("cloudsave/change_password_success", "密码修改成功"));
  }
  if (fault.Refusal()) Note("BaseChangePassword result false");
  if (fault.Is(ResetPasswordErrCode::Unauthenticated)) {
    co_return Failed("cloudsave/change_password_fail_smsCode_invalid", "重置密码失败：验证码错误");
  }
  if (fault.Is(ResetPasswordErrCode::InvalidArgument)) {
    co_return Failed("cloudsave/phone_account_change_password_fail", "手机重置密码失败");
  }
  co_return ResetFailed(fault);
}

}  // namespace Tavimor::Services::Accounts::Sdk
