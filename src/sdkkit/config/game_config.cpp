#include "sdkkit/config/game_config.h"

#include "base/text.h"
#include "sdkkit/config/provider_types.h"

namespace ViviRor::Config {
namespace {

/// The provider that is spelt as `method` is. The numbers of the two enums differ.
template <NamedEnum Method>
UniversalSdkType Namesake(Method method) {
  if (!HasEnumName(method)) return UniversalSdkType::Unknown;
  return ParseEnum<UniversalSdkType>(EnumName(method)).value_or(UniversalSdkType::Unknown);
}

UniversalSdkType ProviderOf(PasswordAuthAccountType accounts) {
  return accounts == PasswordAuthAccountType::PhoneAndEmail ? UniversalSdkType::Email : Namesake(accounts);
}

UniversalSdkType ProviderOf(LoginType login) {
  const bool unserved = login == LoginType::Sms || login == LoginType::AppleGameCenter;
  return unserved ? UniversalSdkType::Unknown : Namesake(login);
}

UniversalSdkType ProviderOf(PayType pay) {
  switch (pay) {
    case PayType::PingXX:
      return UniversalSdkType::Pingxx;
    case PayType::AppleIAP:
      return UniversalSdkType::Apple;
    case PayType::PayerMax:
      return UniversalSdkType::Unknown;
    default:
      return Namesake(pay);
  }
}

}  // namespace

UniversalSdkType GameConfig::GetDefaultGrantTypeKey() const {
  const auto& grants = Distro.GrantTypes;
  return GetSdkTypeFromGrantType(grants && !grants->empty() ? grants->front().get() : nullptr);
}

UniversalSdkType GameConfig::GetDefaultPayTypeKey() const {
  return GetSdkTypeFromPayType(Distro.PayTypes.empty() ? nullptr : Distro.PayTypes.front().get());
}

std::optional<std::vector<UniversalSdkType>> GameConfig::GetAllGrantTypeKey() const {
  if (!Distro.GrantTypes) return std::nullopt;
  std::vector<UniversalSdkType> keys;
  for (const auto& grant : *Distro.GrantTypes) keys.push_back(GetSdkTypeFromGrantType(grant.get()));
  return keys;
}

UniversalSdkType GameConfig::GetSdkTypeFromGrantType(const IGrantType* grantType) {
  if (!grantType) return UniversalSdkType::Unknown;
  if (GrantTypesExtension::IsPasswordAuth(*grantType)) {
    const auto* password = dynamic_cast<const PasswordAuthGrantType*>(grantType);
    return password ? ProviderOf(password->AllowLogin) : UniversalSdkType::Unknown;
  }
  return ProviderOf(ParseEnum<LoginType>(grantType->Type).value_or(LoginType::Unknown));
}

UniversalSdkType GameConfig::GetSdkTypeFromPayType(const IPayType* payType) {
  if (!payType) return UniversalSdkType::Unknown;
  return ProviderOf(ParseEnum<PayType>(payType->Type).value_or(PayType::Unknown));
}

void GameConfig::Trim() {
  for (std::string* text : {&Id, &Name, &Version}) *text = Tavimor::Trim(*text);
}

}  // namespace ViviRor::Config
