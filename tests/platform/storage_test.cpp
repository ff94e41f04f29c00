#include <array>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "base/files.h"
#include "base/text.h"
#include "platform/storage/key_store.h"
#include "platform/storage/preferences.h"
#include "support/rows.h"
#include "support/temp_folder.h"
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

// Another process is setting a fresh store up, under the lock that the app's processes share. Two that change its
// journal and make its table at the same moment may be refused at once, so this one waits for the other's set-up.
TEST(Preferences, WaitForTheSetUpOfAFreshStoreThatAnotherHasBegun) {
  const TempFolder folder;
  std::optional<FolderLock> setting_up(std::in_place, folder.Path(), std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  const std::jthread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    setting_up.reset();
  });
  Preferences preferences(folder / "preferences.db");
  preferences.SetInt("key", 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(preferences.GetInt("key"), 1);
}

enum class Damaged { Header, Table };

ino_t Inode(const fs::path& file) {
  struct stat status{};
  stat(file.c_str(), &status);
  return status.st_ino;
}

// The header and the schema are on the first page, of 4 KiB: with that one sound, the store opens, and only a
// statement meets the damage. As on a disk, the file is damaged in place, and stays the same file.
void Damage(const fs::path& store, Damaged damaged) {
  std::string bytes = ReadFileBytes(store);
  std::fill(bytes.begin() + (damaged == Damaged::Header ? 0 : 4096), bytes.end(), 'x');
  std::ofstream(store, std::ios::in | std::ios::out | std::ios::binary) << bytes;
}

TEST(Preferences, SetADamagedFileAsideAndBeginAFreshStoreAsSoonAsItCanBeCopied) {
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
                    testing::ElementsAre(testing::AllOf(testing::HasSubstr("and cannot be set aside"),
                                                        testing::HasSubstr("File exists"))))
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

// The store stays the file that it is, and another connection that had it open goes on with it.
TEST(Preferences, MakeADamagedStoreEmptyInPlaceForEveryConnection) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  const fs::path store = folder / "preferences.db";
  Preferences::Instance().SetString("language", "Japanese");
  runtime.Restart();
  // Both have read only the first page, which holds the schema.
  Preferences::Instance();
  Preferences other(store);
  const ino_t inode = Inode(store);
  Damage(store, Damaged::Table);
  runtime.Log().Clear();

  EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
  Preferences::Instance().SetString("first", "kept");
  EXPECT_EQ(other.GetString("language", "fallback"), "fallback");
  EXPECT_EQ(other.GetString("first"), "kept");
  other.SetString("second", "kept too");
  EXPECT_EQ(Preferences::Instance().GetString("second"), "kept too");
  EXPECT_EQ(runtime.Log().Count("a fresh store begins"), 1);
  EXPECT_EQ(Inode(store), inode) << "the same file";
  EXPECT_TRUE(FileExists(folder / "preferences.db.damaged-20240315T040000Z"));
  EXPECT_FALSE(FileExists(folder / "preferences.db.damaged-20240315T040000Z-2"));
}

// Another connection made the store empty, and has yet to set it up again.
TEST(Preferences, SetUpAStoreThatAnotherConnectionHasMadeEmpty) {
  for (const auto& [writes, schema_changed] :
       Testing::Rows<bool, bool>{{false, false}, {true, false}, {false, true}, {true, true}}) {
    SCOPED_TRACE(fmt::format("{}, schema {}", writes ? "a write" : "a read", schema_changed ? "changed" : "as it was"));
    const TempFolder folder;
    Preferences preferences(folder / "preferences.db");
    preferences.SetString("language", "Japanese");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "preferences.db").c_str(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    // A connection that reads the schema anew finds no table; one that goes by the schema it read before finds no page.
    if (schema_changed) {
      EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE other (a); DROP TABLE other", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    if (writes) {
      EXPECT_NO_THROW(preferences.SetString("language", "Korean"));
      EXPECT_EQ(preferences.GetString("language"), "Korean");
    } else {
      EXPECT_EQ(preferences.GetString("language", "fallback"), "fallback");
    }
    sqlite3_close(other);
    EXPECT_FALSE(FileExists(folder / "preferences.db.damaged-20240315T040000Z")) << "nothing damaged";
  }
}

// The process that made it empty holds the lock of the set-up past its bound: it may be stopped.
TEST(Preferences, GiveFallbacksForAStoreMadeEmptyWhoseSetUpIsHeldUp) {
  const TempFolder folder;
  Preferences preferences(folder / "preferences.db");
  preferences.SetString("language", "Japanese");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "preferences.db").c_str(), &other), SQLITE_OK);
  {
    const FolderLock lock(folder.Path(), std::chrono::seconds(1));
    sqlite3_db_config(other, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    // So that this connection reads the schema anew, and finds no table.
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE other (a); DROP TABLE other", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (int use = 0; use < 3; ++use) {
      EXPECT_EQ(preferences.GetString("language", "fallback"), "fallback");
      EXPECT_THROW(preferences.SetString("language", "Korean"), IoError);
    }
  }
  preferences.SetString("language", "Korean");
  EXPECT_EQ(preferences.GetString("language"), "Korean");
}

void Execute(sqlite3* connection, const char* sql) {
  ASSERT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Only a wait that has run out hints at a holder that has stopped. SQLite answers at once a change of the journal that
// would wait for a write that waits in turn for it, and other connections hold their reads and writes for a moment.
TEST(Preferences, WaitForEveryLockThatIsHeldOnlyForAMoment) {
  const TempFolder folder;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "preferences.db").c_str(), &other), SQLITE_OK);
  Execute(other, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value); BEGIN IMMEDIATE");
  const auto start = std::chrono::steady_clock::now();
  Preferences preferences(folder / "preferences.db");
  EXPECT_THROW(preferences.SetInt("count", 0), IoError) << "its journal cannot be changed";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "a quick answer";
  Execute(other, "COMMIT");

  // The first sets up the journal, which waits for the read.
  for (const char* held : {"BEGIN; SELECT * FROM entries", "BEGIN IMMEDIATE", "BEGIN IMMEDIATE"}) {
    Execute(other, held);
    const std::jthread commit([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Execute(other, "COMMIT");
    });
    EXPECT_NO_THROW(preferences.SetString("held", held)) << held;
  }
  sqlite3_close(other);
  EXPECT_EQ(preferences.GetString("held"), "BEGIN IMMEDIATE");
}

// A link that leads to no file, which SQLite alone would not create.
TEST(Preferences, BeginAFreshStoreAtALinkToNothing) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  fs::create_directories(folder);
  fs::create_symlink("elsewhere.db", folder / "preferences.db");
  Preferences::Instance().SetString("language", "Korean");
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
  EXPECT_TRUE(FileExists(folder / "elsewhere.db"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::IsEmpty());
}

// Such a link can never hold the store, whether it leads there directly or through a second link.
TEST(Preferences, BeginAFreshStoreInPlaceOfALinkIntoAFolderThatIsGone) {
  for (const bool through_another : {false, true}) {
    SCOPED_TRACE(through_another ? "through another link" : "directly");
    TestRuntime runtime;
    const fs::path folder = runtime->Folders().Internal;
    fs::create_directories(folder);
    const fs::path gone = folder / "gone/elsewhere.db";
    fs::create_symlink(through_another ? folder / "other" : gone, folder / "preferences.db");
    if (through_another) fs::create_symlink(gone, folder / "other");
    Preferences::Instance().SetString("language", "Korean");
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
                testing::ElementsAre(testing::HasSubstr("in a folder that is gone. A fresh store takes its place")));
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
    EXPECT_FALSE(fs::is_symlink(folder / "preferences.db"));
    EXPECT_FALSE(fs::exists(folder / "gone"));
  }
}

// A table that lacks the column that a read asks for, as another program may leave: SQLite refuses the statement
// whenever it is asked.
TEST(Preferences, GiveTheFallbackOfEveryReadThatFailsAndFailOnlyTheWrites) {
  TestRuntime runtime;
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  fs::create_directories(store.parent_path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  runtime.Log().Clear();
  EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
  EXPECT_EQ(Preferences::Instance().GetInt("count", 7), 7);
  EXPECT_FALSE(Preferences::Instance().HasKey("language"));
  EXPECT_EQ(runtime.Log().Count("The read gives its default"), 3) << "one line each";
  EXPECT_THROW(Preferences::Instance().SetString("language", "Korean"), IoError);
}

// Where the file system cannot make a file without a name, a kill during the copy leaves it aside: the repair of the
// same damage by the next process removes it, and leaves what a process that is still there writes.
TEST(Preferences, RemoveTheCopiesThatAKillLeftAsideBeforeTheyCopyAgain) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  Preferences::Instance().SetString("language", "Japanese");
  runtime.Shutdown();
  const std::string killed = Testing::AsideName("1"), working = Testing::AsideName("2", getppid());
  for (const std::string& aside : {killed, working}) ReplaceFile(folder / aside, "half");
  Damage(folder / "preferences.db", Damaged::Header);
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
  EXPECT_TRUE(runtime.Log().Contains("a fresh store begins"));
  EXPECT_FALSE(fs::exists(folder / killed));
  EXPECT_TRUE(fs::exists(folder / working));
}

// SQLite keeps the journal beside the file that the link leads to.
TEST(Preferences, CopyADamagedStoreAtALinkWithItsJournal) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  fs::create_directories(folder);
  fs::create_symlink("elsewhere.db", folder / "preferences.db");
  for (int n = 0; n < 100; ++n) Preferences::Instance().SetString(fmt::format("more {}", n), std::string(100, '-'));
  runtime.Restart();
  // While another connection has it, the journal is neither moved into the store nor removed.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "elsewhere.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "SELECT * FROM entries", nullptr, nullptr, nullptr), SQLITE_OK);
  Preferences::Instance().SetString("language", "Japanese");
  runtime.Shutdown();
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(other);
  const std::string journal = ReadFileBytes(folder / "elsewhere.db-wal");
  ASSERT_FALSE(journal.empty());
  Damage(folder / "elsewhere.db", Damaged::Table);

  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("more 99", "fallback"), "fallback");
  EXPECT_TRUE(runtime.Log().Contains("a fresh store begins"));
  EXPECT_TRUE(ReadFileBytes(folder / "preferences.db.damaged-20240315T040000Z-wal") == journal);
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
