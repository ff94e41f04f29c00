#include "sdkkit/transfer/file_sync.h"

#include <algorithm>
#include <set>

#include "base/async/waits.h"
#include "base/files.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/files/json_util.h"
#include "sdkkit/transfer/http_transfer.h"

namespace ViviRor::Util::FileSync {
namespace {

namespace fs = std::filesystem;

constexpr int kManifestAttempts = 3;
constexpr int kFileAttempts = 2;

/// An entry of the manifest with its place on the device.
struct Target {
  FileEntry Entry;
  fs::path Local;
  bool Allowed = false;
};

bool IsBelow(const fs::path& path, const fs::path& folder) {
  return IsInsideFolder(path, folder) && !IsInsideFolder(folder, path);
}

Target Place(FileEntry entry, const fs::path& root) {
  const fs::path relative = ReplaceAll(entry.path, "\\", "/");
  const fs::path joined = root / relative;
  const bool allowed = relative.is_relative() && IsBelow(joined, root);
  return {std::move(entry), allowed ? joined.lexically_normal() : joined, allowed};
}

std::optional<std::vector<Target>> ReadTargets(const fs::path& root) {
  try {
    std::vector<Target> targets;
    Manifest manifest = Json::Read<Manifest>(FileUtil::ReadFile(root / kManifestFile));
    for (FileEntry& entry : manifest.files) targets.push_back(Place(std::move(entry), root));
    return targets;
  } catch (const Error&) {
    Log::Info("[FileSync]Failed parsing manifest");
    Log::Exception(std::current_exception());
    return std::nullopt;
  }
}

void DeleteUnlisted(const fs::path& root, const std::vector<Target>& targets) {
  std::set<fs::path> keep;
  for (const Target& target : targets) keep.insert(target.Local);

  Log::Info("[FileSync]deleting existing files in [{}]", root.string());
  std::vector<fs::path> unlisted;
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(root)) {
    if (!file.is_directory() && file.path().filename() != kManifestFile && !keep.contains(file.path()))
      unlisted.push_back(file.path());
  }
  for (const fs::path& file : unlisted) {
    Log::Info("Delete: {}", file.string());
    RemoveFile(file);
  }
  Log::Info("[FileSync]delete done");
}

Task<SyncResults> DownloadAll(std::string remote_root, std::vector<Target> targets) {
  std::vector<Task<FileSyncResult>> downloads;
  downloads.reserve(targets.size());
  for (const auto& [entry, local, allowed] : targets) {
    downloads.push_back(allowed ? downloadFileIfMD5NotMatch(Combine(remote_root, entry.path), local, entry.md5)
                                : CompletedTask(FileSyncResult::DownloadFailed));
  }
  const std::vector<FileSyncResult> outcomes = co_await WhenAll(std::move(downloads));

  SyncResults results;
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::string local = targets[i].Local;
    if (!results.TryAdd(local, outcomes[i])) throw ArgumentError("The manifest lists a file twice: " + local);
  }
  co_return results;
}

}  // namespace

const fs::path& kClientRootDir() { return Runtime::Current().Folders().Data; }

Task<SyncResults> SyncFileWithServer(std::string remoteUrl, std::string syncFolder) {
  co_await OnPool();
  const fs::path root = fs::path(Combine(kClientRootDir().string(), syncFolder)).lexically_normal();
  const std::string remote_root = Combine(remoteUrl, syncFolder);
  if (!IsBelow(root, kClientRootDir())) {
    Log::Error("[FileSync]Not a folder below the data folder: {}", root.string());
    co_return SyncResults();
  }

  Log::Info("[FileSync]Starting sync: {} to {}", remote_root, root.string());
  SyncResults results;
  if (co_await HttpDownload::Download(Combine(remote_root, kManifestFile), root / kManifestFile, true,
                                      kManifestAttempts)) {
    std::optional<std::vector<Target>> targets = ReadTargets(root);
    if (!targets) co_return results;
    Log::Info("[FileSync]Syncing {0} files", targets->size());
    DeleteUnlisted(root, *targets);
    results = co_await DownloadAll(remote_root, std::move(*targets));
  }
  Log::Info("[FileSync]Sync done");
  co_return results;
}

Task<std::vector<std::string>> Refresh(std::string remoteUrl, std::string syncFolder) {
  const SyncResults results = co_await SyncFileWithServer(std::move(remoteUrl), std::move(syncFolder));
  std::vector<std::string> downloaded;
  for (const auto& [path, result] : results) {
    if (result == FileSyncResult::Downloaded) downloaded.push_back(path);
  }
  co_return downloaded;
}

bool IsSyncSuccessful(const SyncResults& result) {
  const auto failed = [](const auto& entry) { return entry.second == FileSyncResult::DownloadFailed; };
  return !result.empty() && std::ranges::none_of(result, failed);
}

Task<FileSyncResult> downloadFileIfMD5NotMatch(std::string fileUrl, fs::path localName, std::string md5) {
  co_await OnPool();
  if (!md5.empty() && EqualsIgnoreCase(FileUtil::GetMD5HashFromFile(localName), md5))
    co_return FileSyncResult::UpToDate;

  // A download is written aside under a random name, and takes the file's place only when it is whole.
  if (!co_await HttpDownload::Download(std::move(fileUrl), localName, false, kFileAttempts)) {
    Log::Info("[FileSync]download fail : {}", localName.string());
    co_return FileSyncResult::DownloadFailed;
  }
  Log::Info("[FileSync]Http Download: {}", localName.string());
  co_return FileSyncResult::Downloaded;
}

std::string Combine(std::string_view uri1, std::string_view uri2) {
  while (uri1.ends_with('/')) uri1.remove_suffix(1);
  while (uri2.starts_with('/')) uri2.remove_prefix(1);
  return fmt::format("{}/{}", uri1, uri2);
}

std::string Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3) {
  return Combine(uri1, Combine(uri2, uri3));
}

}  // namespace ViviRor::Util::FileSync
