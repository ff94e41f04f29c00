/*
 * Merges the JSON files of texts into one map, by language and then by term, and looks texts up in
 * it. The constructor loads the files and then picks the device's language; Add can extend the
 * table later. One mutex guards the map and the current language, and is released before Changed
 * is raised. Language names are matched at each lookup, so texts that arrive later for the current
 * language are found.
 */
#include "platform/ui/localization_table.h"

#include <filesystem>
#include <set>
#include <utility>

#include "base/enum.h"
#include "base/files.h"
#include "base/json/value.h"
#include "base/text.h"
#include "platform/device/device.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace {

// In the order of their names, so that the same file wins on every device.
std::set<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  std::error_code missing;
  // With the error code, a missing folder gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    if (entry.path().extension() == ".json") files.insert(entry.path());
  }
  return files;
}

}  // namespace

LocalizationTable& LocalizationTable::Instance() { return Runtime::Current().Get<LocalizationTable>(); }

LocalizationTable::LocalizationTable() {
  for (const auto& file : JsonFilesIn(Runtime::Current().Folders().Assets / "localization")) {
    try {
      Add(ReadFileText(file));
    } catch (const Error& error) {
      Log::Error("Cannot load the texts of '{}': {}", file.native(), error.what());
    }
  }
  // Comes after the files, so that the name can take the table's spelling.
  SetCurrentLanguage(EnumName(Device::Instance().Info().Language));
}

void LocalizationTable::Add(std::string_view json) {
  const Json::Value terms = Json::Parse(json);
  std::map<std::string, Texts> added;
  // Everything is read into added first, so bad input throws before the table is touched.
  for (const auto& [term, texts] : terms.AsObject()) {
    for (const auto& [language, text] : texts.AsObject()) added[language][term] = text.AsString();
  }
  {
    const std::lock_guard lock(mutex_);
    for (auto& [language, texts] : added) {
      Texts& known = languages_[language];
      // With {a: 1, b: 2} known and {b: 3} added, texts becomes {a: 1, b: 3} and then replaces
      // known.
      texts.merge(known);  // takes over the terms that it lacks
      known = std::move(texts);
    }
  }
  // Outside the lock, because handlers such as that of LocalizedText call Translate, which locks
  // the same mutex.
  Changed.Raise();
}

bool LocalizationTable::HasLanguage(std::string_view language) const {
  const std::lock_guard lock(mutex_);
  return languages_.contains(Resolve(language));
}

std::string LocalizationTable::CurrentLanguage() const {
  const std::lock_guard lock(mutex_);
  return current_;
}

void LocalizationTable::SetCurrentLanguage(std::string_view language) {
  {
    const std::lock_guard lock(mutex_);
    const std::string before = std::exchange(current_, Resolve(language));
    if (current_ == before) return;
  }
  Changed.Raise();
}

std::optional<std::string> LocalizationTable::Translate(std::string_view term, std::string_view language) const {
  const std::lock_guard lock(mutex_);
  const auto texts = languages_.find(Resolve(language.empty() ? current_ : language));
  if (texts == languages_.end()) return std::nullopt;
  const auto text = texts->second.find(term);
  if (text == texts->second.end() || text->second.empty()) return std::nullopt;
  return text->second;
}

// The caller must hold the mutex. The full name is tried against the whole table before the part
// ahead of the bracket, so "English (Canada)" prefers an entry of its own to "English".
std::string LocalizationTable::Resolve(std::string_view language) const {
  for (const std::string_view wanted : {language, Trim(language.substr(0, language.find('(')))}) {
    for (const auto& [name, texts] : languages_) {
      if (EqualsIgnoreCase(name, wanted)) return name;
    }
  }
  return std::string(language);
}

}  // namespace Tavimor
