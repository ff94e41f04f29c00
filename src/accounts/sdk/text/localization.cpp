/*
 * Routes text lookups through one replaceable source, and implements the standard source on top of
 * the platform's localization table. `Localization` forwards each request to the injected source
 * and falls back to the caller's default when there is none. A language change in the table
 * travels back through the source's subscription to `OnLocalizeEvent`.
 */
#include "accounts/sdk/text/localization.h"

#include "platform/ui/localization_table.h"

namespace Tavimor::Services::Accounts {
namespace Localize {
namespace {

/// In the order of `ClientLanguage`.
constexpr const char* kCultures[] = {"en-US", "zh-CN", "zh-TW", "ja-JP", "ru-RU", "ko-KR", "es-ES", "pt-PT",
                                     "fr-FR", "de-DE", "id-ID", "pl-PL", "fa-IR", "ar-EG", "vi-VN", "th-TH"};

// Case does not matter, and a name that matches no language counts as English instead of failing.
ClientLanguage ParseLanguage(std::string_view name) {
  return ParseEnum<ClientLanguage>(name, NameMatch::IgnoreCase).value_or(ClientLanguage::English);
}

}  // namespace

void Localization::Inject(std::shared_ptr<ILocalizationAccount> source) {
  // The old source must let go of its event while it is still the current one; after `Set` this
  // call would reach the new source instead. A null source is accepted, and turns the lookups into
  // their defaults.
  RemoveEvent();
  _localization.Set(std::move(source));
  InjectEvent();
}

std::string Localization::CurrentLanguage() const {
  // Fetched once, so that the null check and the call concern the same source.
  const auto source = _localization.Get();
  return source ? source->CurrentLanguage() : "";
}

void Localization::SetCurrentLanguage(std::string_view language) {
  if (const auto source = _localization.Get()) source->SetCurrentLanguage(language);
}

std::string Localization::GetNetLocalization(std::string_view key, std::string_view defaultText) const {
  return GetNetLocalization(key, {}, defaultText);
}

std::string Localization::GetNetLocalization(std::string_view key, std::string_view language,
                                             std::string_view defaultText) const {
  const auto source = _localization.Get();
  return source ? source->GetNetLocalization(key, language, defaultText) : std::string(defaultText);
}

std::string Localization::GetErrorCodeLocalization(LegacyErrCode code, std::string_view defaultText) const {
  const auto source = _localization.Get();
  return source ? source->GetErrorCodeLocalization(code, defaultText) : std::string(defaultText);
}

void Localization::InjectEvent() {
  if (const auto source = _localization.Get()) source->InjectEvent();
}

void Localization::RemoveEvent() {
  if (const auto source = _localization.Get()) source->RemoveEvent();
}

std::string Localization::GetCultureFromCurrentLanguage() const {
  const auto index = static_cast<size_t>(ParseLanguage(CurrentLanguage()));
  // Guards against a `ClientLanguage` with more members than `kCultures`. The cast to `size_t`
  // turns a negative value into a huge one, which is refused as well. A language added to the enum
  // needs its culture at the same position in the table: value 1 gives `zh-CN`.
  if (index >= std::size(kCultures)) throw ArgumentError("Unsupported client language.");
  return kCultures[index];
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(std::string_view language) {
  return ClientLanguage2ServerLanguage(ParseLanguage(language));
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(ClientLanguage language) {
  // Relies on both enums giving a language the same number, so a member must be added or moved in
  // both together.
  return static_cast<ServerLanguage>(language);
}

std::string NetText(std::string_view key, std::string_view defaultText) {
  return Localization::Instance().GetNetLocalization(key, defaultText);
}

// Without an injected source the answer is just the default passed here; the built-in texts are
// reached only through a source that uses them, as `ConcreteLocalization` does.
std::string ErrorCodeText(LegacyErrCode code) { return Localization::Instance().GetErrorCodeLocalization(code, ""); }

}  // namespace Localize

std::string ConcreteLocalization::CurrentLanguage() const { return LocalizationTable::Instance().CurrentLanguage(); }

void ConcreteLocalization::SetCurrentLanguage(std::string_view language) {
  LocalizationTable::Instance().SetCurrentLanguage(language);
}

std::string ConcreteLocalization::GetNetLocalization(std::string_view key, std::string_view language,
                                                     std::string_view defaultText) const {
  // The default stands in only for a missing translation; one that exists but is empty is returned
  // as it is.
  return LocalizationTable::Instance().Translate(key, language).value_or(std::string(defaultText));
}

std::string ConcreteLocalization::GetErrorCodeLocalization(LegacyErrCode code, std::string_view defaultText) const {
  // The enumerator's name is part of the key, so `Passwd_err` is looked up as `Err/Passwd_err`,
  // and renaming it would lose its translations. A default that is not empty wins over the
  // built-in text.
  const std::string text = GetNetLocalization("Err/" + EnumName(code), {}, defaultText);
  return text.empty() ? ErrCodeLocalize::GetMessage(code) : text;
}

void ConcreteLocalization::InjectEvent() {
  // The handler captures nothing and finds `Localization` anew at each change, so it does not
  // depend on this object's lifetime.
  relay_ = LocalizationTable::Instance().Changed.Subscribe([] { Localization::Instance().OnLocalizeEvent.Raise(); });
}

}  // namespace Tavimor::Services::Accounts
