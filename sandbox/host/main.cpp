// tavimor-host stands where the app would: it embeds the JVM, makes the runtime and drives its frames.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/text.h"
#include "boot/launch.h"
#include "host/console.h"
#include "host/embedded_jvm.h"
#include "platform/android/jni_bridge.h"
#include "platform/device/workstation_device.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "settings/settings_file.h"

// Under the address sanitizer: the JVM never frees its memory, and handles segmentation faults of its own.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0"; }

namespace Tavimor::Sandbox {
namespace {

namespace fs = std::filesystem;

// Converted before the division, because 1s / 60 in whole seconds would be 0.
constexpr Duration kFrameLength = Duration(1s) / 60;

struct Arguments {
  fs::path Package;
  fs::path Data;
  fs::path Settings;
  std::optional<fs::path> Script;
};

[[noreturn]] void FailOnUsage(const std::string& reason) {
  throw ArgumentError(reason + "; usage: tavimor-host --package DIR --data DIR --settings FILE [--script FILE]");
}

Arguments ParseArguments(const std::vector<std::string>& words) {
  // The keys are the flags that exist; an empty value marks one that was not given.
  std::map<std::string, std::optional<fs::path>> flags{
      {"--package", {}}, {"--data", {}}, {"--settings", {}}, {"--script", {}}};
  for (size_t i = 0; i < words.size(); i += 2) {
    if (!flags.contains(words[i])) FailOnUsage("unknown flag " + words[i]);
    // Words go in pairs. With `--package P --data` the second round has i = 2 of 3 words, so
    // `--data` lacks its value.
    if (i + 1 == words.size()) FailOnUsage(words[i] + " needs a value");
    // A flag given twice keeps its last value.
    flags[words[i]] = fs::absolute(words[i + 1]);
  }
  const auto require = [&](const std::string& flag) {
    if (!flags[flag]) FailOnUsage(flag + " is missing");
    return *flags[flag];
  };
  const Arguments arguments{require("--package"), require("--data"), require("--settings"), flags["--script"]};
  // Only the package has to exist beforehand; Run creates the data folders.
  if (!is_directory(arguments.Package))
    throw IoError("There is no package folder '" + arguments.Package.string() + "'");
  return arguments;
}

std::function<void(const LogEntry&)> LogTo(const fs::path& path) {
  // Appends, so that the log of one data folder spans several starts; the "e" keeps the file from
  // being inherited by programs that this process executes.
  std::FILE* opened = std::fopen(path.c_str(), "ae");
  if (!opened) throw IoError("Cannot write the log '" + path.string() + "'");
  // std::function needs a callable that can be copied, hence the shared pointer; the last copy
  // closes the file.
  return [file = std::shared_ptr<std::FILE>(opened, std::fclose)](const LogEntry& entry) {
    std::fputs(fmt::format("[{}] {}\n", LogLevelName(entry.Level), entry.Text).c_str(), file.get());
    // Flushed per entry, so that the log is complete up to the last entry even if the process
    // dies.
    std::fflush(file.get());
  };
}

/// The terminal's language stands for the device's, as LC_ALL, LC_MESSAGES or LANG name it ("zh_CN.UTF-8"). "C",
/// "POSIX" and a language that the device could not report leave the device in English.
void AdoptTerminalLanguage(DeviceInfo& info) {
  constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
      {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
      {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},  {"es", SystemLanguage::Spanish},
      {"vi", SystemLanguage::Vietnamese}, {"fr", SystemLanguage::French},   {"de", SystemLanguage::German},
      {"it", SystemLanguage::Italian},    {"th", SystemLanguage::Thai},     {"id", SystemLanguage::Indonesian},
      {"tr", SystemLanguage::Turkish},    {"ar", SystemLanguage::Arabic},   {"hi", SystemLanguage::Hindi}};
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable that is set but empty counts as unset, and the next one is asked.
    if (const char* value = std::getenv(variable); value && *value) {
      name = value;
      break;
    }
  }
  // "zh_CN.UTF-8" is cut to "zh_CN" and split into "zh" and "CN", which gives simplified Chinese
  // and the locale "zh-CN". "de_DE@euro" gives German and "de-DE".
  const std::vector<std::string> parts = Split(name.substr(0, name.find_first_of(".@")), "_");
  const std::string& language = parts.front();
  const std::string region = parts.size() > 1 ? parts[1] : "";
  if (language == "zh") {
    // Chinese without a region, or with any other, is taken as simplified.
    const bool traditional = region == "TW" || region == "HK" || region == "MO";
    info.Language = traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  } else if (const auto* known =
                 std::ranges::find(kLanguages, language, &std::pair<std::string_view, SystemLanguage>::first);
             known != std::end(kLanguages)) {
    info.Language = known->second;
  } else {
    // Leaves before the locale is set, so language and locale change together or not at all.
    return;
  }
  info.Locale = region.empty() ? language : language + "-" + region;
}

/// Each data folder is a device of its own.
void ProvideDevice(Runtime& runtime) {
  // The hash of the path gives the same folder the same id on each start. As the arguments were
  // made absolute, the folder from which the host is started does not matter.
  DeviceInfo info{.Model = "Sandbox", .UniqueId = ToHex(Md5(runtime.Folders().Data.string()))};
  AdoptTerminalLanguage(info);
  const auto device = std::make_shared<WorkstationDevice>(std::move(info));
  device->UrlOpened.Add([](const std::string& url) { fmt::print("The browser opens {}\n", url); });
  runtime.Provide<Device>(device);
}

// The order matters: the device and the Java bridge are provided before the launch, and the
// activity is started last, through that bridge.
void StartApp(Runtime& runtime) {
  ProvideDevice(runtime);
  runtime.Provide<Android::JavaBridge>(Android::MakeJniBridge(EmbeddedJvm(TAVIMOR_CLASS_PATH)));
  Boot::Launch();
  Android::JavaBridge::Instance()
      .FindClass("com.tavimor.sandbox.GameActivity")
      .CallStatic("launch", runtime.Folders().Internal.string());
}

/// `clock` is null when the app runs on the device's own.
void DriveFrames(Runtime& runtime, Console& console, ManualClock* clock) {
  auto last = std::chrono::steady_clock::now();
  while (!runtime.QuitRequested()) {
    // After a frame that took longer than 1/60 s this time has already passed, so the next one
    // starts at once. Missed frames are not made up for; the next is told the real, longer time.
    std::this_thread::sleep_until(last + kFrameLength);
    const auto now = std::chrono::steady_clock::now();
    // `last` moves to `now` while its old value is subtracted. After `skip 60` and a pause of 17
    // ms the frame lasts 60.017 s.
    const Duration elapsed = now - std::exchange(last, now) + console.TakeSkippedTime();
    // Moved before the frame, so that what runs in it already sees the new time.
    if (clock) clock->Advance(elapsed);
    runtime.Frame(elapsed);
    console.Step();
  }
  // The loop also ends when a command itself, a click for instance, made the app quit in the last
  // Step. Commands that are still queued then come to light only here.
  console.Step();  // a script that had more to do fails
}

/// The JVM names each of its threads, and so does the MQTT library. Any other bears the name of the program.
std::vector<std::string> OtherThreadsOfOurs() {
  const auto name_of = [](const fs::path& task) {
    // Stays empty if the thread ends before its file is read, and then it is not counted.
    std::string name;
    std::getline(std::ifstream(task / "comm"), name);
    return name;
  };
  std::vector<std::string> names;
  for (const fs::path& task : fs::directory_iterator("/proc/self/task")) {
    // The main thread's id equals the process id.
    if (task.filename() == std::to_string(getpid())) continue;
    const std::string name = name_of(task);
    // A new thread on Linux inherits its creator's name, so an unnamed one matches that of the
    // process. Both names are read from `comm`, so both are shortened alike.
    if (name == name_of("/proc/self") || name.starts_with("MQTT")) names.push_back(name);
  }
  return names;
}

/// A thread that has been told to end may need a moment to leave the system's list.
void RequireNoThreadLeft() {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  // Asks again every millisecond, and gives up only if a thread is still there after 10 s.
  for (auto left = OtherThreadsOfOurs(); !left.empty(); left = OtherThreadsOfOurs()) {
    if (std::chrono::steady_clock::now() > limit) throw Error("Threads outlived the runtime: " + Join(left, ", "));
    std::this_thread::sleep_for(1ms);
  }
}

void Run(const Arguments& arguments) {
  BuildSettings settings = ReadSettings(arguments.Settings);
  Console console(arguments.Script, arguments.Data / "sms.txt");
  // The clock has to be chosen before the runtime is made, which is why the console, having read
  // the script, comes first. The manual clock starts at the present time.
  const auto clock = console.SkipsTime() ? std::make_shared<ManualClock>(std::chrono::system_clock::now()) : nullptr;
  const Folders folders{.Package = arguments.Package,
                        .Assets = TAVIMOR_ASSETS_FOLDER,
                        .Data = arguments.Data / "files",
                        .Internal = arguments.Data / "internal"};
  // Comes before the log is opened, whose file lies in the parent of this folder.
  CreateFolders(folders.Data);
  CreateFolders(folders.Internal);

  // Declared after the console and the clock, so it is destroyed before them, also when an error
  // ends the run.
  Runtime runtime(std::move(settings),
                  {.Folders = folders, .Clock = clock, .LogSink = LogTo(arguments.Data / "log.txt")});
  StartApp(runtime);
  DriveFrames(runtime, console, clock.get());
}

}  // namespace
}  // namespace Tavimor::Sandbox

int main(int argc, char** argv) {
  // Must precede all output. Line buffering lets a reader at the other end of a pipe see each line
  // as it is printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    Tavimor::Sandbox::Run(Tavimor::Sandbox::ParseArguments({argv + 1, argv + argc}));
    // Run has returned, so its runtime is gone and its threads should be too; one that remains
    // turns success into failure.
    Tavimor::Sandbox::RequireNoThreadLeft();
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "tavimor-host: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
