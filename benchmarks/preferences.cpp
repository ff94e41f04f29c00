/*
 * Times 200 integer writes through the preferences store against 200 made with SQLite directly,
 * each of those preparing, running and finalizing its own statement. Both sides write one and the
 * same key and draw from one counter, so each write changes the value stored under it.
 */
#include "platform/storage/preferences.h"

#include <sqlite3.h>

#include "bench.h"

namespace Tavimor::Bench {

/// A write of the store against the same statement on a bare connection, with the same settings, over its own file
/// in the same folder.
Outcome PreferencesWrite() {
  constexpr int kWrites = 200;
  const Testing::TempFolder folder;
  Preferences preferences(folder / "preferences.db");

  sqlite3* bare = nullptr;
  Require(sqlite3_open((folder / "bare.db").c_str(), &bare) == SQLITE_OK, "the bare store opens");
  // Declared after the folder, so the connection closes before the folder goes.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closed(bare, sqlite3_close);
  Require(sqlite3_exec(bare, R"(
    PRAGMA busy_timeout = 5000;
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = FULL;
    PRAGMA secure_delete = ON;
    CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value);
  )",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "the bare store is set up");

  int n = 0;
  const auto write_bare = [&] {
    for (int i = 0; i < kWrites; ++i) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(bare, "INSERT OR REPLACE INTO entries VALUES (?, ?)", -1, &statement, nullptr);
      sqlite3_bind_text(statement, 1, "session", -1, SQLITE_STATIC);
      sqlite3_bind_int(statement, 2, ++n);
      const int status = sqlite3_step(statement);
      // Finalized before the check, because a throw would otherwise leave the statement open, and
      // sqlite3_close refuses a connection that has one.
      sqlite3_finalize(statement);
      Require(status == SQLITE_DONE, "the bare write is done");
    }
  };
  const auto write_store = [&] {
    for (int i = 0; i < kWrites; ++i) preferences.SetInt("session", ++n);
  };
  Outcome outcome = Compare(write_store, write_bare, kWrites);
  // The counter's first value is 1, so this holds for whichever write came last.
  Require(preferences.GetInt("session") > 0, "the store was written");
  return outcome;
}

}  // namespace Tavimor::Bench
