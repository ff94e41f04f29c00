/*
 * Plays the user of the app: once per frame it looks at the screen, reads input and tries the
 * command at the front of one queue, which a script or the terminal fills. A command that the
 * screen is not ready for stays at the front and is tried again after the next frame, until it
 * succeeds or its time is up. Nothing here blocks, since the frames that would make the command
 * possible run on the same thread.
 */
#include "host/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

#include "base/files.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/screen_text.h"

namespace Tavimor::Sandbox {
namespace {

constexpr const char* kCommands =
    "click PATH, type PATH TEXT, sms, paste PATH, wait TEXT, focus on|off, speed FACTOR, skip SECONDS, timeout "
    "SECONDS, quit";
constexpr Duration kRedrawPause = 200ms;

/// The labels and controls, and then each picture whose node is named as a bar.
std::string DescribeWithBars() {
  constexpr int kWidth = 20;
  std::string screen = Ui::DescribeScreen();
  for (const auto& image : Scene::Instance().All<Ui::Image>()) {
    const Node& node = image->Owner();
    if (!node.Name().ends_with("Bar") || !Ui::IsVisible(node)) continue;
    // Keeps the count of '#' between 0 and 20. A fill of 0.33 gives 6.6, rounded to 7 '#' and 13
    // dots, and "33%".
    const float fill = std::clamp(image->Fill, 0.0f, 1.0f);
    const std::string filled(std::lround(fill * kWidth), '#');
    screen += fmt::format("{}: [{:.<{}}] {:.0f}%\n", node.Path(), filled, kWidth, fill * 100);
  }
  return screen;
}

std::string LinesNotIn(const std::string& known, const std::string& text) {
  std::string lines;
  for (const std::string& line : Split(text, "\n")) {
    // The line breaks on both sides make whole lines match, so "10 coins" is news even if "110
    // coins" was shown. A line that only moved is not.
    if (!line.empty() && !Contains("\n" + known, "\n" + line + "\n")) lines += line + "\n";
  }
  return lines;
}

/// A word with spaces stands in double quotes.
std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text) {
  const bool quoted = text.starts_with('"');
  if (quoted) text.remove_prefix(1);
  // `text` is cut down to the first word here: `"Log In" abc` gives `Log In` and `abc`. Both views
  // point into the caller's string, which must outlive them.
  const std::string_view rest = TakeSuffix(text, text.find(quoted ? '"' : ' ')).value_or("");
  return {text, TrimStart(rest)};
}

float NumberIn(std::string_view text) {
  if (const std::optional<float> number = ParseFloat(text)) return *number;
  throw ArgumentError("a number is expected");
}

bool IsOn(std::string_view text) {
  if (text != "on" && text != "off") throw ArgumentError("\"on\" or \"off\" is expected");
  return text == "on";
}

Ref<Node> FindReachable(std::string_view path) {
  const Ref<Node> node = Ui::FindOnScreen(path);
  // A node that is on the screen but cannot be reached counts as absent, so the command waits for
  // it.
  return node && Ui::IsReachable(*node) ? node : Ref<Node>();
}

}  // namespace

Console::Console(const std::optional<std::filesystem::path>& script, std::filesystem::path inbox)
    : interactive_(!script), inbox_(std::move(inbox)), input_ended_(script) {
  if (interactive_) {
    fmt::print("Commands: {}\n", kCommands);
    timeout_ = 5s;
  } else {
    for (const std::string& line : Split(ReadFileText(*script), "\n")) Queue(line);
    // Settled in the constructor, because the host picks the runtime's clock by it before the
    // first frame.
    skips_time_ =
        std::ranges::any_of(commands_, [](const Command& command) { return command.Text.starts_with("skip "); });
  }
}

void Console::Queue(std::string_view line) {
  // Blank lines and those with "#" count too, so that an error names the line as the script's file
  // has it.
  ++lines_read_;
  line = Trim(line);
  if (!line.empty() && !line.starts_with('#')) commands_.push_back({lines_read_, std::string(line)});
}

void Console::ReadTerminal() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
  // The zero timeout makes poll return at once, so a silent terminal does not hold up the frame.
  if (input_ended_ || poll(&input, 1, 0) <= 0) return;

  char piece[1024];
  const ssize_t size = read(STDIN_FILENO, piece, sizeof piece);
  input_ended_ = size <= 0;
  // The last piece is an unfinished line and waits in `unread_`: "cli" and then "ck Play\nwa"
  // queue "click Play" and keep "wa". At the end of input the added line break completes what is
  // left.
  std::vector<std::string> lines = Split(unread_ + (input_ended_ ? "\n" : std::string(piece, size)), "\n");
  unread_ = std::move(lines.back());
  lines.pop_back();
  for (const std::string& line : lines) Queue(line);
}

void Console::ShowScreen() {
  // Set even if nothing changed, so the screen is described for redrawing at most once per pause,
  // unless a command asks for it.
  shown_at_ = Time::now();
  std::string screen = DescribeWithBars();
  if (screen == shown_) return;
  // Whoever reads a script's output has no use for what is still there.
  const std::string news = interactive_ ? screen : LinesNotIn(shown_, screen);
  shown_ = std::move(screen);
  if (!news.empty()) fmt::print("\n── {} ──\n{}", Scene::Instance().Name(), news);
}

void Console::Step() {
  if (Time::now() - shown_at_ >= kRedrawPause) ShowScreen();
  ReadTerminal();
  // An empty queue at an open terminal only means that nothing has been typed yet.
  if (commands_.empty()) return input_ended_ ? Runtime::Current().RequestQuit() : void();

  // A copy, because FinishCommand removes the original from the queue.
  const Command command = commands_.front();
  try {
    Attempt(command.Text);
  } catch (const Error& error) {
    ShowScreen();
    // What is typed may be a password.
    const auto [verb, rest] = SplitFirstWord(command.Text);
    const std::string what =
        fmt::format("{} {}: {}", verb, verb == "type" ? SplitFirstWord(rest).first : rest, error.what());
    if (!interactive_) throw Error(fmt::format("line {}: {}", command.Line, what));
    fmt::print("{}\n", what);
    // Without this the failed command would stay in front and be tried again.
    FinishCommand();
  }
}

void Console::Attempt(const std::string& command) {
  const auto [verb, rest] = SplitFirstWord(command);
  if (Runtime::Current().QuitRequested() && verb != "quit") throw Error("the app has quit");
  // Set on the first try and kept over the frames, so the timeout covers all tries of one command
  // together.
  if (!waiting_since_) waiting_since_ = Time::now();
  if (TryRun(verb, rest)) return FinishCommand();
  // Checked after the try, so even a timeout of 0 leaves a command one chance.
  if (Time::now() - *waiting_since_ > timeout_) throw TimeoutError("timed out");
}

bool Console::TryRun(std::string_view verb, std::string_view rest) {
  Runtime& runtime = Runtime::Current();
  if (verb == "wait") {
    if (!Contains(DescribeWithBars(), rest)) return false;
    ShowScreen();
  } else if (verb == "click" || verb == "type" || verb == "paste") {
    return TryUse(verb, rest);
  } else if (verb == "sms") {
    return TryReadSms();
  } else if (verb == "skip") {
    if (!skips_time_) throw InvalidOperationError("only a script can skip time");
    // Only noted here; the host adds it to the length of the next frame.
    skipped_ += FromSeconds(NumberIn(rest));
  } else if (verb == "focus") {
    runtime.SetFocus(IsOn(rest));
  } else if (verb == "speed") {
    runtime.SetTimeScale(NumberIn(rest));
  } else if (verb == "timeout") {
    timeout_ = FromSeconds(NumberIn(rest));
  } else if (verb == "quit") {
    // Drops what follows but keeps `quit` itself, which FinishCommand still has to remove. With
    // the queue empty, the host's last Step finds no command left to fail on.
    commands_.resize(1);
    runtime.RequestQuit();
  } else {
    throw ArgumentError(fmt::format("the commands are {}", kCommands));
  }
  return true;
}

bool Console::TryUse(std::string_view verb, std::string_view rest) {
  // Only `type` has text after its path, so only there does a path with spaces need quotes;
  // `click` and `paste` take the whole rest as the path.
  const auto [path, text] = verb == "type" ? SplitFirstWord(rest) : std::pair(rest, std::string_view(last_sms_));
  const Ref<Node> node = FindReachable(path);
  if (!node) return false;
  // Shows the state that the command acts on, before the command can change it.
  ShowScreen();
  if (!interactive_) fmt::print("> {} {}\n", verb, path);
  verb == "click" ? Ui::Click(*node) : Ui::Type(*node, text);
  ShowScreen();
  return true;
}

bool Console::TryReadSms() {
  if (!FileExists(inbox_)) return false;
  last_sms_ = ReadFileText(inbox_);
  // Removed so that the next `sms` waits for a new message.
  RemoveFile(inbox_);
  ShowScreen();
  fmt::print("A text message arrives: {}\n", last_sms_);
  return true;
}

void Console::FinishCommand() {
  commands_.pop_front();
  waiting_since_.reset();
}

}  // namespace Tavimor::Sandbox
