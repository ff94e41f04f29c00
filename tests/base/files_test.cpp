/*
 * Tests writing, locking and removing files, path checks, gzip streams and zip extraction on a
 * real temporary folder. A replacement goes through Write and then Commit or CommitNew, and what
 * it leaves behind is judged by listing all the files in the folder. The zip tests build on the
 * same fixture, so a file that escapes into the folder, or a half-written one, shows up in the
 * same listing. Failures must come as the right error type, often with the path in the message.
 */
#include "base/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/gzip.h"
#include "base/text.h"
#include "base/zip.h"
#include "support/rows.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::chrono_literals;
using testing::AllOf;
using Testing::BuildZip;
using testing::Ge;
using testing::HasSubstr;
using testing::Lt;
using Testing::Rows;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;
using Testing::ZipEntry;

class Files : public testing::Test {
 protected:
  // Lists paths relative to the folder, at any depth and in no set order. Folders are left out,
  // but a link to nothing is listed, and so is a file that was written aside and forgotten.
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
      if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(folder_.Path()));
    }
    return names;
  }

  Testing::TempFolder folder_;
};

TEST_F(Files, KeepTheirOldContentUntilTheCommit) {
  const fs::path path = folder_ / "a";
  ReplaceFile(path, "old and longer");
  // The temporary ends with this statement without a commit, so its content must vanish and the
  // old file stay.
  FileReplacement(path).Write("abandoned");
  EXPECT_THAT(AllFiles(), UnorderedElementsAre("a"));

  FileReplacement file(path);
  // Starts with the UTF-8 byte order mark, which ReadFileText takes off.
  file.Write("\xEF\xBB\xBFn");
  // The s suffix keeps the zero byte, at which a plain literal would end.
  file.Write("ew\0"s);
  EXPECT_EQ(ReadFileBytes(path), "old and longer");
  file.Commit();
  EXPECT_EQ(ReadFileText(path), "new\0"s);
  EXPECT_THAT(AllFiles(), UnorderedElementsAre("a"));
}

// Until then the file has no name, so that not even a kill leaves anything of it. A path that holds anything, a link to
// nothing included, is left as it is.
TEST_F(Files, AreCreatedWholeOnlyWhereThePathHoldsNothing) {
  FileReplacement file(folder_ / "a");
  file.Write("new");
  EXPECT_THAT(AllFiles(), testing::IsEmpty()) << "no name while it is written";
  file.CommitNew();
  EXPECT_EQ(ReadFileBytes(folder_ / "a"), "new");

  // The link's target does not exist, yet the link itself takes the path.
  fs::create_symlink("b", folder_ / "link");
  for (const char* taken : {"a", "link"}) {
    FileReplacement again(folder_ / taken);
    again.Write("again");
    EXPECT_THAT([&] { again.CommitNew(); }, ThrowsMessage<IoError>(HasSubstr("File exists"))) << taken;
  }
  EXPECT_EQ(ReadFileBytes(folder_ / "a"), "new");
  // Neither a file written aside nor the link's target "b" may have appeared.
  EXPECT_THAT(AllFiles(), UnorderedElementsAre("a", "link"));
}

TEST_F(Files, NameThePathThatFailedAndLeaveNothingBehind) {
  CreateFolders(folder_ / "sub/folder");
  ReplaceFile(folder_ / "file", "");
  EXPECT_THAT([&] { ReadFileBytes(folder_ / "missing"); }, ThrowsMessage<FileNotFoundError>(HasSubstr("missing")));
  EXPECT_THROW(ReadFileBytes(folder_ / "sub"), IoError);
  EXPECT_THROW(CreateFolders(folder_ / "file"), IoError);
  // The parent is missing, the parent is a file, the target is a folder, and the name holds a zero
  // byte. Cut off at that byte, the last name would be "file" and its content would be
  // overwritten. The message is searched for the part before the zero byte.
  for (const std::string& name : {"missing/a"s, "file/a"s, "sub"s, "file\0.txt"s})
    EXPECT_THAT([&] { ReplaceFile(folder_ / name, "x"); }, ThrowsMessage<IoError>(HasSubstr(name.c_str())));
  EXPECT_THAT(AllFiles(), UnorderedElementsAre("file"));

  EXPECT_FALSE(FileExists(folder_ / "sub"));
  RemoveFile(folder_ / "file");
  // Removing what is already gone is no error.
  RemoveFile(folder_ / "file");
  EXPECT_FALSE(FileExists(folder_ / "file"));
}

// Where the system's list of the process's own files is there but cannot be read, an unnamed file could be written and
// never named: files are written under a name aside then. The child sees such a list in a mount space of its own,
// which a user space of its own lets any other user make, and gives up the capabilities that would read it all the
// same.
TEST_F(Files, AreWrittenWholeWhereTheProcessCannotReachItsOwnEntries) {
  // Without capabilities the child is bound by the permission bits, so the folder is opened to
  // all.
  fs::permissions(folder_.Path(), fs::perms::all);
  // Reports a failed open and a short write alike, as the kernel wants each id map in a single
  // write. The lambda's own name hides the system call, hence the "::".
  const auto write = [](const char* path, const std::string& text) {
    const int descriptor = open(path, O_WRONLY | O_CLOEXEC);
    const bool written = descriptor >= 0 && ::write(descriptor, text.data(), text.size()) == ssize_t(text.size());
    if (descriptor >= 0) close(descriptor);
    return written;
  };
  // Both ids are read before the child enters its own user space, where they show as unmapped
  // until the maps are written.
  const uid_t user = getuid();
  const gid_t group = getgid();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    // A user space needs a process of one thread, which a sanitizer's child is not; root needs none.
    const bool own_users = user != 0;
    // The order matters. Group changes are denied first, or the kernel refuses the group map to an
    // ordinary user. The maps are written while the real /proc is still in view. The mounts are
    // made private before the new one, so that it does not spread to the parent. The folder with
    // mode 0 is the list that exists but cannot be read, and the capabilities go last because the
    // mounts need them.
    if (unshare(own_users ? CLONE_NEWUSER | CLONE_NEWNS : CLONE_NEWNS) != 0 ||
        (own_users &&
         (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
          !write("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))) ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", "/proc", "tmpfs", 0, "mode=0755") != 0 || mkdir("/proc/self", 0755) != 0 ||
        mkdir("/proc/self/fd", 0) != 0 || syscall(SYS_capset, &header, none) != 0)
      _exit(2);
    // Exit code 1 stands for an IoError, 2 for a setup that failed, 0 for success. _exit skips the
    // exit handlers and buffers that the child copied from the test process.
    try {
      // Covers both ways to commit, over any file and onto a free path.
      ReplaceFile(folder_ / "a", "replaced");
      FileReplacement fresh(folder_ / "b");
      fresh.Write("new");
      fresh.CommitNew();
    } catch (const IoError&) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child was not ended by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not be given a list of its own files that it cannot read";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileBytes(folder_ / "a"), "replaced");
  EXPECT_EQ(ReadFileBytes(folder_ / "b"), "new");
  EXPECT_THAT(AllFiles(), UnorderedElementsAre("a", "b"));
}

TEST_F(Files, AreCreatedEmptyOnlyWhereNoneIs) {
  const fs::path path = folder_ / "a";
  EXPECT_TRUE(CreateEmptyFile(path, FileAccess::OwnerOnly));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFileBytes(path), "");
  ReplaceFile(path, "written meanwhile");
  // False means that something was there, and its content stays.
  EXPECT_FALSE(CreateEmptyFile(path));
  EXPECT_EQ(ReadFileBytes(path), "written meanwhile");
  EXPECT_THROW(CreateEmptyFile(folder_ / "missing/a"), FileNotFoundError);

  fs::create_symlink("b", folder_ / "link");
  // Unlike CommitNew, this follows the link and creates its target "b" with the given access.
  EXPECT_TRUE(CreateEmptyFile(folder_ / "link", FileAccess::OwnerOnly)) << "a link to nothing";
  EXPECT_EQ(fs::status(folder_ / "b").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(CreateEmptyFile(folder_ / "link"));
}

// What a process that is still there has written aside may wait for its commit.
TEST_F(Files, AreRemovedAsideOnlyWhereTheirWriterIsGone) {
  const std::string gone = Testing::AsideName("a");
  // The parent process is still running, so its file must stay.
  const std::string working = Testing::AsideName("b", getppid());
  // Written and finished but not yet committed by this very process: the cleanup must leave it for
  // the Commit below.
  FileReplacement own(folder_ / "c");
  own.Write("own");
  own.Finish();
  CreateFolders(folder_ / "deep");
  // The third file lies in a subfolder, which the cleanup has to enter as well.
  for (const std::string& aside : {gone, working, "deep/" + gone}) ReplaceFile(folder_ / aside, "half");
  RemoveAbandonedReplacements(folder_.Path());
  EXPECT_THAT(AllFiles(), testing::Contains(working));
  EXPECT_THAT(AllFiles(), testing::Not(testing::Contains(testing::EndsWith(gone))));
  own.Commit();
  EXPECT_EQ(ReadFileBytes(folder_ / "c"), "own");
}

// Whoever else takes the lock, in this process or another, takes it as this does.
TEST_F(Files, AreLockedByFolderUntilTheLockIsLetGo) {
  // A flock belongs to the opened descriptor, so a second open in the same process competes as
  // another process would. Where the lock is free it is taken for a moment and let go by the
  // close.
  const auto taken_by_another = [&] {
    const int other = open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool refused = flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(other);
    return !refused;
  };
  {
    const FolderLock lock(folder_.Path(), 1s);
    EXPECT_FALSE(taken_by_another());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(FolderLock(folder_.Path(), 50ms), IoError);
    // The lower bound shows that it kept trying, the upper one that it gave up.
    EXPECT_THAT(std::chrono::steady_clock::now() - start, AllOf(Ge(50ms), Lt(1s))) << "waited its patience";
  }
  EXPECT_TRUE(taken_by_another());
  EXPECT_THROW(FolderLock(folder_ / "missing", 1s), FileNotFoundError);
}

TEST(Paths, AreInsideAFolderByTheirComponents) {
  // The path is resolved by its components: in the third row "a/.." cancels out and "..b" is an
  // ordinary name. "/data/apple" shares only its first letters with the folder, and
  // "/data/app/a/../../b" ends up as "/data/b". The row with the zero byte would read as
  // "/data/app/.." to a system call, so it counts as outside.
  for (auto [path, inside] : Rows<std::string, bool>{{"/data/app", true},
                                                     {"/data/app/", true},
                                                     {"/data//app/./a/../..b", true},
                                                     {"/data/apple", false},
                                                     {"/data/app/..", false},
                                                     {"/data/app/a/../../b", false},
                                                     {"/data/app/..\0/a"s, false},
                                                     {"data/app/a", false},
                                                     {"", false}}) {
    EXPECT_EQ(IsInsideFolder(path, "/data/app"), inside) << path;
    EXPECT_EQ(IsInsideFolder(path, "/data/app/"), inside) << path;
  }
}

TEST(Gzip, ReadsWhatItAndOthersWrite) {
  // Nothing, bytes that hardly shrink, and a megabyte that shrinks a lot. Comparing inside
  // EXPECT_TRUE keeps a failure from printing them all.
  for (const std::string& bytes : {""s, SecureRandomBytes(100'000), std::string(1 << 20, 'a')})
    EXPECT_TRUE(Gunzip(Gzip(bytes)) == bytes) << bytes.size();
  // Two gzip streams in a row are read as one text.
  EXPECT_EQ(Gunzip(*FromHex("1f8b0800000000000003cb48cdc9c9070086a6103605000000") + Gzip(" again")), "hello again");
  // The same deflate data twice, here in its zlib wrapping and below bare.
  EXPECT_EQ(Inflate(*FromHex("789ccb48cdc9c90700062c0215")), "hello");
  EXPECT_EQ(Inflate(*FromHex("cb48cdc9c90700")), "hello");
}

TEST(Gzip, RefusesCutOffCorruptAndOversizedStreams) {
  std::string packed = Gzip(std::string(1000, 'a'));
  for (size_t size = 0; size < packed.size(); ++size) EXPECT_THROW(Gunzip(packed.substr(0, size)), FormatError) << size;
  // The limit itself is still allowed; one byte less is not.
  EXPECT_EQ(Gunzip(packed, 1000).size(), 1000u);
  EXPECT_THROW(Gunzip(packed, 999), FormatError);
  // A gzip stream ends with a checksum and a length of four bytes each, so the fifth byte from the
  // end belongs to the checksum. The data still unpacks, and only the comparison can notice.
  packed[packed.size() - 5] ^= 1;
  EXPECT_THAT([&] { Gunzip(packed); }, ThrowsMessage<FormatError>(HasSubstr("corrupt")));
}

class Zip : public Files {
 protected:
  // Uses the same archive name and target each time, so a second call in one test unpacks over the
  // first. The archive lies in the listed folder and appears in each listing.
  void Extract(const std::string& bytes) {
    ReplaceFile(folder_ / "a.zip", bytes);
    ExtractZip(folder_ / "a.zip", folder_ / "out");
  }
};

TEST_F(Zip, UnpacksOverWhatIsThere) {
  const std::string large = SecureRandomBytes(600'000);
  Extract(BuildZip({{"kept", "1"}, {"replaced", "old and longer"}}));
  // A name ending in a slash makes a folder, a backslash separates like a slash, and the two dots
  // inside a longer name are no step upwards.
  Extract(BuildZip({{"replaced", "new"}, {"empty/"}, {"a/b/中..文", large}, {"c\\d", ""}}));

  EXPECT_THAT(AllFiles(), UnorderedElementsAre("a.zip", "out/kept", "out/replaced", "out/a/b/中..文", "out/c/d"));
  EXPECT_EQ(ReadFileBytes(folder_ / "out/replaced"), "new");
  EXPECT_TRUE(ReadFileBytes(folder_ / "out/a/b/中..文") == large);
  EXPECT_TRUE(fs::is_directory(folder_ / "out/empty"));
}

TEST_F(Zip, WritesNothingOfAnArchiveWithAHostileEntry) {
  // Most of these would land beside "out", where the listing sees them. The fourth is an absolute
  // path into the temporary folder, and the last is a link whose content, "..", is its target.
  for (const ZipEntry& entry : std::vector<ZipEntry>{{"../evil"},
                                                     {"a/../../evil"},
                                                     {"..\\evil"},
                                                     {folder_ / "evil"},
                                                     {"C:/evil"},
                                                     {.Name = "evil", .Content = "..", .IsLink = true}}) {
    // The good entry comes first, so the names have to be checked before anything is written.
    EXPECT_THAT([&] { Extract(BuildZip({{"good", "1"}, entry})); }, ThrowsMessage<FormatError>(HasSubstr("evil")));
    EXPECT_THAT(AllFiles(), UnorderedElementsAre("a.zip")) << entry.Name;
  }
}

TEST_F(Zip, ReplacesNothingFromADamagedArchive) {
  Extract(BuildZip({{"first", "old"}}));
  // Stored without compression, the word can be found and changed in the finished archive, and its
  // checksum no longer fits.
  const std::string sound = BuildZip({{"first", "new"}, {.Name = "second", .Content = "payload", .Compressed = false}});
  // The damage lies in the second entry, in the missing half, or in there being no bytes at all.
  // In each case "first" must keep its old content, so an entry may not be put in place before the
  // whole archive has proved readable.
  for (const std::string& bytes : {ReplaceAll(sound, "payload", "pAyload"), sound.substr(0, sound.size() / 2), ""s}) {
    EXPECT_THROW(Extract(bytes), FormatError) << bytes.size();
    EXPECT_THAT(AllFiles(), UnorderedElementsAre("a.zip", "out/first"));
    EXPECT_EQ(ReadFileBytes(folder_ / "out/first"), "old");
  }
  EXPECT_THROW(ExtractZip(folder_ / "missing.zip", folder_ / "out"), FileNotFoundError);
}

}  // namespace
}  // namespace Tavimor
