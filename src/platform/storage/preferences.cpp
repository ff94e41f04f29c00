#include "platform/storage/preferences.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/core.h>
#include <sqlite3.h>

#include "base/files.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

// How long SQLite waits for a lock on the store, and so also another process of the app that checks or repairs it.
constexpr std::chrono::milliseconds kPatience{5000};
// How often a use opens the store again where another process has just made it empty.
constexpr int kTries = 3;

// What each connection sets for itself, once it can read the store. Deleted entries are overwritten because they hold
// session tokens.
constexpr const char* kConnect = R"(
  PRAGMA synchronous = FULL;
  PRAGMA secure_delete = ON;
)";
// What the file keeps, set once for every process. The value column has no type, so that SQLite keeps the text "007"
// apart from the number 7.
constexpr const char* kSetUp = R"(
  PRAGMA journal_mode = WAL;
  CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value);
)";
constexpr const char* kSelect = "SELECT value FROM entries WHERE key = ?";
constexpr const char* kStore = "INSERT OR REPLACE INTO entries VALUES (?, ?)";

using Parameter = std::variant<std::string_view, int32_t, float>;
using Cell = std::variant<std::monostate, std::string, int32_t, float>;

int Bind(sqlite3_stmt* statement, int index, const Parameter& parameter) {
  if (const auto* number = std::get_if<int32_t>(&parameter)) return sqlite3_bind_int(statement, index, *number);
  if (const auto* number = std::get_if<float>(&parameter)) return sqlite3_bind_double(statement, index, *number);
  const auto text = std::get<std::string_view>(parameter);
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

Cell FirstCell(sqlite3_stmt* row) {
  switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int(row, 0);
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(row, 0));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      return std::string(text, sqlite3_column_bytes(row, 0));
    }
    default:
      return {};
  }
}

template <typename T>
T ValueOr(std::optional<Cell> cell, T fallback) {
  T* value = cell ? std::get_if<T>(&*cell) : nullptr;
  return std::move(value ? *value : fallback);
}

bool IsDamage(int status) {
  const int primary = status & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Where the index of the journal cannot be made or grown, as on a full disk. A lock that another process holds is no
// such reason.
bool LacksItsIndex(int status) {
  const int primary = status & 0xff;
  return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

}  // namespace

class Preferences::Database {
 public:
  explicit Database(const fs::path& file) : file_(file) {
    const std::lock_guard lock(mutex_);
    Open();
  }

  // Runs one statement as a transaction of its own, and returns the first cell of its result, if it has one. A store
  // that cannot be opened has nothing to give: a read then answers as for a missing key, and only a write fails.
  std::optional<Cell> Run(const char* sql, std::initializer_list<Parameter> parameters, bool writes) {
    const std::lock_guard lock(mutex_);
    try {
      return RunOpened(sql, parameters, writes);
    } catch (const IoError& failure) {
      if (writes) throw IoError(failure.what());  // callers know only this type
      Log::Error("{}. The read gives its default.", failure.what());
      return std::nullopt;
    }
  }

 private:
  /// How the store is held. `Shared` is the usual way. `Alone` keeps the index of the journal in memory rather than
  /// in a file beside the store, which lets a full disk still read it, at the price of locking out other connections.
  enum class Mode { Shared, Alone, None };

  struct Failure : IoError {
    Failure(const fs::path& file, int status)
        : IoError(fmt::format("Cannot use the preferences '{}': {}", file.native(), sqlite3_errstr(status))),
          Status(status) {}
    int Status;
  };

  std::optional<Cell> RunOpened(const char* sql, std::initializer_list<Parameter> parameters, bool writes) {
    const auto start = steady_clock::now();
    if (mode_ == Mode::None || (writes && mode_ == Mode::Alone)) Open();
    for (int tries = 1, repairs = 0;; ++tries) {
      if (mode_ == Mode::None) {
        if (writes) throw Failure(file_, unopened_);
        return std::nullopt;
      }
      try {
        std::optional<Cell> cell = Step(sql, parameters);
        if (writes) hurried_for_writes_ = false;
        return cell;
      } catch (const Failure& failure) {
        if (IsDamage(failure.Status) && repairs++ == 0) {
          Repair(failure.Status, mode_);
        } else if ((failure.Status & 0xff) == SQLITE_ERROR && tries < kTries &&
                   steady_clock::now() - start < kPatience) {
          // Another process has made the store empty, and it or a third may have set it up again since: a fresh
          // connection reads the schema anew, and sets it up where it is not.
          Open();
        } else {
          throw;
        }
      }
    }
  }

  // Opens the store the best way it can be opened now, and repairs it where it proves damaged.
  void Open() {
    mode_ = Mode::None;
    ReplaceALinkIntoNowhere();
    for (const Mode mode : {Mode::Shared, Mode::Alone}) {
      try {
        Connect(mode);
        if (!IsSetUp()) SetUp(mode);
        Opened(mode);
        break;
      } catch (const Failure& failure) {
        IsDamage(failure.Status) ? LetGo() : Disconnect();
        if (mode == Mode::Shared) unopened_ = failure.Status;
        if (IsDamage(failure.Status)) {
          if (!Repair(failure.Status, mode)) return;
          break;
        }
        if (!LacksItsIndex(failure.Status)) break;
      }
    }
    if (mode_ == Mode::Shared) {
      if (std::exchange(degraded_, false)) Log::Info("The preferences '{}' are in full use again", file_.native());
    } else if (!std::exchange(degraded_, true)) {
      Log::Error("Cannot open the preferences '{}': {}. {}", file_.native(), sqlite3_errstr(unopened_),
                 mode_ == Mode::Alone ? "This process keeps them to itself until they can be shared."
                                      : "Each read gives its default until they can be opened.");
    }
  }

  void Connect(Mode mode) {
    Disconnect();
    try {
      CreateFolders(file_.parent_path());
      // SQLite gives its journal the access rights of this file.
      CreateEmptyFile(file_, FileAccess::OwnerOnly);
    } catch (const IoError&) {
      throw Failure(file_, SQLITE_CANTOPEN);
    }
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file_.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    connection_.reset(opened);
    Check(status);
    Check(sqlite3_busy_handler(opened, &Database::WaitForTheStore, this));
    // Only before the journal is first used does this keep its index in memory.
    if (mode == Mode::Alone) Execute("PRAGMA locking_mode = EXCLUSIVE");
    Execute(kConnect);
  }

  // A link whose target lies in a folder that is gone can never hold the store, so a fresh store takes the link's
  // place. Under the lock, so that two processes that find it so do not each replace what the other has begun.
  void ReplaceALinkIntoNowhere() {
    std::error_code ignored;
    if (!fs::is_symlink(file_, ignored) || fs::exists(file_, ignored)) return;
    try {
      CreateEmptyFile(file_, FileAccess::OwnerOnly);  // where the target's folder is there
      return;
    } catch (const FileNotFoundError&) {
    } catch (const IoError&) {
      return;  // not for want of a folder: opening the store says why
    }
    try {
      const auto lock = LockStore();
      if (!fs::is_symlink(file_, ignored) || fs::exists(file_, ignored)) return;
      const fs::path target = fs::read_symlink(file_, ignored);
      FileReplacement fresh(file_, FileAccess::OwnerOnly);
      fresh.Commit();
      Log::Error("The preferences '{}' are a link to '{}', in a folder that is gone. A fresh store takes its place.",
                 file_.native(), target.native());
    } catch (const IoError&) {
      // It stays a store that cannot be opened, and the next use tries again.
    }
  }

  bool IsSetUp() {
    return Step("SELECT 1 FROM sqlite_schema WHERE name = 'entries'", {}) &&
           ValueOr(Step("PRAGMA journal_mode", {}), std::string()) == "wal";
  }

  // A fresh store is set up by one process at a time: SQLite answers several that change its journal mode at once with
  // a lock that it does not wait for.
  void SetUp(Mode mode) {
    Disconnect();
    const auto lock = LockStore();
    Connect(mode);
    if (!IsSetUp()) {
      Execute(kSetUp);
      hurried_for_writes_ = false;
    }
  }

  // Copies the damaged store and its journal beside it, under a name that says so, and makes it empty in place. Every
  // process goes on with the one file, so none has anything to follow. Where the copy cannot be made, nothing is
  // emptied. Gives whether the store is sound now.
  bool Repair(int damage, Mode mode) {
    LetGo();  // never keeps another's repair waiting
    try {
      // Another process that met the same damage may have repaired it already, and written to it since.
      const auto lock = LockStore();
      if (IsDamaged(mode)) {
        RemoveAbandonedCopies();
        const std::vector<fs::path> copies = CopyAside();
        try {
          Reset();
        } catch (const Failure&) {
          RemoveCopies(copies);
          throw;
        }
        Log::Error("The preferences '{}' are damaged ({}). They are kept as '{}', and a fresh store begins.",
                   file_.native(), sqlite3_errstr(damage), copies.front().filename().native());
        Execute(kConnect);
      }
      Opened(mode);
      if (!IsSetUp()) Execute(kSetUp);
      unrepaired_reported_ = false;
      return true;
    } catch (const IoError& failure) {
      LetGo();
      mode_ = Mode::None;
      unopened_ = damage;
      // Each use of the store tries again, and this is said only the first time.
      if (!std::exchange(unrepaired_reported_, true)) {
        Log::Error(
            "The preferences '{}' are damaged ({}), and cannot be set aside: {}. Each read gives its default, "
            "and each write fails, until they can be.",
            file_.native(), sqlite3_errstr(damage), failure.what());
      }
      return false;
    }
  }

  // Connects, and looks at every page.
  bool IsDamaged(Mode mode) {
    try {
      Connect(mode);
      return ValueOr(Step("PRAGMA quick_check", {}), std::string()) != "ok";
    } catch (const Failure& failure) {
      if (IsDamage(failure.Status)) return true;
      throw;
    }
  }

  // Gives the copies, the store's first. Each has no name until it is whole, so that nothing of one outlives a kill.
  std::vector<fs::path> CopyAside() const {
    const Runtime* runtime = Runtime::TryCurrent();
    const auto now = std::chrono::floor<std::chrono::seconds>(runtime ? runtime->Clock().WallTime()
                                                                      : std::chrono::system_clock::now());
    const std::string mark = fmt::format(".damaged-{:%Y%m%dT%H%M%SZ}", now);
    fs::path aside = fs::path(file_) += mark;
    for (int count = 2; FileExists(aside); ++count) aside = fs::path(file_) += fmt::format("{}-{}", mark, count);
    const auto store = CopyStore(aside);
    // SQLite holds no lock on the journal itself, and keeps it beside the file that a link leads to.
    const fs::path journal = sqlite3_filename_wal(sqlite3_db_filename(connection_.get(), "main"));
    std::unique_ptr<FileReplacement> journal_copy;
    if (FileExists(journal)) {
      journal_copy = std::make_unique<FileReplacement>(Journal(aside), FileAccess::OwnerOnly);
      ReadFileInPieces(journal, [&](std::string_view piece) { journal_copy->Write(piece); });
    }
    std::vector<fs::path> copies;
    try {
      store->CommitNew();
      copies.push_back(aside);
      if (journal_copy) {
        journal_copy->CommitNew();
        copies.push_back(Journal(aside));
      }
    } catch (const IoError&) {
      RemoveCopies(copies);
      throw;
    }
    return copies;
  }

  // Read through the connection's own file: closing another descriptor of it would let go of the locks that SQLite
  // holds on it in this process.
  std::unique_ptr<FileReplacement> CopyStore(const fs::path& to) const {
    sqlite3_file* file = nullptr;
    Check(sqlite3_file_control(connection_.get(), "main", SQLITE_FCNTL_FILE_POINTER, static_cast<void*>(&file)));
    sqlite3_int64 size = 0;
    Check(file->pMethods->xFileSize(file, &size));
    auto copy = std::make_unique<FileReplacement>(to, FileAccess::OwnerOnly);
    std::string piece(64 << 10, '\0');
    for (sqlite3_int64 offset = 0; offset < size; offset += static_cast<sqlite3_int64>(piece.size())) {
      piece.resize(static_cast<size_t>(std::min<sqlite3_int64>(size - offset, 64 << 10)));
      Check(file->pMethods->xRead(file, piece.data(), static_cast<int>(piece.size()), offset));
      copy->Write(piece);
    }
    return copy;
  }

  // Where the file system cannot make a file without a name, a copy that a kill interrupted stays under its name aside
  // until a later repair, which meets the same damage.
  void RemoveAbandonedCopies() const {
    try {
      RemoveAbandonedReplacements(file_.parent_path());
    } catch (const IoError& failure) {
      Log::Error("Copies of the preferences that were never finished stay: {}", failure.what());
    }
  }

  static void RemoveCopies(const std::vector<fs::path>& copies) {
    std::error_code ignored;
    for (const fs::path& copy : copies) fs::remove(copy, ignored);
  }

  static fs::path Journal(fs::path store) { return store += "-wal"; }

  // As SQLite documents for a file too damaged to be read. A connection of another process that holds the store in
  // the meantime goes on with the empty store.
  void Reset() {
    sqlite3* connection = connection_.get();
    Check(sqlite3_db_config(connection, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr));
    const int status = sqlite3_exec(connection, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    Check(status);
    hurried_for_writes_ = false;
  }

  void Opened(Mode mode) { mode_ = mode; }

  // Once a wait for a lock has run out, a process that is stopped, or one that keeps a damaged store open, may hold it
  // for long. Until this process has that lock again, each use that needs it takes it only where it is free at once,
  // so that such a holder makes no later use wait again, whatever the store's state. A lock that is had after a wait
  // within the bound is no such sign.

  // The lock that the app's processes share for the steps that must not interleave.
  std::optional<FolderLock> LockStore() {
    const bool hurried = std::exchange(hurried_for_lock_, false);
    try {
      return std::optional<FolderLock>(std::in_place, file_.parent_path(),
                                       hurried ? std::chrono::milliseconds(0) : kPatience);
    } catch (const FileNotFoundError&) {
      hurried_for_lock_ = hurried;
      throw Failure(file_, SQLITE_CANTOPEN);
    } catch (const IoError&) {
      hurried_for_lock_ = true;
      throw Failure(file_, SQLITE_BUSY);
    }
  }

  // SQLite's busy handler: it asks again after each try that found its lock taken, and counts the tries of one
  // statement from 0. A statement that writes, the repair's and the set-up's included, has the lock once it succeeds.
  static int WaitForTheStore(void* database, int tries) {
    auto& self = *static_cast<Database*>(database);
    if (self.hurried_for_writes_) return 0;
    const auto now = steady_clock::now();
    if (tries == 0) self.busy_since_ = now;
    const auto left = kPatience - (now - self.busy_since_);
    if (left <= steady_clock::duration::zero()) {
      self.hurried_for_writes_ = true;
      return 0;
    }
    // As SQLite's own time-out waits: at first briefly, as most locks are let go of at once.
    constexpr std::array<int, 12> kPauses{1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const std::chrono::milliseconds pause(kPauses[std::min<size_t>(static_cast<size_t>(tries), kPauses.size() - 1)]);
    std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, left));
    return 1;
  }

  std::optional<Cell> Step(const char* sql, std::initializer_list<Parameter> parameters) {
    sqlite3_stmt* prepared = nullptr;
    Check(sqlite3_prepare_v2(connection_.get(), sql, -1, &prepared, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    for (int index = 0; const Parameter& parameter : parameters) Check(Bind(prepared, ++index, parameter));

    const int status = sqlite3_step(prepared);
    if (status == SQLITE_ROW) return FirstCell(prepared);
    Check(status);
    return std::nullopt;
  }

  void Execute(const char* sql) { Check(sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr)); }

  void Disconnect() { connection_.reset(); }

  // Closes a connection to a damaged store without moving its journal into it, so that both are copied as they were.
  void LetGo() {
    if (connection_) sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Disconnect();
  }

  void Check(int status) const {
    if (status != SQLITE_OK && status != SQLITE_DONE) throw Failure(file_, status);
  }

  fs::path file_;
  std::mutex mutex_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
  Mode mode_ = Mode::None;
  int unopened_ = SQLITE_OK;
  // Whether the store has been logged as not fully usable, so that it is logged once.
  bool degraded_ = false;
  bool unrepaired_reported_ = false;
  // Whether a wait for the lock of the set-up and the repair, or for SQLite's lock of a write, has run out.
  bool hurried_for_lock_ = false;
  bool hurried_for_writes_ = false;
  steady_clock::time_point busy_since_;
};

Preferences& Preferences::Instance() { return Runtime::Current().Get<Preferences>(); }

std::shared_ptr<Preferences> Preferences::MakeDefault() {
  return std::make_shared<Preferences>(Runtime::Current().Folders().Internal / "preferences.db");
}

Preferences::Preferences(const fs::path& file) : database_(std::make_unique<Database>(file)) {}

Preferences::~Preferences() = default;

bool Preferences::HasKey(std::string_view key) const { return database_->Run(kSelect, {key}, false).has_value(); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  return ValueOr(database_->Run(kSelect, {key}, false), std::string(fallback));
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
  return ValueOr(database_->Run(kSelect, {key}, false), fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  return ValueOr(database_->Run(kSelect, {key}, false), fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  database_->Run(kStore, {key, value}, true);
}

void Preferences::SetInt(std::string_view key, int32_t value) { database_->Run(kStore, {key, value}, true); }

void Preferences::SetFloat(std::string_view key, float value) { database_->Run(kStore, {key, value}, true); }

void Preferences::DeleteKey(std::string_view key) { database_->Run("DELETE FROM entries WHERE key = ?", {key}, true); }

void Preferences::DeleteAll() { database_->Run("DELETE FROM entries", {}, true); }

}  // namespace Tavimor
