/*
 * Tests what the workstation device reports and how texts follow the current language. Locale
 * parsing and screen rotation are checked on plain values, while the other tests need a runtime,
 * because `Device::Instance` and `LocalizationTable::Instance` are reached through it. The table
 * merges JSON sources and announces language changes, and `LocalizedText` listens to it to keep a
 * label up to date.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "platform/device/workstation_device.h"
#include "platform/ui/graphics.h"
#include "platform/ui/localization_table.h"
#include "platform/ui/localized_text.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor {
namespace {

using Testing::Rows;
using Testing::TestRuntime;

TEST(Device, ReadsLanguageAndRegionFromTheLocale) {
  // The region is taken from the end of the locale, past a script: "zh-Hant-TW" gives "TW", but
  // "zh-Hans" gives none.
  for (auto [locale, language, region] : Rows<std::string, std::string, std::string>{
           {"vi-VN", "vi", "VN"}, {"zh-Hant-TW", "zh", "TW"}, {"zh-Hans", "zh", ""}, {"en", "en", ""}, {"", "", ""}}) {
    EXPECT_EQ(DeviceInfo{.Locale = locale}.LanguageCode(), language);
    EXPECT_EQ(DeviceInfo{.Locale = locale}.Region(), region) << locale;
  }
}

TEST(Device, TurnsItsScreenAndStaysTurnedUnderAutoRotation) {
  using enum ScreenOrientation;
  WorkstationDevice device({});
  device.SetScreen({2000, 1000, LandscapeLeft, {0, 0, 1912, 1000}});
  // Turning swaps width and height, for the inner area as well: 1912 by 1000 becomes 1000 by 1912.
  // Asking for portrait again must not swap them back.
  for (const ScreenOrientation orientation : {Portrait, Portrait, AutoRotation}) {
    device.SetOrientation(orientation);
    EXPECT_EQ(device.Screen(), (ScreenInfo{1000, 2000, Portrait, {0, 0, 1000, 1912}}));
  }
}

TEST(Device, HandsAnAddressToItsHostAndNeverToTheLog) {
  TestRuntime runtime;
  const std::string url = "https://a.test/?token=secret;$(reboot)";
  Device::Instance().OpenUrl(url);
  EXPECT_TRUE(runtime.Log().Contains("no browser"));
  EXPECT_FALSE(runtime.Log().Contains("secret"));

  std::string opened;
  runtime.Device().UrlOpened.Add([&](const std::string& address) { opened = address; });
  Device::Instance().OpenUrl(url);
  EXPECT_EQ(opened, url);
}

TEST(LocalizationTable, MergesItsFilesAndLeavesOutABrokenOne) {
  const Testing::TempFolder assets;
  CreateFolders(assets / "localization");
  ReplaceFile(assets / "localization/a.json",
              R"({"yes": {"English": "Aye", "Chinese": "是"}, "no": {"English": "No"}})");
  // The first entry is valid and the second is not. The file is dropped as a whole, so "Half read"
  // must not appear.
  ReplaceFile(assets / "localization/b.json", R"({"no": {"English": "Half read"}, "broken": 1})");
  ReplaceFile(assets / "localization/c.json", R"({"yes": {"English": "Yes"}, "no": {"Chinese": ""}})");
  Testing::LogCapture log;
  const Runtime runtime(
      {}, {.Folders = {.Assets = assets.Path()}, .LogSink = [&](const LogEntry& entry) { log.Add(entry); }});

  const LocalizationTable& table = LocalizationTable::Instance();
  // A later file overrides single languages: "Yes" replaces "Aye", while the Chinese text of the
  // first file remains. An empty text counts as no translation.
  EXPECT_EQ(table.Translate("yes"), "Yes");
  EXPECT_EQ(table.Translate("no"), "No");
  EXPECT_EQ(table.Translate("yes", "Chinese"), "是");
  EXPECT_EQ(table.Translate("no", "Chinese"), std::nullopt);
  EXPECT_EQ(table.Translate("missing"), std::nullopt);
  EXPECT_EQ(log.Count("b.json"), 1);
}

TEST(LocalizationTable, AnnouncesEachChangeOfLanguageOnce) {
  TestRuntime runtime;
  LocalizationTable& table = LocalizationTable::Instance();
  table.Add(R"({"yes": {"English": "Yes", "French": "Oui"}})");
  std::vector<std::string> shown;
  table.Changed.Add([&] { shown.push_back(table.CurrentLanguage() + ":" + table.Translate("yes").value_or("-")); });

  // "english" is already current, and "French" repeats what "french (Canada)" was resolved to, so
  // two of the four calls announce a change. A language that the table lacks is accepted too, but
  // translates nothing.
  for (const char* language : {"english", "french (Canada)", "French", "Latin"}) table.SetCurrentLanguage(language);
  EXPECT_THAT(shown, testing::ElementsAre("French:Oui", "Latin:-"));
  EXPECT_TRUE(table.HasLanguage("French (Canada)"));
  EXPECT_FALSE(table.HasLanguage("Latin"));
}

TEST(LocalizedText, FollowsTheLanguageUntilItIsRemoved) {
  TestRuntime runtime;
  LocalizationTable& table = LocalizationTable::Instance();
  table.Add(R"({"yes": {"English": "Yes", "French": "Oui"}})");
  const auto node = Node::Create("Label");
  const auto label = node->Add<Ui::Text>();
  const auto binding = node->Add<Ui::LocalizedText>();
  binding->SetTerm("yes");
  EXPECT_EQ(label->Value(), "Yes");

  // An inactive node keeps following the language. "Latin" has no text for the term, so the label
  // keeps the French one.
  node->SetActive(false);
  table.SetCurrentLanguage("French");
  table.SetCurrentLanguage("Latin");
  EXPECT_EQ(label->Value(), "Oui");

  // Removal ends the subscription, so the label stays French although an English text exists.
  binding->Remove();
  table.SetCurrentLanguage("English");
  EXPECT_EQ(label->Value(), "Oui");
}

}  // namespace
}  // namespace Tavimor
