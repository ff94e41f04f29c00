#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Tavimor {

/// The persistent key-value store, usable from any thread. Sessions and orders live here, so a write is on the disk
/// when it returns, and there is nothing to flush. Failures are `IoError`s.
///
/// Every process of the app uses the one file at the store's path for as long as it runs, and sees every change
/// through SQLite's own locks. A file that another program removes or renames while the store is open is outside what
/// it promises, as it is for SQLite.
///
/// The game must start whatever state the disk is in, so a store that cannot be opened fails only its writes: a full
/// disk still lets it be read, and one that cannot be read at all gives each read its fallback, with one line in the
/// log. Each write tries again to open it fully. A damaged file is the one loss: it is copied beside the store with its
/// journal, as "<name>.damaged-<UTC time>", and made empty in place. The check and the repair wait 5 s at most for a
/// lock that the app's processes share, and SQLite empties a file with a damaged header only once no other process
/// holds it. Until the repair can be made, the store is one that cannot be opened, and each use tries again. Once a
/// wait for a lock has run out, here or in SQLite for a write, each later use that needs that lock takes it only where
/// it is free at once, until this process has had it again: a process that is stopped while it holds it makes the
/// others wait once, whatever the store's state.
///
/// A key holds a text, an integer or a float. Asked for another of the three, it gives the fallback.
class Preferences {
 public:
  /// The app's store, in its internal folder.
  static Preferences& Instance();
  static std::shared_ptr<Preferences> MakeDefault();

  explicit Preferences(const std::filesystem::path& file);
  ~Preferences();

  bool HasKey(std::string_view key) const;

  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);

  /// A missing key is no error.
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  class Database;
  std::unique_ptr<Database> database_;
};

}  // namespace Tavimor
