#include "platform/storage/preferences.h"

#include <initializer_list>
#include <mutex>
#include <optional>
#include <variant>

#include <fmt/core.h>
#include <sqlite3.h>

#include "base/files.h"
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

template <typename T>
T ValueOr(std::optional<Cell> cell, T fallback) {
  T* value = cell ? std::get_if<T>(&*cell) : nullptr;
  return std::move(value ? *value : fallback);
}

}  // namespace

class Preferences::Database {
 public:
  explicit Database(const std::filesystem::path& file) : file_(file) {
    CreateFolders(file.parent_path());
    // SQLite gives its journal the access rights of this file.
    if (!FileExists(file)) ReplaceFile(file, "", FileAccess::OwnerOnly);

    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    connection_.reset(opened);
    Check(status);
    Check(sqlite3_exec(opened, kSetUp, nullptr, nullptr, nullptr));
  }

  // Runs one statement as a transaction of its own, and returns the first cell of its result, if it has one.
  std::optional<Cell> Run(const char* sql, std::initializer_list<Parameter> parameters) {
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* prepared = nullptr;
    Check(sqlite3_prepare_v2(connection_.get(), sql, -1, &prepared, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    for (int index = 0; const Parameter& parameter : parameters) Check(Bind(prepared, ++index, parameter));

    const int status = sqlite3_step(prepared);
    if (status == SQLITE_ROW) return FirstCell(prepared);
    Check(status);
    return std::nullopt;
  }

 private:
  void Check(int status) const {
    if (status == SQLITE_OK || status == SQLITE_DONE) return;
    throw IoError(fmt::format("Cannot use the preferences '{}': {}", file_.native(), sqlite3_errstr(status)));
  }

  std::filesystem::path file_;
  std::mutex mutex_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
};

Preferences& Preferences::Instance() { return Runtime::Current().Get<Preferences>(); }

std::shared_ptr<Preferences> Preferences::MakeDefault() {
  return std::make_shared<Preferences>(Runtime::Current().Folders().Internal / "preferences.db");
}

Preferences::Preferences(const std::filesystem::path& file) : database_(std::make_unique<Database>(file)) {}

Preferences::~Preferences() = default;

bool Preferences::HasKey(std::string_view key) const { return database_->Run(kSelect, {key}).has_value(); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  return ValueOr(database_->Run(kSelect, {key}), std::string(fallback));
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
  return ValueOr(database_->Run(kSelect, {key}), fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  return ValueOr(database_->Run(kSelect, {key}), fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) { database_->Run(kStore, {key, value}); }

void Preferences::SetInt(std::string_view key, int32_t value) { database_->Run(kStore, {key, value}); }

void Preferences::SetFloat(std::string_view key, float value) { database_->Run(kStore, {key, value}); }

void Preferences::DeleteKey(std::string_view key) { database_->Run("DELETE FROM entries WHERE key = ?", {key}); }

void Preferences::DeleteAll() { database_->Run("DELETE FROM entries", {}); }

}  // namespace Tavimor
