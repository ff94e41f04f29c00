#pragma once

#include "accounts/sdk/text/localization.h"

/// The texts that several flows show alike. Any other has its default at its call, for one key may have two.
namespace Tavimor::Services::Accounts::Texts {

inline std::string Confirm() { return NetText("cloudsave/confirm", "确定"); }
inline std::string Cancel() { return NetText("cloudsave/cancel", "取消"); }
inline std::string Warning() { return NetText("cloudsave/I_mul_tip6", "警告"); }
inline std::string LoginError() { return NetText("cloudsave/login_error", "登录失败"); }
inline std::string LogoutSuccess() { return NetText("cloudsave/logout_success", "退出登录成功"); }
inline std::string NotLoggedIn() { return NetText("cloudsave/not_login", "您尚未登录，请先登录"); }
inline std::string NotRegistered() { return NetText("cloudsave/not_fount_account", "该账号未注册，请注册后重新登录"); }
inline std::string EmailSent() {
  return NetText("cloudsave/email_sent", "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作");
}
inline std::string PasswordTooLong() { return NetText("cloudsave/pass_long", "密码长度过长，不能超过32位"); }
inline std::string PasswordHasBlank() {
  return NetText("cloudsave/password_cannot_contain_blank", "密码格式错误，请确保密码中不含空格");
}

}  // namespace Tavimor::Services::Accounts::Texts
