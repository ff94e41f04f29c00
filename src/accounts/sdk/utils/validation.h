#pragma once

#include <string>
#include <string_view>

#include "accounts/sdk/common.h"

// Checks of what players type into the account forms. Usable from any thread.
namespace Tavimor::Services::Accounts::Utils {
namespace RegexUtil {

/// A mainland mobile number.
inline constexpr std::string_view PhoneNumberRegex = "^1[0-9]{10}$";
inline constexpr std::string_view EmailRegex =
    R"(^([\w\-.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([\w\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)";
inline constexpr std::string_view SixNumberRegex = "^[0-9]{6}$";

bool IsPhoneNumber(std::string_view text);
bool IsEmail(std::string_view text);
bool IsSixNumber(std::string_view text);

/// Lower-cases the domain alone.
std::string EmailToLowerCase(std::string_view address);

/// The rule for a new password. `ErrorMessage` becomes empty, or the text of the last check that failed.
bool ValidatePassword(std::string_view password, std::string& ErrorMessage);

}  // namespace RegexUtil

namespace EmailUtil {

/// The start page of the address's webmail, or else a web search for its domain.
std::string GetEmailMainUrl(std::string_view confirmEmail);

}  // namespace EmailUtil
}  // namespace Tavimor::Services::Accounts::Utils
