#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"

namespace Tavimor {

/// The translations of the user-facing texts, and the language that is shown. Any thread may read; the main thread
/// changes it.
///
/// It holds every `localization/*.json` of the assets folder, one file for each feature, in the form
/// `{"account/login": {"Chinese": "登录", "English": "Sign in"}}`.
class LocalizationTable {
 public:
  static LocalizationTable& Instance();

  /// Starts in the device's language. A file that cannot be read is logged and left out.
  LocalizationTable();

  /// Adds texts in the form of the files, over those of the same term and language. For anything else it throws
  /// `Json::JsonError` and adds nothing.
  void Add(std::string_view json);

  /// Whether any term has a text in this language. Letter case and a region, as in "English (Canada)", may differ.
  bool HasLanguage(std::string_view language) const;

  std::string CurrentLanguage() const;
  /// A language that the table has takes the table's spelling. Any other is kept as it is, and translates nothing.
  void SetCurrentLanguage(std::string_view language);

  /// The text in `language`, or in the current one if none is named. Nothing when it is missing or empty: there is no
  /// fallback language, since callers have their own default texts.
  std::optional<std::string> Translate(std::string_view term, std::string_view language = {}) const;

  /// The language or the texts have changed, so what is shown must be looked up again.
  Event<> Changed;

 private:
  using Texts = std::map<std::string, std::string, std::less<>>;  // by term

  /// The table's spelling of `language`, else `language` itself.
  std::string Resolve(std::string_view language) const;

  mutable std::mutex mutex_;
  std::map<std::string, Texts, std::less<>> languages_;
  std::string current_;
};

}  // namespace Tavimor
