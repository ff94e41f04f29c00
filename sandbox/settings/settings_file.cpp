#include "settings/settings_file.h"

#include "base/files.h"
#include "base/json/json.h"
#include "settings/settings.h"

namespace Tavimor {

template <>
struct Json::Converter<std::set<std::string>> {
  static void Read(Node node, std::set<std::string>& target) {
    const auto list = node.As<std::vector<std::string>>();
    target = {list.begin(), list.end()};
  }
  static void Write(Writer& writer, const std::set<std::string>& values) {
    writer.Put(std::vector<std::string>(values.begin(), values.end()));
  }
};

namespace Sandbox {
namespace {

struct SettingsFile : BuildSettings {
  static constexpr auto JsonFields() {
    return Json::Fields(
@@FIELDS@@);
  }
};

}  // namespace

BuildSettings ReadSettings(const std::filesystem::path& file) {
  SettingsFile settings{DefaultSettings()};
  Json::ReadInto(ReadFileText(file), settings);
  return settings;
}

void WriteSettings(const BuildSettings& settings, const std::filesystem::path& file) {
  ReplaceFile(file, Json::Write(SettingsFile{settings}, Json::kIndented), FileAccess::OwnerOnly);
}

}  // namespace Sandbox
}  // namespace Tavimor
