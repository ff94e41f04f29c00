#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "accounts/sdk/state/results.h"
#include "platform/scene/node.h"
#include "sdkkit/config/provider_types.h"

/// What the views and the game do with accounts that have a password and a phone number or an e-mail address. Each flow
/// checks its input, consults the limiter, covers the view while its request runs, and toasts its outcome. Main thread
/// only; tasks end there.
namespace Tavimor::Services::Accounts::Sdk::AccountSdkController {

// The limiter's tags.
inline constexpr const char* REGISTETAG = "RegisteTag";
inline constexpr const char* LOGINTAG = "LoginTag";
inline constexpr const char* CLICKFORGETPASSWORDTAG = "ClickForgetPasswordTag";
inline constexpr const char* SENDSMSCODETAG = "SendSmsCodeTag";
/// Not registered: e-mail codes count under `SENDSMSCODETAG`.
inline constexpr const char* SENDEMAILCODETAG = "SendEmailCodeTag";
inline constexpr const char* VERIFYSMSCODETAG = "VerifySMSCodeTag";

/// What a line of the account information view shows.
BOOST_DEFINE_ENUM_CLASS(DataType, Email, Phone, DeviceId, UUID, CloudSaveIdentify)

/// The parents of loading windows, dialogs and toasts. The SDK's bootstrap sets both to the account canvas.
Ref<Node> ShowLoadingTransformParent();
void SetShowLoadingTransformParent(Ref<Node> parent);
Ref<Node> ShowLoadingCloudSaveParent();
void SetShowLoadingCloudSaveParent(Ref<Node> parent);

/// Only a check that fails writes `checkResult`.
std::pair<bool, ViviRor::Config::LoginType> CheckAccountValid(std::string_view str, std::string& checkResult);
bool CheckLoginPasswordValid(std::string_view str, std::string& checkResult);

/// Raises `LoginResultAction`, also for input that it refuses.
Task<Outcome> EmailOrPhoneLogin(std::string account, std::string password);
/// With the account and the password that the game has put into the cache.
Task<Outcome> DefaultLogin();

/// These raise `SignUpResultAction`. An account of neither form goes to `ChannelUidRegiste`, whose task always fails
/// with `NotSupportedError`.
Task<Outcome> CommonRegiste(std::string registeAccount, std::string verificationCode, std::string password,
                            std::string confirmPassword);
Task<Outcome> EmailRegiste(std::string email, std::string verificationCode, std::string password,
                           std::string confirmPassword);
Task<Outcome> PhoneRegiste(std::string phoneNumber, std::string verificationCode, std::string password,
                           std::string confirmPassword);
Task<Outcome> ChannelUidRegiste();

Task<Outcome> CommonChangePassword(std::string account, std::string newpassword, std::string confirmPassword,
                                   std::string smdCode);
Task<Outcome> EmailChangePassword(std::string account, std::string newpassword, std::string confirmPassword);
Task<Outcome> PhoneChangePassword(std::string account, std::string newpassword, std::string confirmPassword,
                                  std::string smsCode);

/// Changes the phone number or the e-mail address, whichever the distro's login view asks for.
Task<Outcome> CommonChangeAccount(std::string newAccount, std::string password, std::string code,
                                  std::string confirmNewAccount = {});
Task<Outcome> EmailChangeAccount(std::string newAccount, std::string password, std::string code);
Task<Outcome> PhoneChangeAccount(std::string newAccount, std::string password, std::string code);
Task<Outcome> EmailAccountBindPhone(std::string phone, std::string password, std::string code);

/// First asks the player to confirm the number, and waits for that without a limit.
Task<Outcome> SendSmsCode(std::string phoneNumber);
Task<Outcome> SendEmailCode(std::string email);
Task<Outcome> VerifySmsCode(std::string phoneNumber, std::string smsCode);

/// The service has no such operation: this sends nothing, and fails without a text.
Task<Outcome> UnbindMac();

/// Where the login type has an agent, the account is cleared only when that reports the logout. A stored session that
/// was never renewed is dropped silently.
Outcome LogoutAll();
/// Logs out in the way of the session's login type, and raises no `LogoutAction` itself. Where that type has an agent,
/// the session held now ends when the agent answers; asked again before that, it waits for the same answer.
void ExternalLogout();

}  // namespace Tavimor::Services::Accounts::Sdk::AccountSdkController
