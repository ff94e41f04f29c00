#include <algorithm>
#include <array>
#include <csignal>
#include <functional>

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "base/files.h"
#include "base/text.h"
#include "faults/victim.h"
#include "platform/storage/preferences.h"
#include "support/rows.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr const char* kAside = "preferences.db.damaged-20240315T040000Z";

/// Where the damage lies. Only a statement that reads the last page meets it there: the keys "a" to "language" lie on
/// the first pages, and "more 99" on the last.
enum class Damaged { Header, LastPage };

/// Writes the preferences over several pages, with nothing left in the journal, and damages them in place.
void WriteAndDamage(TestRuntime& runtime, Damaged damaged) {
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  WriteSeveralPagesOfPreferences();
  runtime.Shutdown();
  DamageInPlace(store, damaged == Damaged::Header ? 0 : fs::file_size(store) - 4096);
}

/// Starts each in the role, and lets them open the preferences together once all are ready.
std::vector<std::unique_ptr<Victim>> StartTogether(TestRuntime& runtime, const std::vector<std::string>& roles) {
  std::vector<std::unique_ptr<Victim>> victims;
  for (const std::string& role : roles) {
    runtime.Restart();
    victims.push_back(std::make_unique<Victim>(runtime, role));
  }
  for (const auto& victim : victims)
    victim->WaitUntil([&] { return std::ranges::count(victim->Reports(), Victim::kReady) > 0; });
  runtime.Restart();
  ReplaceFile(runtime->Folders().Internal / Victim::kGo, "");
  return victims;
}

std::string LastReport(const Victim& victim) {
  const auto reports = victim.Reports();
  return reports.empty() ? "" : reports.back();
}

/// The copies of damaged stores beside the store, without their journals.
std::vector<std::string> Copies(const fs::path& folder) {
  std::vector<std::string> copies;
  for (const auto& file : fs::directory_iterator(folder)) {
    const std::string name = file.path().filename();
    if (Contains(name, "damaged") && !name.ends_with("-wal")) copies.push_back(name);
  }
  return copies;
}

int64_t Milliseconds(steady_clock::duration length) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(length).count();
}

// SQLite waits 5 s for a lock. No step may wait that long where nothing is stopped.
constexpr int64_t kQuick = 2500;

void ExpectStartedQuickly(Victim& starter) {
  starter.WaitUntil(
      [&] { return LastReport(starter).starts_with("started") || LastReport(starter).starts_with("failed"); });
  const std::string report = LastReport(starter);
  EXPECT_TRUE(report.starts_with("started")) << report;
  if (report.starts_with("started"))
    EXPECT_LT(std::stoll(report.substr(std::string_view("started ").size())), kQuick) << "no wait for the time-out";
}

void ExpectWithinTheBound(const std::function<void()>& step) {
  const auto start = steady_clock::now();
  step();
  EXPECT_LT(Milliseconds(steady_clock::now() - start), 5000 + 1500) << "waits 5 s at most";
}

/// Once a use has waited out its bound, a start that uses the store many times is not held up again by each of them.
void ExpectLaterUsesAtOnce(const std::string& key) {
  for (int use = 0; use < 20; ++use) {
    const auto start = steady_clock::now();
    EXPECT_EQ(Preferences::Instance().GetString(key, "fallback"), "fallback");
    if (use % 5 == 4) EXPECT_THROW(Preferences::Instance().SetString(key, "lost"), IoError);
    const int64_t took = Milliseconds(steady_clock::now() - start);
    EXPECT_LT(took, 1000) << "use " << use << " waits no more";
    if (took >= 1000) return;
  }
}

TEST(DamagedPreferences, KeepEveryWriteThatReturnedAfterTheRepairWhileOtherProcessesWrite) {
  TestRuntime runtime;
  WriteAndDamage(runtime, Damaged::LastPage);
  auto writers = StartTogether(runtime, {std::string(Victim::kWriter) + "a", std::string(Victim::kWriter) + "b"});
  runtime.Restart();
  for (const auto& writer : writers) writer->WaitUntil([&] { return writer->Reports().size() > 10; });

  // This process or a writer meets the damage, whichever reads the last page first. Once this read has given its
  // fallback, the store has been made empty.
  EXPECT_EQ(Preferences::Instance().GetString("more 99", "fallback"), "fallback");
  Preferences::Instance().SetString("language", "Korean");
  std::vector<size_t> repaired;
  for (const auto& writer : writers) repaired.push_back(writer->Reports().size());
  for (size_t i = 0; i < writers.size(); ++i)
    writers[i]->WaitUntil([&] { return writers[i]->Reports().size() > repaired[i] + 50; });
  std::vector<int> written;
  for (const auto& writer : writers) {
    writer->KillAfter({});
    const auto reports = writer->Reports();
    const auto last = std::ranges::find_if(reports.rbegin(), reports.rend(),
                                           [](const std::string& report) { return report.starts_with("wrote "); });
    ASSERT_NE(last, reports.rend()) << "a writer reported no write";
    written.push_back(std::stoi(last->substr(std::string_view("wrote ").size())));
    EXPECT_THAT(reports, testing::Not(testing::Contains(testing::StartsWith("failed"))));
  }
  Kill(runtime);

  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
  EXPECT_GE(Preferences::Instance().GetInt("a"), written[0]);
  EXPECT_GE(Preferences::Instance().GetInt("b"), written[1]);
  EXPECT_EQ(Preferences::Instance().GetString("more 0", "gone"), "gone");
  EXPECT_THAT(Copies(runtime->Folders().Internal), testing::ElementsAre(kAside));
}

TEST(DamagedPreferences, AreRepairedOnceWhereTwoProcessesMeetTheDamageTogether) {
  for (const Damaged damaged : {Damaged::Header, Damaged::LastPage}) {
    SCOPED_TRACE(damaged == Damaged::Header ? "header" : "last page");
    TestRuntime runtime;
    WriteAndDamage(runtime, damaged);
    // A read of the last page meets its damage; opening the store meets the header's.
    const auto starters =
        StartTogether(runtime, {std::string(Victim::kReader) + "more 99", std::string(Victim::kReader) + "more 98"});
    for (const auto& starter : starters)
      starter->WaitUntil([&] { return std::ranges::count(starter->Reports(), "read ") > 0; });
    runtime.Restart();
    Preferences::Instance().SetString("language", "Korean");
    for (const auto& starter : starters) starter->KillAfter({});
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
    EXPECT_THAT(Copies(runtime->Folders().Internal), testing::ElementsAre(kAside));
    EXPECT_EQ(runtime.Log().Count("a fresh store begins"), 0) << "repaired by another process";
  }
}

TEST(DamagedPreferences, KeepWhatTheFirstRepairerWroteWhereTwoProcessesStartOnTheSameDamage) {
  TestRuntime runtime;
  WriteAndDamage(runtime, Damaged::Header);
  const auto starters =
      StartTogether(runtime, {std::string(Victim::kStarter) + "a", std::string(Victim::kStarter) + "b"});
  for (const auto& starter : starters) {
    ExpectStartedQuickly(*starter);
    starter->KillAfter({});
  }
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetInt("a"), 1);
  EXPECT_EQ(Preferences::Instance().GetInt("b"), 1);
  EXPECT_THAT(Copies(runtime->Folders().Internal), testing::ElementsAre(kAside));
}

TEST(FreshPreferences, AreSetUpOnceWhereSeveralProcessesStartTogether) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    TestRuntime runtime;
    const auto starters =
        StartTogether(runtime, {std::string(Victim::kStarter) + "a", std::string(Victim::kStarter) + "b",
                                std::string(Victim::kStarter) + "c"});
    for (const auto& starter : starters) ExpectStartedQuickly(*starter);
    runtime.Restart();
    for (const char* key : {"a", "b", "c"}) EXPECT_EQ(Preferences::Instance().GetInt(key), 1) << key;
  }
}

// A process that only reads never opens the store again, and needs not: the store stays the one file.
TEST(DamagedPreferences, ShowAProcessThatOnlyReadsWhatIsWrittenAfterTheRepair) {
  TestRuntime runtime;
  WriteAndDamage(runtime, Damaged::LastPage);
  const auto readers = StartTogether(runtime, {std::string(Victim::kReader) + "b"});
  Victim& reader = *readers.front();
  reader.WaitUntil([&] { return std::ranges::count(reader.Reports(), "read ") > 0; });
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("more 99", "fallback"), "fallback");
  EXPECT_TRUE(runtime.Log().Contains("a fresh store begins"));
  Preferences::Instance().SetString("b", "after the repair");
  reader.WaitUntil([&] { return std::ranges::count(reader.Reports(), "read after the repair") > 0; });
}

enum class State { Missing, Sound, Header, LastPage };

struct Stopped {
  State state;
  bool killed;
};

std::string Name(const Stopped& row) {
  constexpr std::array<const char*, 4> kStates{"missing", "sound", "damaged header", "damaged last page"};
  return fmt::format("{}, {}", kStates[static_cast<size_t>(row.state)], row.killed ? "killed" : "continued");
}

/// A process that holds the lock of the check and the repair, or a write transaction, has stopped: a debugger, job
/// control, or the system's freezer of cached processes. Only the first use that needs what it holds waits for it, to
/// the bound; every later one tries only what is free at once, whatever the state of the store. Once it goes on or
/// ends, the store is in use again at once.
void ExpectOneWaitBehindAStoppedProcess(const char* role, const Stopped& row) {
  SCOPED_TRACE(Name(row));
  TestRuntime runtime;
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  if (row.state != State::Missing) WriteSeveralPagesOfPreferences();
  runtime.Restart();
  Victim holder(runtime, role);
  holder.WaitUntil([&] { return std::ranges::count(holder.Reports(), Victim::kLocked) > 0; });
  // In place, while the holder has the store open.
  if (row.state == State::Header) DamageInPlace(store, 0, 100);
  if (row.state == State::LastPage) DamageInPlace(store, fs::file_size(store) - 4096);
  runtime.Restart();
  runtime.Log().Clear();

  // Reads give what they can read, and writes fail or succeed: neither waits again.
  const std::string readable = row.state == State::Sound ? std::string(100, '-') : "fallback";
  std::vector<int64_t> times;
  const auto use = [&](const std::function<void()>& step) {
    const auto start = steady_clock::now();
    step();
    times.push_back(Milliseconds(steady_clock::now() - start));
  };
  const auto waited = [&] { return std::ranges::count_if(times, [](int64_t took) { return took >= 1000; }); };
  use([] { Preferences::Instance(); });
  for (int read = 0; read < 20 && waited() < 2; ++read) {
    use([&] { EXPECT_EQ(Preferences::Instance().GetString("more 99", "fallback"), readable); });
    if (read % 5 == 4) {
      use([] {
        try {
          Preferences::Instance().SetString("language", "Korean");
        } catch (const IoError&) {
        }
      });
    }
  }
  EXPECT_LE(waited(), 1) << "each use's milliseconds: " << fmt::format("{}", fmt::join(times, ", "));
  EXPECT_LT(std::ranges::max(times), 5000 + 1500) << "waits 5 s at most";
  EXPECT_TRUE(FileExists(store));
  EXPECT_THAT(Copies(runtime->Folders().Internal), testing::IsEmpty());

  if (row.killed) {
    holder.KillAfter({});
  } else {
    kill(holder.Id(), SIGCONT);
    holder.WaitUntil([&] { return std::ranges::count(holder.Reports(), Victim::kReleased) > 0; });
  }
  const bool damaged = row.state == State::Header || row.state == State::LastPage;
  const auto start = steady_clock::now();
  Preferences::Instance().SetString("more 99", "after");
  EXPECT_LT(Milliseconds(steady_clock::now() - start), kQuick);
  EXPECT_EQ(runtime.Log().Contains("a fresh store begins"), damaged);
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("more 99"), "after");
  EXPECT_EQ(Copies(runtime->Folders().Internal),
            damaged ? std::vector<std::string>{kAside} : std::vector<std::string>{});
}

constexpr std::array<Stopped, 6> kStopped{{{State::Missing, false},
                                           {State::Sound, false},
                                           {State::Header, false},
                                           {State::Header, true},
                                           {State::LastPage, false},
                                           {State::LastPage, true}}};

// A missing store is set up under the same lock.
TEST(DamagedPreferences, WaitOnceInAllWhileAStoppedProcessHoldsTheRepairLock) {
  for (const Stopped& row : kStopped) ExpectOneWaitBehindAStoppedProcess(Victim::kLocker, row);
}

// Readers are not held up by a writer, but a repair of a damaged store needs to write, and so does a set-up.
TEST(DamagedPreferences, WaitOnceInAllWhileAStoppedProcessHoldsAWriteTransaction) {
  for (const Stopped& row : kStopped) ExpectOneWaitBehindAStoppedProcess(Victim::kTransaction, row);
}

// A connection in WAL mode holds a lock on the store for as long as it is open, so that the last connection of any
// process to close moves the journal into the store and removes it only once no other has the store open. The repair's
// copy must keep that lock: closing another descriptor of the file would let go of every lock of this process on it.
TEST(DamagedPreferences, KeepTheirJournalAfterTheRepairWhileTheRepairerHasThemOpen) {
  TestRuntime runtime;
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  WriteAndDamage(runtime, Damaged::LastPage);
  Preferences repairer(store);
  EXPECT_EQ(repairer.GetString("more 99", "fallback"), "fallback");
  const auto visitors = StartTogether(runtime, {std::string(Victim::kVisitor) + "b"});
  Victim& visitor = *visitors.front();
  visitor.WaitUntil([&] { return std::ranges::count(visitor.Reports(), Victim::kClosed) > 0; });
  repairer.SetString("language", "Korean");
  EXPECT_EQ(repairer.GetInt("b"), 1);
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
  EXPECT_EQ(Preferences::Instance().GetInt("b"), 1);
}

// Each time, the store's pages past the first are damaged, and whichever process reads them first repairs it, while
// the others go on: a read whose table has just been made empty or set up again gives its fallback or the value, and
// a reader that threw would end. How many of the damages are met before the next depends on the processes' pace.
TEST(DamagedPreferences, GiveEachReadAValueOrItsFallbackWhileOtherProcessesRepairThemAgainAndAgain) {
  TestRuntime runtime;
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  WriteSeveralPagesOfPreferences();
  const auto victims =
      StartTogether(runtime, {std::string(Victim::kWriter) + "a", std::string(Victim::kWriter) + "b",
                              std::string(Victim::kReader) + "a", std::string(Victim::kReader) + "more 99",
                              std::string(Victim::kReader) + "language"});
  // Writes the pages in one transaction, and moves them into the store where no reader holds them back. It fails
  // where the table has just been made empty.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 1000);
  for (int time = 0; time < 10; ++time) {
    sqlite3_exec(other,
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
                 "INSERT OR REPLACE INTO entries SELECT 'more ' || i, replace(hex(zeroblob(50)), '0', '-') FROM n;"
                 "PRAGMA wal_checkpoint(PASSIVE)",
                 nullptr, nullptr, nullptr);
    if (fs::file_size(store) > 4096) DamageInPlace(store, 4096);
    for (size_t writer = 0; writer < 2; ++writer) {
      const size_t reported = victims[writer]->Reports().size();
      victims[writer]->WaitUntil([&] { return victims[writer]->Reports().size() > reported + 20; });
    }
  }
  sqlite3_close(other);
  for (const auto& victim : victims) victim->KillAfter({});  // fails where one has ended
}

/// Whether the process is writing a file in the folder that has no name yet, or that has one aside.
bool IsWritingAFileAside(pid_t process, const fs::path& folder) {
  const std::string unnamed = fs::canonical(folder).native() + "/#";
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(fmt::format("/proc/{}/fd", process), ignored)) {
    const std::string target = fs::read_symlink(entry.path(), ignored).native();
    if (target.starts_with(unnamed) && target.ends_with(" (deleted)")) return true;
  }
  for (const auto& file : fs::directory_iterator(folder, ignored)) {
    if (file.path().filename().native().ends_with(".partial")) return true;
  }
  return false;
}

// A store large enough that its copy is still being written when the kill comes.
TEST(DamagedPreferences, KeepNothingOfACopyThatAKillInterrupts) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  const fs::path store = folder / "preferences.db";
  for (int n = 0; n < 160; ++n)
    Preferences::Instance().SetString(fmt::format("large {}", n), std::string(100 << 10, '-'));
  runtime.Shutdown();
  DamageInPlace(store, 0, 100);
  const std::string damaged = ReadFileBytes(store);
  {
    const auto readers = StartTogether(runtime, {std::string(Victim::kReader) + "language"});
    Victim& reader = *readers.front();
    reader.WaitUntil([&] { return IsWritingAFileAside(reader.Id(), folder); });
    reader.KillAfter({});
  }
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("large 0", "fallback"), "fallback");
  EXPECT_TRUE(runtime.Log().Contains("a fresh store begins"));
  std::vector<std::string> names;
  for (const auto& file : fs::directory_iterator(folder)) names.push_back(file.path().filename());
  const std::vector<std::string> kept{"preferences.db", "preferences.db-wal",        "preferences.db-shm", Victim::kGo,
                                      kAside,           std::string(kAside) + "-wal"};
  EXPECT_THAT(names, testing::IsSubsetOf(kept));
  EXPECT_TRUE(ReadFileBytes(folder / kAside) == damaged) << "whole";
}

// A connection in WAL mode keeps a lock on the store while it is open, even idle, and SQLite cannot empty a store whose
// header is damaged while another has it. That process goes on with its own view of the store, through its journal.
TEST(DamagedPreferences, AreRepairedOnceAnotherProcessLetsGoOfAStoreWithADamagedHeader) {
  TestRuntime runtime;
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  Preferences::Instance().SetString("language", "Japanese");
  {
    Victim holder(runtime, Victim::kHolder);
    holder.WaitUntil([&] { return std::ranges::count(holder.Reports(), Victim::kHolding) > 0; });
    DamageInPlace(store, 0, 100);
    runtime.Restart();
    ExpectWithinTheBound([] { Preferences::Instance(); });
    ExpectWithinTheBound([] { EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback"); });
    ExpectLaterUsesAtOnce("language");
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::ElementsAre(testing::HasSubstr("cannot be set aside")));
    EXPECT_THAT(Copies(runtime->Folders().Internal), testing::IsEmpty()) << "none left while it is not emptied";
    holder.KillAfter({});
  }
  Preferences::Instance().SetString("language", "Korean");
  EXPECT_TRUE(runtime.Log().Contains("a fresh store begins"));
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
  EXPECT_THAT(Copies(runtime->Folders().Internal), testing::ElementsAre(kAside));
}

}  // namespace
}  // namespace Tavimor::Testing
