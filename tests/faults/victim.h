#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/child_process.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {

/// The app in a process of its own, for a test to kill. It is this program, started again to play a role, over the
/// folders and with the settings of the test's runtime. So the back-end stays in the test, whose runtime plays the
/// start after the kill.
class Victim {
 public:
  /// Takes the sample game through its update, and reports `kPlaying` when the game has started.
  static constexpr const char* kUpdater = "--updater";
  static constexpr const char* kPlaying = "playing";

  /// Buys gems without end, and confirms every other order. It reports `kOrdering`, and the other steps with a space
  /// and the order's id. Between `kBought` and `kRecorded` it adds the order to each of the game's purchase files.
  static constexpr const char* kBuyer = "--buyer";
  static constexpr const char* kOrdering = "ordering";
  static constexpr const char* kBought = "bought";
  static constexpr const char* kRecorded = "recorded";
  static constexpr const char* kConfirming = "confirming";
  static constexpr const char* kConfirmed = "confirmed";

  /// Opens the preferences, holds them open without reading an entry, and reports `kHolding`.
  static constexpr const char* kHolder = "--holder";
  static constexpr const char* kHolding = "holding";

  /// These play the preferences, at the key that follows the role's name. Each reports kReady, waits until a file named
  /// kGo is in the internal folder, and then opens the preferences and:
  /// - writes 1, 2, 3… a millisecond apart, and reports "wrote N" once each has returned, or "failed WHY";
  static constexpr const char* kWriter = "--writer=";
  /// - reads the text again and again, and reports "read TEXT" each time that it changes, starting with "read " for a
  ///   missing key;
  static constexpr const char* kReader = "--reader=";
  /// - writes 1 once, and reports "started MS", the milliseconds that opening and writing took, or "failed WHY";
  static constexpr const char* kStarter = "--starter=";
  /// - writes 1 once, closes the preferences, and reports `kClosed`.
  static constexpr const char* kVisitor = "--visitor=";
  static constexpr const char* kClosed = "closed";
  static constexpr const char* kReady = "ready";
  static constexpr const char* kGo = "go";

  /// Takes the lock that the preferences take to check and repair the store in the internal folder, reports
  /// `kLocked`, and stops itself. Once it goes on, it lets go of the lock and reports `kReleased`.
  static constexpr const char* kLocker = "--locker";
  /// The same with a write transaction of the preferences: SQLite's own lock, which every write needs.
  static constexpr const char* kTransaction = "--transaction";
  static constexpr const char* kLocked = "locked";
  static constexpr const char* kReleased = "released";

  /// Shuts `runtime` down first.
  Victim(TestRuntime& runtime, const std::string& role);

  /// The lines that it has written so far.
  std::vector<std::string> Reports() const;
  /// Gives the real time that it took. Throws if the process ends, or after a minute.
  std::chrono::nanoseconds WaitUntil(const std::function<bool()>& condition);
  /// Sends SIGKILL after `delay`. Throws if the process has ended in another way.
  void KillAfter(std::chrono::nanoseconds delay);
  pid_t Id() const { return process_->Id(); }

  /// The other side: plays the role that the program's arguments name until it is killed. Returns if they name none.
  static void PlayIfAsked(const std::vector<std::string>& arguments);

 private:
  [[noreturn]] void Fail(const std::string& reason) const;

  TempFolder folder_;
  std::optional<Sandbox::ChildProcess> process_;
};

/// Ends the process as a kill would, with its internal files as they are: the store's journal holds what was written
/// last.
void Kill(TestRuntime& runtime);

/// Writes "language", and "more 0" to "more 99" of 100 bytes each, over several pages of the preferences.
void WriteSeveralPagesOfPreferences();

/// Overwrites the bytes of `file` from `from` up to `to`, or to its end, in place: it stays the same file.
void DamageInPlace(const std::filesystem::path& file, size_t from, size_t to = std::string::npos);

/// Writes preferences over several pages, and ends the process as a kill would, with its last write still in the
/// store's journal. Then damages the store in place from byte `from` on: past the first page, only on pages that the
/// journal does not hold.
void KillAndDamageThePreferences(TestRuntime& runtime, size_t from);

}  // namespace Tavimor::Testing
