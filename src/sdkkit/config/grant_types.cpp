#include "sdkkit/config/grant_types.h"

#include "base/json/json.h"

namespace ViviRor::Config {
namespace {

constexpr std::string_view kPasswordClass = "ViviRor.Config.PasswordAuthGrantType";
constexpr std::string_view kNativeAuthClass = "ViviRor.Config.NativeAuthGrantType";
constexpr std::string_view kNativePaymentClass = "ViviRor.Config.NativePaymentType";

std::string_view GrantClassOf(Json::Node node) {
  if (const auto named = node.TypeName()) return *named;
  const auto type = node.Find("type");
  return type && type->Text() == PasswordAuthGrantType::kType ? kPasswordClass : kNativeAuthClass;
}

}  // namespace

bool GrantTypesExtension::IsPasswordAuth(const IGrantType& grantType) {
  return grantType.Type == PasswordAuthGrantType::kType;
}

std::shared_ptr<PasswordAuthGrantType> GrantTypesExtension::GetPasswordAuth(
    const std::optional<GrantTypeList>& grantTypes) {
  if (!grantTypes) return nullptr;
  for (const auto& grant : *grantTypes) {
    if (grant && IsPasswordAuth(*grant)) return std::dynamic_pointer_cast<PasswordAuthGrantType>(grant);
  }
  return nullptr;
}

void GrantTypeConverter::Read(Json::Node node, std::shared_ptr<IGrantType>& target) {
  if (node.IsNull()) return target.reset();
  const std::string_view name = GrantClassOf(node);
  if (name == kPasswordClass) {
    target = node.As<std::shared_ptr<PasswordAuthGrantType>>();
  } else if (name == kNativeAuthClass) {
    target = node.As<std::shared_ptr<NativeAuthGrantType>>();
  } else {
    node.Fail("\"$type\" names no grant type");
  }
}

void GrantTypeConverter::Write(Json::Writer& writer, const std::shared_ptr<IGrantType>& value) {
  Json::WriteDerived<PasswordAuthGrantType, NativeAuthGrantType>(writer, value);
}

void PayTypeConverter::Read(Json::Node node, std::shared_ptr<IPayType>& target) {
  if (node.IsNull()) return target.reset();
  if (node.TypeName().value_or(kNativePaymentClass) != kNativePaymentClass) node.Fail("\"$type\" names no pay type");
  target = node.As<std::shared_ptr<NativePaymentType>>();
}

void PayTypeConverter::Write(Json::Writer& writer, const std::shared_ptr<IPayType>& value) {
  Json::WriteDerived<NativePaymentType>(writer, value);
}

}  // namespace ViviRor::Config
