#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "accounts/sdk/text/error_codes.h"
#include "base/event.h"
#include "core/libs/client_language.h"
#include "core/libs/injection.h"
#include "core/libs/singleton.h"

namespace Tavimor::Services::Accounts::Localize {

using Core::Libs::Localization::ClientLanguage;

/// The same languages, with the same numbers, as the server names them.
BOOST_DEFINE_ENUM_CLASS(ServerLanguage, En, Zh, Zh_Hant, Jp, Ru, Kr, Es, Pt_Br, Fr, De, Id, Po, Fa, Ar, Viet, Thai)

/// A source of translations.
class ILocalization {
 public:
  virtual ~ILocalization() = default;

  virtual std::string CurrentLanguage() const = 0;
  virtual void SetCurrentLanguage(std::string_view language) = 0;
  /// An empty `language` is the current one.
  virtual std::string GetNetLocalization(std::string_view key, std::string_view language,
                                         std::string_view defaultText) const = 0;
  virtual std::string GetErrorCodeLocalization(LegacyErrCode code, std::string_view defaultText) const = 0;

  /// Start and stop relaying changes to `Localization::OnLocalizeEvent`.
  virtual void InjectEvent() = 0;
  virtual void RemoveEvent() = 0;
};

using ILocalizationAccount = ILocalization;

/// Where the account, real-name and payment features look their texts up. Until a source is injected, every look-up
/// gives its default text. Any thread may look up; the main thread injects and changes the language.
class Localization final : public Core::Libs::Singleton<Localization>,
                           public Core::Libs::Injectable<ILocalizationAccount>,
                           public ILocalizationAccount {
 public:
  void Inject(std::shared_ptr<ILocalizationAccount> source) override;

  std::string CurrentLanguage() const override;
  void SetCurrentLanguage(std::string_view language) override;
  std::string GetNetLocalization(std::string_view key, std::string_view defaultText) const;
  std::string GetNetLocalization(std::string_view key, std::string_view language,
                                 std::string_view defaultText) const override;
  std::string GetErrorCodeLocalization(LegacyErrCode code, std::string_view defaultText) const override;
  void InjectEvent() override;
  void RemoveEvent() override;

  /// Such as "pl-PL"; that of English for an unknown name. Throws `ArgumentError` for a number that is no language.
  std::string GetCultureFromCurrentLanguage() const;
  static ServerLanguage ClientLanguage2ServerLanguage(std::string_view language);
  static ServerLanguage ClientLanguage2ServerLanguage(ClientLanguage language);

  /// What is shown must be looked up again.
  Event<> OnLocalizeEvent;

 private:
  Core::Libs::AgentSlot<ILocalization> _localization;
};

/// Short for the two look-ups of `Localization::Instance()` that the features use.
std::string NetText(std::string_view key, std::string_view defaultText);
std::string ErrorCodeText(LegacyErrCode code);

}  // namespace Tavimor::Services::Accounts::Localize

namespace Tavimor::Services::Accounts {

/// The translations of the runtime's `LocalizationTable`.
class ConcreteLocalization final : public ILocalizationAccount {
 public:
  std::string CurrentLanguage() const override;
  void SetCurrentLanguage(std::string_view language) override;
  std::string GetNetLocalization(std::string_view key, std::string_view language,
                                 std::string_view defaultText) const override;
  /// The term "Err/" and the code's name; else `defaultText`; else the built-in text.
  std::string GetErrorCodeLocalization(LegacyErrCode code, std::string_view defaultText) const override;
  void InjectEvent() override;
  void RemoveEvent() override { relay_.Reset(); }

 private:
  Subscription relay_;
};

}  // namespace Tavimor::Services::Accounts
