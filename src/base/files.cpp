#include "base/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const fs::path& path, int code = errno) {
  const std::string message =
      fmt::format("Cannot {} '{}': {}", action, path.native(), std::generic_category().message(code));
  if (code == ENOENT) throw FileNotFoundError(message);
  throw IoError(message);
}

// The system would stop reading the name at a NUL, and so reach another file than the one that was checked.
bool HasNul(const fs::path& path) { return path.native().find('\0') != std::string::npos; }

const char* SystemName(const fs::path& path) {
  if (HasNul(path)) Fail("use", path.c_str(), EINVAL);
  return path.c_str();
}

template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    if (const auto result = call(); result >= 0 || errno != EINTR) return result;
  }
}

// A file or folder that is open for reading.
class OpenFile {
 public:
  explicit OpenFile(const fs::path& path) : descriptor_(open(SystemName(path), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ < 0) Fail("open", path);
  }
  ~OpenFile() { close(descriptor_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int Descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// Makes a rename in the folder durable. Some file systems cannot, and say so with EINVAL.
void SyncFolder(const fs::path& folder) {
  if (fsync(OpenFile(folder).Descriptor()) != 0 && errno != EINVAL) Fail("sync", folder);
}

constexpr std::string_view kAsideSuffix = ".partial";

// The process's id in the name tells a file that is still being written from one that was abandoned.
std::string OwnAsidePrefix() { return fmt::format(".{}-", getpid()); }

std::string NewAsideName() { return OwnAsidePrefix() + ToHex(SecureRandomBytes(8)) + std::string(kAsideSuffix); }

// Whether the process that wrote the file aside is gone. Another process of the app may still be writing its own, or
// wait to commit it. A process that cannot be asked about, as one of another user, is there.
bool IsAbandoned(std::string_view name) {
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), writer);
  if (error != std::errc() || end == name.data() + 1 || *end != '-' || writer <= 0) return true;  // not one of ours
  return kill(writer, 0) != 0 && errno == ESRCH;
}

fs::path Normalised(const fs::path& path) {
  const fs::path normal = fs::absolute(path).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

bool FileExists(const fs::path& path) {
  std::error_code ignored;
  return !HasNul(path) && fs::is_regular_file(path, ignored);
}

std::string ReadFileBytes(const fs::path& path) {
  std::string bytes;
  ReadFileInPieces(path, [&](std::string_view piece) { bytes += piece; });
  return bytes;
}

std::string ReadFileText(const fs::path& path) { return DecodeText(ReadFileBytes(path)); }

void ReadFileInPieces(const fs::path& path, const std::function<void(std::string_view)>& consume) {
  const OpenFile file(path);
  char piece[64 * 1024];
  while (const ssize_t size = RetryInterrupted([&] { return read(file.Descriptor(), piece, sizeof piece); })) {
    if (size < 0) Fail("read", path);
    consume({piece, static_cast<size_t>(size)});
  }
}

void CreateFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(SystemName(folder), error);
  if (error) Fail("create the folder", folder, error.value());
}

void RemoveFile(const fs::path& path) {
  if (unlink(SystemName(path)) != 0 && errno != ENOENT) Fail("delete", path);
}

void ReplaceFile(const fs::path& path, std::string_view bytes, FileAccess access) {
  FileReplacement file(path, access);
  file.Write(bytes);
  file.Commit();
}

bool CreateEmptyFile(const fs::path& path, FileAccess access) {
  const auto create = [&](int exclusive) {
    return RetryInterrupted([&] {
      return open(SystemName(path), O_WRONLY | O_CREAT | exclusive | O_CLOEXEC,
                  access == FileAccess::OwnerOnly ? 0600 : 0666);
    });
  };
  int descriptor = create(O_EXCL);
  if (descriptor < 0 && errno == EEXIST) {
    // Without O_EXCL, a link is followed, and the file that it names is created where it is missing.
    std::error_code ignored;
    if (!fs::is_symlink(path, ignored) || fs::exists(path, ignored)) return false;
    descriptor = create(0);
  }
  if (descriptor < 0) Fail("create", path);
  close(descriptor);
  SyncFolder(path.has_parent_path() ? path.parent_path() : ".");
  return true;
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : descriptor_(open(SystemName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (descriptor_ < 0) Fail("lock", folder);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (auto pause = std::chrono::milliseconds(1); flock(descriptor_, LOCK_EX | LOCK_NB) != 0;
       pause = std::min(2 * pause, std::chrono::milliseconds(20))) {
    const int code = errno;
    if ((code != EWOULDBLOCK && code != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      close(descriptor_);
      Fail("lock", folder, code);
    }
    std::this_thread::sleep_for(pause);
  }
}

FolderLock::~FolderLock() { close(descriptor_); }

// A file opened with O_TMPFILE gets a name only through the process's own entry for it: linking the descriptor itself
// asks for a privilege.
std::string UnnamedFileEntry(int descriptor) { return fmt::format("/proc/self/fd/{}", descriptor); }

FileReplacement::FileReplacement(fs::path path, FileAccess access)
    : path_(std::move(path)), aside_(fs::path(SystemName(path_)).replace_filename(NewAsideName())) {
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
  // Nothing of an unnamed file outlives a kill. It is written under the name aside where the file system or the system
  // cannot make one, whatever it answers (the open of the name aside tells a fault of the folder), and where the
  // process cannot reach its entry to name it: the system's list of them may be missing or not be readable.
  const fs::path folder = aside_.parent_path().empty() ? "." : aside_.parent_path();
  descriptor_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  unnamed_ = descriptor_ >= 0 && ::access(UnnamedFileEntry(descriptor_).c_str(), F_OK) == 0;
  if (descriptor_ >= 0 && !unnamed_) close(std::exchange(descriptor_, -1));
  if (!unnamed_) descriptor_ = open(aside_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (descriptor_ < 0) Fail("write", path_);
}

FileReplacement::~FileReplacement() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!aside_.empty() && !unnamed_) unlink(aside_.c_str());
}

void FileReplacement::Write(std::string_view bytes) {
  // The disk starts on a large file while the rest still arrives, so that little is left for the final sync.
  constexpr size_t kFlushEvery = 8 << 20;
  if (unflushed_ >= kFlushEvery) {
    sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
    unflushed_ = 0;
  }
  unflushed_ += bytes.size();
  while (!bytes.empty()) {
    const ssize_t written = RetryInterrupted([&] { return write(descriptor_, bytes.data(), bytes.size()); });
    if (written < 0) Fail("write", path_);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void FileReplacement::Finish() {
  if (descriptor_ < 0) return;
  if (fsync(descriptor_) != 0) Fail("write", path_);
  // Files that are committed together wait without a descriptor each.
  if (unnamed_) {
    Name(aside_);
    unnamed_ = false;
  }
  if (close(std::exchange(descriptor_, -1)) != 0) Fail("write", path_);
}

void FileReplacement::Commit() { SyncFolder(TakePlace()); }

void FileReplacement::CommitNew() {
  if (unnamed_) {
    if (fsync(descriptor_) != 0) Fail("write", path_);
    Name(path_);
    close(std::exchange(descriptor_, -1));
  } else {
    Finish();
    if (link(aside_.c_str(), path_.c_str()) != 0) Fail("create", path_);
    unlink(aside_.c_str());
  }
  aside_.clear();
  SyncFolder(path_.has_parent_path() ? path_.parent_path() : ".");
}

void FileReplacement::Name(const fs::path& name) const {
  if (linkat(AT_FDCWD, UnnamedFileEntry(descriptor_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
    Fail(name == path_ ? "create" : "write", path_);
}

void FileReplacement::CommitAll(const std::vector<std::unique_ptr<FileReplacement>>& files) {
  std::set<fs::path> folders;
  for (const auto& file : files) folders.insert(file->TakePlace());
  for (const fs::path& folder : folders) SyncFolder(folder);
}

fs::path FileReplacement::TakePlace() {
  Finish();
  if (rename(aside_.c_str(), path_.c_str()) != 0) Fail("replace", path_);
  aside_.clear();
  return path_.has_parent_path() ? path_.parent_path() : ".";
}

void RemoveAbandonedReplacements(const fs::path& folder) {
  const std::string own = OwnAsidePrefix();
  std::error_code error;
  fs::recursive_directory_iterator entry(SystemName(folder), fs::directory_options::skip_permission_denied, error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (name.starts_with('.') && name.ends_with(kAsideSuffix) && !name.starts_with(own) && IsAbandoned(name))
      RemoveFile(entry->path());
  }
  if (error) Fail("list", folder, error.value());
}

bool IsPlainFileName(std::string_view name) {
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == name.npos;
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty() || HasNul(path)) return false;
  const fs::path inner = Normalised(path);
  const fs::path outer = Normalised(folder);
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace Tavimor
