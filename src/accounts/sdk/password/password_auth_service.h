#pragma once

#include <string>

#include "accounts/sdk/state/results.h"
#include "platform/scene/node.h"

namespace Tavimor::Services::Accounts::Sdk {

/// The requests of password accounts, with their events and the dialogs that belong to a success. Input checks,
/// throttling, loading windows and toasts are the controller's. Main thread only; tasks end there, and a refusal or a
/// broken request is an outcome and not an exception.
class PasswordAuthService : public std::enable_shared_from_this<PasswordAuthService> {
 public:
  static constexpr bool CheckSaveMacAfterPureLogin = true;
  static constexpr bool FetchNetGameDataAfterCheckSaveMac = true;
  static constexpr bool EmailPhoneAccount_AutoUnbindMacAfterCheckSaveMac = true;

  /// Registers the controller's tags with the limiter.
  PasswordAuthService();

  /// Shows the result's notice. Only with `activeCall` does it raise `LoginResultAction`.
  Task<Outcome> BaseLogin(std::string account, std::string password, bool activeCall);
  /// Local only: the service is not told.
  static Outcome Logout();

  /// None of these signs the new account in. One by e-mail is complete when the link in the mail is followed.
  Task<Outcome> BaseRegister(std::string account, std::string code, std::string password);
  Task<Outcome> RegisterByEmail(std::string email, std::string password);
  Task<Outcome> RegisterByPhone(std::string phone, std::string code, std::string password);

  Task<Outcome> SendSmsCode(std::string phoneNumber);
  Task<Outcome> SendEmailVerificationCode(std::string email);
  Task<Outcome> VerifySmsCode(std::string phone, std::string code);

  /// Both need a signed-in user, who is signed out on confirming the dialog of the success.
  Task<Outcome> EmailAccountBindPhone(std::string phone, std::string password, std::string code);
  Task<Outcome> BaseChangeAccount(std::string newAccount, std::string password, std::string code);

  Task<Outcome> ResetPasswordByEmail(std::string account, std::string newPassword);
  Task<Outcome> ResetPasswordByPhone(std::string account, std::string newPassword, std::string smsCode);

  /// Of the dialogs of sign-in and registration, and of the others.
  Ref<Node> ShowLoadingTransformParent;
  Ref<Node> ShowLoadingCloudSaveParent;

 private:
  void AnnounceLogin(UniversalSdkType kind) const;
};

}  // namespace Tavimor::Services::Accounts::Sdk
