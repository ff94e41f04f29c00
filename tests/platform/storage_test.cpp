#include <array>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/text.h"
#include "platform/storage/key_store.h"
#include "platform/storage/preferences.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Testing::TempFolder;
using Testing::TestRuntime;

void ExpectOwnerOnlyFiles(const fs::path& folder) {
  EXPECT_FALSE(fs::is_empty(folder));
  for (const auto& file : fs::directory_iterator(folder))
    EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
}

TEST(Preferences, KeepEachValueAndItsTypeAcrossARestart) {
  TestRuntime runtime;
  const std::string key = "'; DROP TABLE entries; --\0中"s;
  Preferences::Instance().SetString(key, "a\0😀"s);
  Preferences::Instance().SetString("digits", "007");
  Preferences::Instance().SetString("empty", {});
  Preferences::Instance().SetString("int", "replaced");
  Preferences::Instance().SetInt("int", INT32_MIN);
  Preferences::Instance().SetFloat("float", 2);
  ExpectOwnerOnlyFiles(runtime->Folders().Internal);

  runtime.Restart();
  const Preferences& preferences = Preferences::Instance();
  EXPECT_EQ(preferences.GetString(key), "a\0😀"s);
  EXPECT_FALSE(preferences.HasKey(key.c_str()));
  EXPECT_EQ(preferences.GetString("digits"), "007");
  EXPECT_EQ(preferences.GetString("empty", "fallback"), "");
  EXPECT_EQ(preferences.GetInt("int"), INT32_MIN);
  EXPECT_EQ(preferences.GetFloat("float"), 2);

  EXPECT_EQ(preferences.GetString("int", "fallback"), "fallback");
  EXPECT_EQ(preferences.GetInt("digits", -1), -1);
  EXPECT_EQ(preferences.GetFloat("missing", 0.5f), 0.5f);
}

TEST(Preferences, ForgetOneKeyOrAll) {
  const TempFolder folder;
  Preferences preferences(folder / "new/preferences.db");
  preferences.SetInt("key", 1);
  preferences.SetInt("KEY", 2);
  preferences.DeleteKey("key");
  preferences.DeleteKey("missing");
  EXPECT_FALSE(preferences.HasKey("key"));
  EXPECT_TRUE(preferences.HasKey("KEY"));
  preferences.DeleteAll();
  EXPECT_FALSE(preferences.HasKey("KEY"));
}

TEST(Preferences, ServeSeveralThreads) {
  const TempFolder folder;
  Preferences preferences(folder / "preferences.db");
  std::vector<std::jthread> threads;
  for (const char* key : {"a", "b", "c", "d"}) {
    threads.emplace_back([&preferences, key] {
      for (int i = 0; i < 10; ++i) preferences.SetInt(key, preferences.GetInt(key) + 1);
      EXPECT_EQ(preferences.GetInt(key), 10);
    });
  }
}

enum class Damaged { Header, Table };

// The header and the schema are on the first page, of 4 KiB: with that one sound, the store opens, and only a
// statement meets the damage. As on a disk, the file is damaged in place, and stays the same file.
void Damage(const fs::path& store, Damaged damaged) {
  std::string bytes = ReadFileBytes(store);
  std::fill(bytes.begin() + (damaged == Damaged::Header ? 0 : 4096), bytes.end(), 'x');
  std::ofstream(store, std::ios::in | std::ios::out | std::ios::binary) << bytes;
}

TEST(Preferences, SetADamagedFileAsideAndBeginAFreshStoreAsSoonAsItCanBeMoved) {
  enum class First { Read, Write };
  for (const auto& [damaged, first, refused] :
       Testing::Rows<Damaged, First, bool>{{Damaged::Header, First::Read, false},
                                           {Damaged::Header, First::Read, true},
                                           {Damaged::Table, First::Read, false},
                                           {Damaged::Table, First::Write, false},
                                           {Damaged::Table, First::Read, true},
                                           {Damaged::Table, First::Write, true}}) {
    SCOPED_TRACE(fmt::format("damage in the {}, met by a {}, {}", damaged == Damaged::Header ? "header" : "table",
                             first == First::Read ? "read" : "write", refused ? "refused" : "allowed"));
    TestRuntime runtime;
    const fs::path folder = runtime->Folders().Internal;
    const fs::path store = folder / "preferences.db";
    const auto use = [&](First what) {
      if (what == First::Write) return Preferences::Instance().SetString("language", "Korean");
      EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
    };
    // The second time, the first one set aside has the name that the clock gives.
    for (const char* aside : {"preferences.db.damaged-20240315T040000Z", "preferences.db.damaged-20240315T040000Z-2"}) {
      Preferences::Instance().SetString("language", "Japanese");
      runtime.Shutdown();
      Damage(store, damaged);
      const std::string damage = ReadFileBytes(store);
      // The name is taken, for root too.
      if (refused) fs::create_directory(folder / aside);
      runtime.Restart();
      runtime.Log().Clear();

      if (refused) {
        for (int time = 0; time < 3; ++time) {
          for (const First what : {first, first == First::Read ? First::Write : First::Read}) {
            if (what == First::Write) EXPECT_THROW(use(what), IoError);
            if (what == First::Read) use(what);
          }
        }
        EXPECT_TRUE(ReadFileBytes(store) == damage) << "left in place";
        EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
                    testing::ElementsAre(testing::HasSubstr("and cannot be set aside: Is a directory")))
            << "once";
        fs::remove(folder / aside);
        runtime.Log().Clear();
        use(First::Write);
      } else {
        use(first);
      }
      EXPECT_TRUE(ReadFileBytes(folder / aside) == damage);
      EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
                  testing::ElementsAre(testing::AllOf(testing::HasSubstr("damaged"), testing::HasSubstr(aside))));
      Preferences::Instance().SetString("language", "Korean");
      runtime.Restart();
      EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean") << "a fresh store";
    }
    ExpectOwnerOnlyFiles(folder);
  }
}

// Another process on the same file is another store over it, with a connection of its own.
TEST(Preferences, SetAsideOnlyTheFileThatWasFoundDamaged) {
  // After this process has met the damage, the damaged file is removed, alone or with its folder, or another process
  // sets it aside and begins a fresh store. The damage in the table is met by a connection that was opened before that.
  // Once nothing holds a removed file, the system may give its number to the fresh store's.
  enum class Then { Removed, RemovedOnceAnotherMetItToo, SetAsideByAnother, RemovedWithItsFolder };
  for (const auto& [damaged, refused, then] :
       Testing::Rows<Damaged, bool, Then>{{Damaged::Header, true, Then::Removed},
                                          {Damaged::Header, true, Then::RemovedOnceAnotherMetItToo},
                                          {Damaged::Header, true, Then::SetAsideByAnother},
                                          {Damaged::Header, true, Then::RemovedWithItsFolder},
                                          {Damaged::Table, false, Then::SetAsideByAnother}}) {
    SCOPED_TRACE(fmt::format("damage in the {}, {}, then {}", damaged == Damaged::Header ? "header" : "table",
                             refused ? "refused" : "allowed",
                             std::array{"removed", "removed once another met it too", "set aside by another",
                                        "removed with its folder"}[static_cast<size_t>(then)]));
    TestRuntime runtime;
    const fs::path folder = runtime->Folders().Internal;
    const fs::path store = folder / "preferences.db";
    const fs::path aside = folder / "preferences.db.damaged-20240315T040000Z";
    Preferences::Instance().SetString("language", "Japanese");
    runtime.Shutdown();
    Damage(store, damaged);
    const std::string damage = ReadFileBytes(store);
    if (refused) fs::create_directory(aside);
    runtime.Restart();
    runtime.Log().Clear();
    Preferences& preferences = Preferences::Instance();
    std::optional<Preferences> other;
    if (refused) {
      EXPECT_EQ(preferences.GetString("language", "fallback"), "fallback");
      EXPECT_THROW(preferences.SetString("language", "Korean"), IoError);
      if (then == Then::RemovedOnceAnotherMetItToo) {
        other.emplace(store);
        EXPECT_EQ(other->GetString("language", "fallback"), "fallback");
      }
      fs::remove(aside);
    }

    if (then == Then::SetAsideByAnother) {
      other.emplace(store);
      EXPECT_EQ(other->GetString("language", "fallback"), "fallback");
      other->SetString("other", "first");
      EXPECT_TRUE(ReadFileBytes(aside) == damage);
    } else if (then == Then::RemovedWithItsFolder) {
      fs::remove_all(folder);
    } else {
      fs::remove(store);
    }
    EXPECT_NO_THROW(preferences.SetString("language", "Korean"));
    if (other) {
      if (then == Then::SetAsideByAnother) EXPECT_EQ(preferences.GetString("other"), "first");
      EXPECT_EQ(other->GetString("language"), "Korean") << "one store for both";
      EXPECT_NO_THROW(other->SetString("other", "later"));
      EXPECT_EQ(preferences.GetString("other"), "later");
      other.reset();
    }
    std::vector<testing::Matcher<std::string>> errors;
    if (refused) errors.push_back(testing::HasSubstr("cannot be set aside"));
    if (then == Then::RemovedOnceAnotherMetItToo) errors.push_back(testing::HasSubstr("cannot be set aside"));
    if (then == Then::SetAsideByAnother) errors.push_back(testing::HasSubstr("a fresh store begins"));
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::ElementsAreArray(errors));

    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
    const bool alone = then == Then::Removed || then == Then::RemovedWithItsFolder;
    EXPECT_EQ(Preferences::Instance().GetString("other", "none"), alone ? "none" : "later");
    std::set<std::string> set_aside;  // with or without their journal
    for (const auto& file : fs::directory_iterator(folder)) {
      const std::string name = file.path().filename();
      if (Contains(name, "damaged") && !name.ends_with("-wal")) set_aside.insert(name);
    }
    EXPECT_EQ(set_aside,
              then == Then::SetAsideByAnother ? std::set<std::string>{aside.filename()} : std::set<std::string>{});
    ExpectOwnerOnlyFiles(folder);
  }
}

// A store that is open when its file is set aside by another process, which met damage that this one did not, or is
// removed, writes to the file at the path: what it wrote to the old one would be lost at the next start.
TEST(Preferences, FollowTheirFileWhenItIsSetAsideOrRemovedWhileOpen) {
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "set aside by another");
    TestRuntime runtime;
    const fs::path store = runtime->Folders().Internal / "preferences.db";
    const auto beside = [](fs::path file, std::string_view suffix) { return file += suffix; };
    Preferences& preferences = Preferences::Instance();
    preferences.SetString("language", "Japanese");
    if (removed) {
      fs::remove(store);
    } else {
      // As the other process does it.
      const fs::path aside = fs::path(store) += ".damaged-20240315T040000Z";
      fs::rename(beside(store, "-wal"), beside(aside, "-wal"));
      fs::rename(store, aside);
      fs::remove(beside(store, "-shm"));
      Preferences(store).SetString("other", "first");
    }
    preferences.SetString("language", "Korean");
    EXPECT_EQ(preferences.GetString("other", "none"), removed ? "none" : "first");
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::IsEmpty());
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
    EXPECT_EQ(Preferences::Instance().GetString("other", "none"), removed ? "none" : "first");
  }
}

TEST(PreferencesDeathTest, KeepWhatWasWrittenJustBeforeAKill) {
  const TempFolder folder;
  const auto write_and_die = [&] {
    Preferences preferences(folder / "preferences.db");
    preferences.SetString("order", "paid");
    std::raise(SIGKILL);
  };
  EXPECT_EXIT(write_and_die(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Preferences(folder / "preferences.db").GetString("order"), "paid");
}

TEST(KeyStore, RevealsASecretOnlyToTheSameInstallation) {
  TestRuntime runtime;
  const std::string encrypted = KeyStore::Instance().Encrypt("hunter2");
  EXPECT_FALSE(Contains(encrypted, "hunter2"));
  ExpectOwnerOnlyFiles(runtime->Folders().Internal);

  runtime.Restart();
  EXPECT_EQ(KeyStore::Instance().Decrypt(encrypted), "hunter2");
  EXPECT_EQ(KeyStore::Instance().Decrypt(encrypted + "x"), std::nullopt);
  EXPECT_EQ(FileKeyStore(runtime->Folders().Data / "other.key").Decrypt(encrypted), std::nullopt);
}

TEST(KeyStore, StartsOverWhenItsKeyIsDamaged) {
  const TempFolder folder;
  ReplaceFile(folder / "key", "short");
  FileKeyStore store(folder / "key");
  EXPECT_EQ(store.Decrypt(store.Encrypt("secret")), "secret");
  ExpectOwnerOnlyFiles(folder.Path());
}

}  // namespace
}  // namespace Tavimor
