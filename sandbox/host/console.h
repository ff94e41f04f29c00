#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/duration.h"

namespace Tavimor::Sandbox {

/// The player's side of the host: it prints the screen as it changes, and carries out commands from a script or from
/// the terminal. Main thread only.
class Console {
 public:
  /// Without a script, commands come from standard input. A text message arrives as the file `inbox`.
  Console(const std::optional<std::filesystem::path>& script, std::filesystem::path inbox);

  /// Whether the script skips time, which needs a clock that the host moves itself; and what it has skipped since the
  /// last call.
  bool SkipsTime() const { return skips_time_; }
  Duration TakeSkippedTime() { return std::exchange(skipped_, {}); }

  /// Call it after each frame. The app is asked to quit when the commands run out. A command of a script that is wrong,
  /// times out or is outlived by the app throws an error that names its line; at the terminal it is only reported.
  void Step();

 private:
  using Time = std::chrono::steady_clock;

  struct Command {
    int Line;
    std::string Text;
  };

  void Queue(std::string_view line);
  void ReadTerminal();
  void ShowScreen();
  void Attempt(const std::string& command);
  /// False while the screen is not ready for it.
  bool TryRun(std::string_view verb, std::string_view rest);
  bool TryUse(std::string_view verb, std::string_view rest);
  bool TryReadSms();
  void FinishCommand();

  const bool interactive_;
  const std::filesystem::path inbox_;
  std::string last_sms_;
  bool skips_time_ = false;
  Duration skipped_{};
  bool input_ended_;
  std::string unread_;
  int lines_read_ = 0;
  std::deque<Command> commands_;
  std::optional<Time::time_point> waiting_since_;
  Duration timeout_ = 30s;
  std::string shown_;
  Time::time_point shown_at_;
};

}  // namespace Tavimor::Sandbox
