#include "accounts/ui/views/rules.h"

#include "accounts/sdk/hooks/common_ui_util.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"

namespace Tavimor::Services::Accounts::Sdk::UI::Rules {
namespace {

using namespace ViviRor::Config;

const DistroInfo& Distro() { return Manager().Config->Distro; }

}  // namespace

ProfileField Profile(ProfileEntry entry) {
  const Profiles defaults;
  return (Distro().Profiles.value_or(defaults).*entry).value_or((defaults.*entry).value_or(ProfileField()));
}

bool AlwaysEditable(ProfileEntry entry) { return Profile(entry).Editable == EditableKind::Always; }

bool ShowPrivacyPolicy() { return Distro().ShowPrivacyPolicy != PrivacyPolicyKind::None; }

bool UseComplexPasswordCheck() { return Distro().AdditionalRules && Distro().AdditionalRules->UseComplexPasswordCheck; }

bool ShowCloudInfoButton() { return !Distro().AdditionalRules || Distro().AdditionalRules->ShowCloudInfoButton; }

bool RefuseRegistration() {
  const auto passwordAuth = GrantTypesExtension::GetPasswordAuth(Distro().GrantTypes);
  const AllowRegister rule =
      passwordAuth && passwordAuth->AllowRegister ? *passwordAuth->AllowRegister : AllowRegister{.Disabled = true};
  if (!rule.Disabled) return false;
  const std::string warning =
      rule.DisabledWarning.empty() ? NetText("cloudsave/registe_closed", "注册功能暂时关闭") : rule.DisabledWarning;
  CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), warning, 2);
  return true;
}

}  // namespace Tavimor::Services::Accounts::Sdk::UI::Rules
