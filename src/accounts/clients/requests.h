#pragma once

#include <vector>

#include "accounts/clients/common.h"
#include "base/json/fields.h"

// The request bodies of the account service. Plain values; what is absent is left out of the JSON.
namespace Tavimor::Services::UserAuthService {

/// A sign-in with an account and a password, or with the credential of a channel or a guest.
struct LoginArgs {
  UniversalSdkType LoginType{};
  Text Account;
  Text Password;
  Text Credential;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("loginType", &LoginArgs::LoginType),
                        Json::Field("account", &LoginArgs::Account).OmitAbsent(),
                        Json::Field("password", &LoginArgs::Password).OmitAbsent(),
                        Json::Field("credential", &LoginArgs::Credential).OmitAbsent());
  }
};

struct PasswordLogin {
  UserAuthService::LoginType LoginType{};
  Text Account;
  Text Password;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("loginType", &PasswordLogin::LoginType),
                        Json::Field("account", &PasswordLogin::Account).OmitAbsent(),
                        Json::Field("password", &PasswordLogin::Password).OmitAbsent());
  }
};

/// The proof of a Google sign-in, as its agent reports it.
struct GooglePlayLoginArgs {
  Text Token;
  Text Uid;
  Text Email;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("token", &GooglePlayLoginArgs::Token).OmitAbsent(),
                        Json::Field("uid", &GooglePlayLoginArgs::Uid).OmitAbsent(),
                        Json::Field("email", &GooglePlayLoginArgs::Email).OmitAbsent());
  }
};

/// The proof of an Apple sign-in, as its agent reports it.
struct AppleLogin {
  Text IdentityToken;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("identityToken", &AppleLogin::IdentityToken).OmitAbsent());
  }
};

struct RegisterByPhoneArgs {
  Text Phone;
  Text Password;
  Text Verification_code;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("phone", &RegisterByPhoneArgs::Phone).OmitAbsent(),
                        Json::Field("password", &RegisterByPhoneArgs::Password).OmitAbsent(),
                        Json::Field("verification_code", &RegisterByPhoneArgs::Verification_code).OmitAbsent());
  }
};

struct RegisterByEmailArgs {
  Text Email;
  Text Password;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("email", &RegisterByEmailArgs::Email).OmitAbsent(),
                        Json::Field("password", &RegisterByEmailArgs::Password).OmitAbsent());
  }
};

struct SendVerificationCodeArgs {
  VerificationKind Type{};
  Text Account;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("type", &SendVerificationCodeArgs::Type),
                        Json::Field("account", &SendVerificationCodeArgs::Account).OmitAbsent());
  }
};

struct VerifyCodeArgs {
  Text Account;
  Text Code;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("account", &VerifyCodeArgs::Account).OmitAbsent(),
                        Json::Field("code", &VerifyCodeArgs::Code).OmitAbsent());
  }
};

/// The new password takes effect when the user confirms the mail.
struct ResetPasswordByEmailArgs {
  Text Email;
  Text Password;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("email", &ResetPasswordByEmailArgs::Email).OmitAbsent(),
                        Json::Field("password", &ResetPasswordByEmailArgs::Password).OmitAbsent());
  }
};

struct ResetPasswordByPhoneArgs {
  Text Phone;
  Text Password;
  Text Code;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("phone", &ResetPasswordByPhoneArgs::Phone).OmitAbsent(),
                        Json::Field("password", &ResetPasswordByPhoneArgs::Password).OmitAbsent(),
                        Json::Field("code", &ResetPasswordByPhoneArgs::Code).OmitAbsent());
  }
};

/// Withdraws a pending deletion, with the token that the refused sign-in gave.
struct CancelDeactivationRequestArgs {
  Text DeactivationToken;

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("deactivationToken", &CancelDeactivationRequestArgs::DeactivationToken).OmitAbsent());
  }
};

struct GetUserProfileWhereInput {
  std::optional<std::vector<UniversalSdkType>> GrantTypes;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("grantTypes", &GetUserProfileWhereInput::GrantTypes).OmitAbsent());
  }
};

/// The new values of a password account.
struct PasswordAuthUpdateInput {
  Text Phone;
  Text Email;
  Text Password;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("phone", &PasswordAuthUpdateInput::Phone).OmitAbsent(),
                        Json::Field("email", &PasswordAuthUpdateInput::Email).OmitAbsent(),
                        Json::Field("password", &PasswordAuthUpdateInput::Password).OmitAbsent());
  }
};

/// The proof that a change is the owner's.
struct DoubleCheckOption {
  Text Password;
  LoginType VerificationBy{};
  Text VerificationCode;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("password", &DoubleCheckOption::Password).OmitAbsent(),
                        Json::Field("verificationBy", &DoubleCheckOption::VerificationBy),
                        Json::Field("verificationCode", &DoubleCheckOption::VerificationCode).OmitAbsent());
  }
};

struct EditUserProfileArgs {
  std::optional<PasswordAuthUpdateInput> UpdateInput;
  std::optional<DoubleCheckOption> DoubleCheck;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("updateInput", &EditUserProfileArgs::UpdateInput).OmitAbsent(),
                        Json::Field("doubleCheck", &EditUserProfileArgs::DoubleCheck).OmitAbsent());
  }
};

struct InspectArgs {
  UniversalSdkType InspectType{};
  Text Credential;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("inspectType", &InspectArgs::InspectType),
                        Json::Field("credential", &InspectArgs::Credential).OmitAbsent());
  }
};

struct BindArgs {
  UniversalSdkType BindType{};
  Text Credential;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("bindType", &BindArgs::BindType),
                        Json::Field("credential", &BindArgs::Credential).OmitAbsent());
  }
};

}  // namespace Tavimor::Services::UserAuthService
