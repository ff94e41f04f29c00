#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

// Every failure here is an `IoError` that names the path and the system's reason.
namespace Tavimor {

/// The file, or a folder on the way to it, does not exist.
class FileNotFoundError : public IoError {
 public:
  using IoError::IoError;
};

/// False for a folder.
bool FileExists(const std::filesystem::path& path);

std::string ReadFileBytes(const std::filesystem::path& path);
/// The file as `DecodeText` reads it: valid UTF-8 without a byte-order mark.
std::string ReadFileText(const std::filesystem::path& path);
/// Hands the file to `consume` piece by piece, so that memory does not grow with it.
void ReadFileInPieces(const std::filesystem::path& path, const std::function<void(std::string_view)>& consume);

/// Creates the folder and those above it, where they are missing.
void CreateFolders(const std::filesystem::path& folder);
/// A missing file is no error.
void RemoveFile(const std::filesystem::path& path);

enum class FileAccess { Default, OwnerOnly };

/// Creates or replaces a file in a folder that exists. Whatever happens meanwhile, a power cut included, the path holds
/// either all of the old content or all of the new.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Default);

/// Creates an empty file where the path holds none, or where it is a link to a file that does not exist, and says
/// whether it did. It never replaces or empties one, so processes that find the file missing at the same time all go on
/// with the one that was created first.
bool CreateEmptyFile(const std::filesystem::path& path, FileAccess access = FileAccess::Default);

/// Holds the folder's lock while it lives: others that take it wait until it is let go, or for `patience` at most, and
/// then fail. This is advice between those who take it, about steps that must not interleave; it keeps nobody else out.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int descriptor_;
};

/// `ReplaceFile` for content that arrives in pieces. It is written aside, and takes the place of the file at `Commit`;
/// without a commit nothing is left behind. Where the file system allows, it has no name until then, so that nothing of
/// it outlives a kill either. One thread uses it at a time.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path path, FileAccess access = FileAccess::Default);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  /// Ends the writing and makes the content durable, still aside. For callers that commit several files together.
  void Finish();
  void Commit();
  /// Commits only where the path holds nothing, not even a link, and fails otherwise: the path then stays as it is.
  void CommitNew();
  /// Commits them in this order, and syncs each of their folders once.
  static void CommitAll(const std::vector<std::unique_ptr<FileReplacement>>& files);

 private:
  /// Gives the folder, which has yet to be synced.
  std::filesystem::path TakePlace();
  /// Gives the unnamed file a name, which must be free.
  void Name(const std::filesystem::path& name) const;

  std::filesystem::path path_;
  std::filesystem::path aside_;  // empty once committed
  int descriptor_ = -1;          // -1 once finished
  bool unnamed_ = false;         // whether the file has no name yet
  size_t unflushed_ = 0;
};

/// Deletes, in `folder` and below, what other processes had written aside when they were killed: what a process that is
/// still there writes stays.
void RemoveAbandonedReplacements(const std::filesystem::path& folder);

/// Whether `name` can only mean an entry of the folder that it is appended to: it has no separator and no NUL, and is
/// not empty, "." or "..".
bool IsPlainFileName(std::string_view name);

/// Whether `path` is `folder` or lies below it, once "." and ".." are resolved. Links are not followed.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace Tavimor
