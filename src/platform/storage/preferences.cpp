#include "platform/storage/preferences.h"

#include <initializer_list>
#include <mutex>
#include <optional>
#include <variant>

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace {

// The value column has no type, so that SQLite keeps the text "007" apart from the number 7. Deleted entries are
// overwritten because they hold session tokens.
constexpr const char* kSetUp = R"(
  PRAGMA busy_timeout = 5000;
  PRAGMA journal_mode = WAL;
  PRAGMA synchronous = FULL;
  PRAGMA secure_delete = ON;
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

/// Tells one file from another, whatever path names it: a file keeps it through a rename, and another file at the same
/// path has another.
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// Nothing where the path names no file; `error` says why where it cannot be known.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  struct stat status{};
  if (stat(path.c_str(), &status) == 0) return FileIdentity{status.st_dev, status.st_ino};
  if (errno != ENOENT) error.assign(errno, std::generic_category());
  return std::nullopt;
}

/// A file held by a descriptor that cannot read it, so that its identity stays its own: once nothing holds a file that
/// has been deleted, the system may give its number to the next file it makes. Unlike a descriptor that reads, closing
/// this one leaves the locks that SQLite holds on the same file in place.
class HeldFile {
 public:
  /// Nothing where the path names no file, or it cannot be held.
  static std::optional<HeldFile> At(const std::filesystem::path& path) {
    HeldFile file(open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat status{};
    if (file.descriptor_ < 0 || fstat(file.descriptor_, &status) != 0) return std::nullopt;
    file.identity_ = {status.st_dev, status.st_ino};
    return file;
  }

  HeldFile(HeldFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)), identity_(other.identity_) {}
  HeldFile& operator=(HeldFile&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(identity_, other.identity_);
    return *this;
  }
  ~HeldFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  const FileIdentity& Identity() const { return identity_; }

 private:
  explicit HeldFile(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
  FileIdentity identity_;
};

template <typename T>
T ValueOr(std::optional<Cell> cell, T fallback) {
  T* value = cell ? std::get_if<T>(&*cell) : nullptr;
  return std::move(value ? *value : fallback);
}

}  // namespace

class Preferences::Database {
 public:
  explicit Database(const std::filesystem::path& file) : file_(file) {
    const std::lock_guard lock(mutex_);
    Open();
  }

  // Runs one statement as a transaction of its own, and returns the first cell of its result, if it has one. A store
  // that cannot be opened has nothing to give: a read then answers as for a missing key, and only a write fails.
  std::optional<Cell> Run(const char* sql, std::initializer_list<Parameter> parameters, bool writes) {
    const std::lock_guard lock(mutex_);
    try {
      return RunOpened(sql, parameters, writes);
    } catch (const Failure& failure) {
      throw IoError(failure.what());  // callers know only this type
    }
  }

 private:
  /// How the store is held. `Shared` is the usual way. `Alone` keeps the index of the journal in memory rather than
  /// in a file beside the store, which lets a full disk still read it, at the price of locking out other connections.
  enum class Mode { Shared, Alone, None };

  struct Failure : IoError {
    Failure(const std::filesystem::path& file, int status)
        : IoError(fmt::format("Cannot use the preferences '{}': {}", file.native(), sqlite3_errstr(status))),
          Status(status) {}
    int Status;
  };

  /// A file that was found damaged, and has yet to be set aside. It is the one that the connection had open, which
  /// need not be the one that the path names now: another process may have set it aside itself, or someone removed
  /// it. Nothing where it is not known which file the connection had.
  struct Damage {
    int Status;
    std::optional<HeldFile> File;
    bool Reported = false;
  };

  static bool IsDamage(int status) {
    const int primary = status & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  }

  // Opens the store the best way it can be opened now. A file that stays damaged, because it cannot be set aside, is
  // not opened at all: it has nothing sound to give.
  void Open() {
    Disconnect();
    mode_ = Mode::None;
    for (const Mode mode : {Mode::Shared, Mode::Alone}) {
      try {
        ConnectUndamaged(mode);
        mode_ = mode;
        break;
      } catch (const Failure& failure) {
        if (mode == Mode::Shared) unopened_ = failure.Status;
      }
      if (damage_) break;
    }
    if (damage_) {
      unopened_ = damage_->Status;  // set-aside has said so
    } else if (mode_ == Mode::Shared) {
      if (std::exchange(degraded_, false)) Log::Info("The preferences '{}' are in full use again", file_.native());
    } else if (!std::exchange(degraded_, true)) {
      Log::Error("Cannot open the preferences '{}': {}. {}", file_.native(), sqlite3_errstr(unopened_),
                 mode_ == Mode::Alone ? "This process keeps them to itself until they can be shared."
                                      : "Each read gives its default until they can be opened.");
    }
  }

  // Connects, and where the file proves damaged, sets it aside and connects to a fresh store, once.
  void ConnectUndamaged(Mode mode) {
    for (bool fresh = false;; fresh = true) {
      if (damage_ && !SetAside()) throw Failure(file_, damage_->Status);
      try {
        return Connect(mode);
      } catch (const Failure& failure) {
        if (fresh || !IsDamage(failure.Status)) throw;
        damage_ = Damage{failure.Status, std::move(opened_)};
      }
    }
  }

  void Connect(Mode mode) {
    Disconnect();
    try {
      CreateFolders(file_.parent_path());
      // SQLite gives its journal the access rights of this file. It is created only where nothing is, and never
      // between the steps of a set-aside, whose leftovers it would otherwise meet. What is left beside a file that is
      // gone belongs to it, and would be taken for the fresh store's: a process that still has it open keeps using
      // them.
      if (!FileExists(file_)) {
        const FolderLock lock(file_.parent_path());
        if (!FileExists(file_)) {
          RemoveFile(std::filesystem::path(file_) += "-wal");
          RemoveFile(std::filesystem::path(file_) += "-shm");
        }
        CreateEmptyFile(file_, FileAccess::OwnerOnly);
      }
    } catch (const IoError&) {
      throw Failure(file_, SQLITE_CANTOPEN);
    }
    // SQLite opens its file at once, and reads it later. Where the path names the held file after that too, it is the
    // file that SQLite has; where the path changed meanwhile, which one SQLite has is not known.
    auto held = HeldFile::At(file_);
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file_.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    connection_.reset(opened);
    Check(status);
    std::error_code error;
    if (held && IdentityAt(file_, error) == held->Identity()) opened_ = std::move(held);
    // Only before the journal is first used does this keep its index in memory.
    if (mode == Mode::Alone) Check(sqlite3_exec(opened, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr));
    Check(sqlite3_exec(opened, kSetUp, nullptr, nullptr, nullptr));
  }

  // Moves the damaged store and its journal aside, under a name that says so, and leaves their place to a fresh store.
  // Where either cannot be moved, both stay where they are: a journal left beside a fresh store is lost. Returns
  // whether the damage is done with: moved, or no longer at the path.
  //
  // Another process may set the same damage aside, and begin a fresh store, at any time. Whoever moves names in the
  // folder, or creates the store, holds its lock meanwhile, so that the file checked here is the one moved, and the
  // journal and index beside it are its own.
  bool SetAside() {
    namespace fs = std::filesystem;
    Disconnect();
    std::error_code error;
    std::optional<FolderLock> lock;
    try {
      lock.emplace(file_.parent_path());
    } catch (const FileNotFoundError&) {
      return Forget("are no longer there, and a fresh store begins");  // nor is their folder
    } catch (const IoError& failure) {
      return Refused(failure.what());
    }
    const auto now_there = IdentityAt(file_, error);
    if (error) return Refused(error.message());
    if (!now_there) return Forget("are no longer there, and a fresh store begins");
    // A file that is not known to be the damaged one is opened as any store is, and its own damage found again.
    if (!damage_->File) return Forget("may have been replaced, and the file in their place is opened");
    if (*now_there != damage_->File->Identity())
      return Forget("have been replaced, and the file in their place is opened");

    const Runtime* runtime = Runtime::TryCurrent();
    const auto now = std::chrono::floor<std::chrono::seconds>(runtime ? runtime->Clock().WallTime()
                                                                      : std::chrono::system_clock::now());
    const std::string mark = fmt::format(".damaged-{:%Y%m%dT%H%M%SZ}", now);
    fs::path aside = fs::path(file_) += mark;
    for (int count = 2; FileExists(aside); ++count) aside = fs::path(file_) += fmt::format("{}-{}", mark, count);
    const auto journal = [](fs::path store) { return store += "-wal"; };

    fs::rename(journal(file_), journal(aside), error);
    const bool journal_moved = !error;
    if (error == std::errc::no_such_file_or_directory) error.clear();
    if (!error) {
      fs::rename(file_, aside, error);
      std::error_code ignored;
      if (error && journal_moved) fs::rename(journal(aside), journal(file_), ignored);
    }
    if (error) return Refused(error.message());
    // The index is rebuilt from a store and its journal.
    fs::remove(fs::path(file_) += "-shm", error);
    Log::Error("The preferences '{}' are damaged ({}). They are kept as '{}', and a fresh store begins.",
               file_.native(), sqlite3_errstr(damage_->Status), aside.filename().native());
    damage_.reset();
    return true;
  }

  bool Refused(std::string_view reason) {
    // Each use of the store tries again, and this is said only the first time.
    if (!std::exchange(damage_->Reported, true)) {
      Log::Error(
          "The preferences '{}' are damaged ({}), and cannot be set aside: {}. Each read gives its default, "
          "and each write fails, until they can be.",
          file_.native(), sqlite3_errstr(damage_->Status), reason);
    }
    return false;
  }

  bool Forget(std::string_view what) {
    Log::Info("The damaged preferences '{}' {}.", file_.native(), what);
    damage_.reset();
    return true;
  }

  std::optional<Cell> RunOpened(const char* sql, std::initializer_list<Parameter> parameters, bool writes) {
    if (mode_ == Mode::None || (writes && mode_ == Mode::Alone)) Open();
    for (bool fresh = false;; fresh = true) {
      if (mode_ == Mode::None) {
        if (writes) throw Failure(file_, unopened_);
        return std::nullopt;
      }
      try {
        auto cell = Step(sql, parameters);
        // A write to a file that has left the path, before it or while it went, is lost: it is written again to the
        // file that is there now. Each write leaves the same store when it is done twice.
        if (!writes || fresh || !Moved()) return cell;
      } catch (const Failure& failure) {
        if (fresh || !IsDamage(failure.Status)) throw;
        damage_ = Damage{failure.Status, std::move(opened_)};
      }
      Open();
    }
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

  // Whether the connection's file is no longer the one at the path: another process has set it aside, or someone
  // removed it. Only a write asks, as a read is the more frequent call, and the next write follows the path.
  bool Moved() const {
    std::error_code error;
    return opened_ && IdentityAt(file_, error) != opened_->Identity() && !error;
  }

  void Disconnect() {
    connection_.reset();
    opened_.reset();
  }

  void Check(int status) const {
    if (status != SQLITE_OK && status != SQLITE_DONE) throw Failure(file_, status);
  }

  std::filesystem::path file_;
  std::mutex mutex_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
  // The file that the connection has open, where that is known.
  std::optional<HeldFile> opened_;
  Mode mode_ = Mode::None;
  int unopened_ = SQLITE_OK;
  // Whether the store has been logged as not fully usable, so that it is logged once.
  bool degraded_ = false;
  std::optional<Damage> damage_;
};

Preferences& Preferences::Instance() { return Runtime::Current().Get<Preferences>(); }

std::shared_ptr<Preferences> Preferences::MakeDefault() {
  return std::make_shared<Preferences>(Runtime::Current().Folders().Internal / "preferences.db");
}

Preferences::Preferences(const std::filesystem::path& file) : database_(std::make_unique<Database>(file)) {}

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
