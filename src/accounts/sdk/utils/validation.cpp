#include "accounts/sdk/utils/validation.h"

#include <algorithm>

#include <fmt/core.h>

#include "accounts/sdk/text/texts.h"
#include "base/pattern.h"
#include "base/text.h"
#include "base/url.h"
#include "platform/runtime/build_settings.h"
#include "sdkkit/config/sdk_config_manager.h"

namespace Tavimor::Services::Accounts::Utils {
namespace {

constexpr size_t kShortestPassword = 8;
constexpr size_t kLongestPassword = 32;
constexpr std::string_view kLowerCase = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpperCase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
/// All of ASCII's but the backslash.
constexpr std::string_view kPunctuation = R"(!"#$%&'()*+,-./:;<=>?@[]^_`{|}~)";

/// Keywords of a domain, in the order in which they are tried.
constexpr std::string_view kWebmailKeywords[] = {"qq", "163", "gmail", "126", "sina", "sohu", "hotmail", "Outlook"};

bool UsesComplexRule() {
  const auto config = ViviRor::Config::SdkConfigManager::gameConfig();
  return config && config->Distro.AdditionalRules && config->Distro.AdditionalRules->UseComplexPasswordCheck;
}

bool MixesEnough(std::string_view password, bool complex) {
  const auto has = [&](std::string_view characters) { return password.find_first_of(characters) != password.npos; };
  return complex ? has(kLowerCase) && has(kUpperCase) && (has(kDigits) || has(kPunctuation))
                 : (has(kLowerCase) || has(kUpperCase)) && has(kDigits);
}

/// Of the checks for blanks, length and format, the last that fails has the word.
std::string PasswordFault(std::string_view password) {
  const bool complex = UsesComplexRule();
  const size_t length = Utf16Length(password);
  if (length < kShortestPassword || !MixesEnough(password, complex)) {
    return complex ? NetText("account/password_special_invalid",
                             "密码不少于八个字符，必须包含大小写字母，并包含数字或特殊字符")
                   : NetText("account/password_len_invalid", "密码不少于八个字符，必须包含字母和数字");
  }
  if (length > kLongestPassword) return Texts::PasswordTooLong();
  return std::ranges::any_of(ToCodePoints(password), IsWhiteSpace) ? Texts::PasswordHasBlank() : "";
}

}  // namespace

bool RegexUtil::IsPhoneNumber(std::string_view text) { return Pattern(PhoneNumberRegex).MatchesWhole(text); }

bool RegexUtil::IsEmail(std::string_view text) { return Pattern(EmailRegex).MatchesWhole(text); }

bool RegexUtil::IsSixNumber(std::string_view text) { return Pattern(SixNumberRegex).MatchesWhole(text); }

std::string RegexUtil::EmailToLowerCase(std::string_view address) {
  const size_t at = address.rfind('@');
  if (at == address.npos || at == 0) return std::string(address);
  return std::string(address.substr(0, at)) + ToLower(address.substr(at));
}

bool RegexUtil::ValidatePassword(std::string_view password, std::string& ErrorMessage) {
  ErrorMessage = PasswordFault(password);
  return ErrorMessage.empty();
}

std::string EmailUtil::GetEmailMainUrl(std::string_view confirmEmail) {
  std::string_view domain = confirmEmail.substr(confirmEmail.rfind('@') + 1);
  if (const size_t dot = domain.rfind('.'); dot > 0) domain = domain.substr(0, dot);

  const BuildSettings& settings = Runtime::Current().Settings();
  for (const std::string_view keyword : kWebmailKeywords) {
    const auto page = settings.WebmailPages.find(keyword);
    if (Contains(domain, keyword) && page != settings.WebmailPages.end()) return page->second;
  }
  return fmt::format("{0}/s?wd={1}", settings.SearchUrl, PercentEncode(domain));
}

}  // namespace Tavimor::Services::Accounts::Utils
