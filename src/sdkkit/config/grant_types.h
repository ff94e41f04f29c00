#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/json/fields.h"
#include "sdkkit/common.h"

// The login and payment methods of a distro.
namespace ViviRor::Config {

BOOST_DEFINE_ENUM_CLASS(PasswordAuthAccountType, Email, Phone, PhoneAndEmail)

/// Who may register, and what the others are told.
struct AllowRegister {
  PasswordAuthAccountType AccountType = PasswordAuthAccountType::Email;
  bool Disabled = false;
  std::string DisabledWarning;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("accountType", &AllowRegister::AccountType),
                        Json::Field("disabled", &AllowRegister::Disabled),
                        Json::Field("disabledWarning", &AllowRegister::DisabledWarning));
  }
};

/// A login method.
struct IGrantType {
  std::string Type;

  virtual ~IGrantType() = default;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("type", &IGrantType::Type)); }

 protected:
  explicit IGrantType(std::string type) : Type(std::move(type)) {}
};

/// Sign-in with an account name and a password.
struct PasswordAuthGrantType : IGrantType {
  static constexpr const char* kType = "Password";

  PasswordAuthAccountType AllowLogin = PasswordAuthAccountType::Email;
  bool ForceLogin = false;
  std::optional<Config::AllowRegister> AllowRegister;

  PasswordAuthGrantType() : IGrantType(kType) {}

  static constexpr auto JsonFields() {
    using Self = PasswordAuthGrantType;
    return Json::Fields(IGrantType::JsonFields(), Json::Field("allowLogin", &Self::AllowLogin),
                        Json::Field("forceLogin", &Self::ForceLogin),
                        Json::Field("allowRegister", &Self::AllowRegister));
  }
};

/// Sign-in through a channel's SDK or a platform. `Type` names a `LoginType`.
struct NativeAuthGrantType : IGrantType {
  explicit NativeAuthGrantType(std::string type = {}) : IGrantType(std::move(type)) {}
};

/// A payment method.
struct IPayType {
  std::string Type;

  virtual ~IPayType() = default;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("type", &IPayType::Type)); }

 protected:
  explicit IPayType(std::string type) : Type(std::move(type)) {}
};

/// Payment through a channel's SDK. `Type` names a `PayType`.
struct NativePaymentType : IPayType {
  explicit NativePaymentType(std::string type = {}) : IPayType(std::move(type)) {}
};

/// An entry is null where the configuration says so.
using GrantTypeList = std::vector<std::shared_ptr<IGrantType>>;
using PayTypeList = std::vector<std::shared_ptr<IPayType>>;

namespace GrantTypesExtension {

bool IsPasswordAuth(const IGrantType& grantType);
/// The first password method; null when there is none.
std::shared_ptr<PasswordAuthGrantType> GetPasswordAuth(const std::optional<GrantTypeList>& grantTypes);

}  // namespace GrantTypesExtension

/// Picks the class by "type", or by a "$type" that names one of the two. Any other "$type" is an error.
struct GrantTypeConverter {
  static void Read(Json::Node node, std::shared_ptr<IGrantType>& target);
  static void Write(Json::Writer& writer, const std::shared_ptr<IGrantType>& value);
};

struct PayTypeConverter {
  static void Read(Json::Node node, std::shared_ptr<IPayType>& target);
  static void Write(Json::Writer& writer, const std::shared_ptr<IPayType>& value);
};

}  // namespace ViviRor::Config

template <>
struct Tavimor::Json::Converter<std::shared_ptr<ViviRor::Config::IGrantType>> : ViviRor::Config::GrantTypeConverter {};
template <>
struct Tavimor::Json::Converter<std::shared_ptr<ViviRor::Config::IPayType>> : ViviRor::Config::PayTypeConverter {};
