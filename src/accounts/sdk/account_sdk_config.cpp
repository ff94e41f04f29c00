#include "accounts/sdk/account_sdk_config.h"

namespace Tavimor::Services::Accounts {

using ViviRor::Config::EditableKind;
using ViviRor::Config::GameConfig;

std::shared_ptr<GameConfig> AccountSdkConfigBuilder::Build(std::shared_ptr<GameConfig> config, const Edit& edit) {
  return AccountSdkConfigBuilder(std::move(config)).Run(edit).Config;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::Run(const Edit& edit) {
  edit(*this);
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UsePasswordAuthAccountType(AccountType accountType) {
  if (const auto grant = ViviRor::Config::GrantTypesExtension::GetPasswordAuth(Config->Distro.GrantTypes)) {
    grant->AllowLogin = accountType;
    if (grant->AllowRegister) grant->AllowRegister->AccountType = accountType;
    SetEditable(accountType, EditableKind::Always);
  }
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::DisableProfileFieldByPasswordAccountType(AccountType accountType) {
  SetEditable(accountType, EditableKind::Never);
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UseComplexPasswordCheck(bool use) {
  auto& rules = Config->Distro.AdditionalRules;
  if (!rules) rules.emplace();
  rules->UseComplexPasswordCheck = use;
  return *this;
}

void AccountSdkConfigBuilder::SetEditable(AccountType accountType, EditableKind editable) const {
  auto& profiles = Config->Distro.Profiles;
  if (!profiles) return;
  if (accountType == AccountType::Phone && profiles->Phone) profiles->Phone->Editable = editable;
  if (accountType == AccountType::Email && profiles->Email) profiles->Email->Editable = editable;
}

}  // namespace Tavimor::Services::Accounts
