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
/// The game must start whatever state the disk is in, so a store that cannot be opened fails only its writes: a full
/// disk still lets it be read, and one that cannot be read at all gives each read its fallback, with one line in the
/// log. Each write tries again to open it fully. A damaged file is the one loss: it is set aside beside the store,
/// as "<name>.damaged-<UTC time>", and a fresh store begins. Until it can be moved, it is a store that cannot be
/// opened. Only the file that was found damaged is moved: where it is gone, a fresh store begins, and where another
/// file has taken its place (another process set it aside), that file is opened. A write that went to a file which has
/// left the path meanwhile is made again to the one there now.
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
