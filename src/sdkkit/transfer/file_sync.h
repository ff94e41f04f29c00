#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/json/fields.h"
#include "base/ordered_map.h"
#include "sdkkit/common.h"

/// Mirrors a folder of a web server into the data folder. Usable from any thread; the tasks end on the pool.
namespace ViviRor::Util::FileSync {

inline constexpr std::string_view kManifestFile = "manifest.json";
const std::filesystem::path& kClientRootDir();

struct FileEntry {
  /// Relative to the folder, with either slash as the separator.
  std::string path;
  std::string md5;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("path", &FileEntry::path).Required(),
                        Json::Field("md5", &FileEntry::md5).Required());
  }
};

/// The server's list of every file in the folder.
struct Manifest {
  std::vector<FileEntry> files;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("files", &Manifest::files).Required()); }
};

enum class FileSyncResult { UpToDate, Downloaded, DownloadFailed };

/// By local path, in the order of the manifest.
using SyncResults = OrderedMap<std::string, FileSyncResult>;

/// Deletes the files that the manifest does not list, and downloads those that differ. An entry that leads out of the
/// folder fails. Nothing is touched, and the result is empty, when there is no readable manifest or `syncFolder` does
/// not lie below the data folder. Ends with `ArgumentError` when the manifest lists a file twice.
Task<SyncResults> SyncFileWithServer(std::string remoteUrl, std::string syncFolder);

/// The same, giving the paths that were downloaded.
Task<std::vector<std::string>> Refresh(std::string remoteUrl, std::string syncFolder);

/// Whether there was at least one entry, and none failed.
bool IsSyncSuccessful(const SyncResults& result);

/// What arrives is not compared with `md5`: a mismatch shows as another download at the next sync.
Task<FileSyncResult> downloadFileIfMD5NotMatch(std::string fileUrl, std::filesystem::path localName, std::string md5);

/// Joins with exactly one "/".
std::string Combine(std::string_view uri1, std::string_view uri2);
std::string Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3);

}  // namespace ViviRor::Util::FileSync
