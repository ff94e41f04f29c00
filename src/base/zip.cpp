#include "base/zip.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include <fmt/core.h>
#include <sys/stat.h>
#include <zip.h>

#include "base/files.h"
#include "base/scope_exit.h"
#include "base/text.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;

struct Entry {
  zip_uint64_t Index = 0;
  std::string Name;  // with "/" between its segments
  zip_uint64_t Size = 0;

  bool IsFolder() const { return Name.ends_with('/'); }
};

bool StaysInside(std::string_view name) {
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  return !name.empty() && !name.starts_with('/') && !has_drive && std::ranges::count(Split(name, "/"), "..") == 0;
}

class Archive {
 public:
  explicit Archive(const fs::path& path) : path_(path) {
    int code = 0;
    zip_.reset(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (zip_) return;

    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string message =
        fmt::format("Cannot open the archive '{}': {}", path.native(), zip_error_strerror(&error));
    zip_error_fini(&error);
    if (code == ZIP_ER_NOENT) throw FileNotFoundError(message);
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) throw IoError(message);
    throw FormatError(message);
  }

  std::vector<Entry> CheckedEntries() const {
    std::vector<Entry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(zip_.get(), 0); ++index) {
      zip_stat_t status;
      if (zip_stat_index(zip_.get(), index, 0, &status) != 0) Refuse(std::to_string(index), zip_strerror(zip_.get()));
      // Some tools on Windows write its separator.
      Entry entry{status.index, ReplaceAll(status.name, "\\", "/"), status.size};
      if (!StaysInside(entry.Name)) Refuse(entry.Name, "it leads out of the folder");
      if (IsLink(entry)) Refuse(entry.Name, "it is a link");
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  void Unpack(const Entry& entry, FileReplacement& target) const {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> source(zip_fopen_index(zip_.get(), entry.Index, 0),
                                                                   zip_fclose);
    if (!source) Refuse(entry.Name, zip_strerror(zip_.get()));

    std::string piece(std::min<zip_uint64_t>(entry.Size + 1, 256 * 1024), '\0');
    zip_uint64_t total = 0;
    while (const zip_int64_t size = zip_fread(source.get(), piece.data(), piece.size())) {
      if (size < 0) Refuse(entry.Name, zip_file_strerror(source.get()));
      total += size;
      if (total > entry.Size) Refuse(entry.Name, "it is larger than it claims");
      target.Write({piece.data(), static_cast<size_t>(size)});
    }
    target.Finish();
  }

 private:
  bool IsLink(const Entry& entry) const {
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(zip_.get(), entry.Index, 0, nullptr, &attributes);
    return S_ISLNK(attributes >> 16);
  }

  [[noreturn]] void Refuse(std::string_view entry, std::string_view reason) const {
    throw FormatError(fmt::format("Cannot unpack '{}' of the archive '{}': {}", entry, path_.native(), reason));
  }

  fs::path path_;
  std::unique_ptr<zip_t, void (*)(zip_t*)> zip_{nullptr, zip_discard};
};

using Unpacked = std::vector<std::unique_ptr<FileReplacement>>;

/// Inflating keeps a core busy and syncing waits for the disk, so a few threads share the entries.
Unpacked UnpackAside(const fs::path& archive, const std::vector<Entry>& entries, const fs::path& folder) {
  constexpr size_t kMostThreads = 4;
  Unpacked files(entries.size());
  std::atomic<size_t> next = 0;
  const auto work = [&](const Archive& source) {
    const ScopeExit stop_the_others([&] { next = entries.size(); });
    for (size_t index = next++; index < entries.size(); index = next++) {
      files[index] = std::make_unique<FileReplacement>(folder / entries[index].Name);
      source.Unpack(entries[index], *files[index]);
    }
  };
  std::vector<std::future<void>> workers(std::min(entries.size(), kMostThreads));  // they end before the files go
  // libzip serves one thread at a time, so each gets its own archive. They are opened here, one after another: opening
  // reads the time zone, under a lock of the C library that the thread sanitizer cannot see.
  for (std::future<void>& worker : workers) worker = std::async(std::launch::async, work, Archive(archive));
  for (std::future<void>& worker : workers) worker.get();
  return files;
}

}  // namespace

void ExtractZip(const fs::path& archive, const fs::path& folder) {
  std::vector<Entry> entries = Archive(archive).CheckedEntries();
  for (const Entry& entry : entries) CreateFolders((folder / entry.Name).parent_path());
  std::erase_if(entries, std::mem_fn(&Entry::IsFolder));
  FileReplacement::CommitAll(UnpackAside(archive, entries, folder));
}

}  // namespace Tavimor
