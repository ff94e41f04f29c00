/*
 * Measures a large content update: how long the real app takes to download, unpack and store it
 * compared with curl and unzip, how much memory it adds, and what share of the processor time
 * falls on its main thread. The first row asked for makes five runs, each installing by the app
 * and then by the tools from one shared local backend, and the other rows reuse them. The
 * backend's request handlers mark the app's start and end by reading the kernel's counters for its
 * process.
 */
#include <algorithm>
#include <ctime>

#include <unistd.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/url.h"
#include "bench.h"
#include "demo/phone.h"
#include "game/install.h"
#include "support/zip_builder.h"

namespace Tavimor::Bench {
namespace {

namespace fs = std::filesystem;
using Sandbox::ChildProcess;

constexpr size_t kMebibyte = 1 << 20;
constexpr int kFiles = 256;

double Now() { return ToSeconds(std::chrono::steady_clock::now().time_since_epoch()); }

/// What the kernel has counted of a process so far.
struct Usage {
  explicit Usage(pid_t process) {
    const fs::path folder = fmt::format("/proc/{}", process);
    // The first field is the time on the processor in nanoseconds, and in the process's own folder
    // it is that of the main thread alone.
    MainThread = ParseDouble(Split(ReadFileText(folder / "schedstat"), " ").front()).value() / 1e9;

    clockid_t processor_clock{};
    timespec used{};
    // This clock adds up all threads of the process, so the two readings together give the main
    // thread's share.
    Require(clock_getcpuclockid(process, &processor_clock) == 0 && clock_gettime(processor_clock, &used) == 0,
            "the app runs");
    AllThreads = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;

    const std::string status = ReadFileText(folder / "status");
    // Takes the number between the name and its unit: a VmRSS of 51200 kB gives 50.
    const auto mebibytes = [&](std::string_view name) {
      const std::string_view rest = std::string_view(status).substr(status.find(name) + name.size());
      return ParseDouble(rest.substr(0, rest.find("kB"))).value() / 1024;
    };
    Resident = mebibytes("VmRSS:");
    PeakResident = mebibytes("VmHWM:");
  }

  double Time = Now();
  double MainThread = 0;
  double AllThreads = 0;
  double Resident = 0;
  double PeakResident = 0;
};

/// A CDN with an update of 256 MiB in 256 files, which deflate to three quarters.
class LargeUpdate {
 public:
  LargeUpdate() {
    std::vector<Testing::ZipEntry> entries;
    for (int file = 0; file < kFiles; ++file) {
      // 768 KiB of random bytes become exactly 1 MiB of Base64, as 786,432 / 3 * 4 = 1,048,576.
      // Each character holds 6 bits in 8, so deflate can win back about a quarter and no more.
      entries.push_back({fmt::format("bundles/{}.bundle", file), ToBase64(SecureRandomBytes(kMebibyte / 4 * 3))});
    }
    archive_ = Testing::BuildZip(entries);
    hotfix_ = Sandbox::PublishSampleUpdate(backend_.Cdn);
    hotfix_.AssetsUpdateInfo = {backend_.Cdn.Publish("1.1.0", "large.zip", archive_)};
    backend_.Operations.SetUpdateConfig({.Hotfix = hotfix_});
  }

  /// The real app at 60 frames a second, from its request for the archive to its request for the module, which it
  /// makes once the content is unpacked and safely on the disk.
  std::pair<Usage, Usage> InstallByTheApp() {
    const Testing::TempFolder folder;
    const Sandbox::Phone phone(folder / "phone", backend_);
    ReplaceFile(folder / "script", "wait There is new content\nclick Update/Confirm\nwait is running\nquit\n");

    std::promise<Usage> before, after;
    // Atomic because the handlers read it while this thread waits for the app.
    std::atomic<pid_t> app_id = 0;
    ServeArchive([&] { before.set_value(Usage(app_id)); });
    backend_.Server.On(Url::Parse(hotfix_.DllUpdateInfo->cdn)->Path, [&](const auto&) {
      after.set_value(Usage(app_id));
      // The measured span ends with this request, so the module itself is not needed.
      return Sandbox::Reply{.Status = 404};
    });
    const auto app = phone.Start(folder / "script", folder / "output");
    app_id = app->Id();
    Require(app->Wait() == 0 && HasLastFile(phone.Files() / "Android"), "the app installs the update");
    return {before.get_future().get(), after.get_future().get()};
  }

  /// The seconds that the usual tools take, from the same request on.
  double InstallByTools() {
    const Testing::TempFolder folder;
    ReplaceFile(folder / "root.pem", backend_.Root.Pem());
    std::atomic<double> start = 0;
    ServeArchive([&] { start = Now(); });
    // $0 is the folder, $1 the server's address and $2 the archive's URL. The last sync matches
    // the app, which has its content on the disk before it asks for the module.
    const std::string steps =
        R"(cd "$0" && curl -fsS --noproxy '*' --cacert root.pem --connect-to "::$1" -o large.zip "$2" )"
        "&& unzip -q large.zip && rm large.zip && sync -f .";
    ChildProcess tools({"sh", "-c", steps, folder.Path(), backend_.Server.Address(), ArchiveUrl()});
    Require(tools.Wait() == 0 && HasLastFile(folder.Path()), "the tools install the update");
    return Now() - start;
  }

 private:
  static bool HasLastFile(const fs::path& folder) {
    return FileExists(folder / fmt::format("bundles/{}.bundle", kFiles - 1));
  }

  const std::string& ArchiveUrl() const { return hotfix_.AssetsUpdateInfo.front().cdn; }

  void ServeArchive(std::function<void()> on_request) {
    backend_.Server.On(Url::Parse(ArchiveUrl())->Path, [this, on_request = std::move(on_request)](const auto&) {
      // The archive is copied into the reply before the start is marked, so neither side's time
      // includes the copy.
      Sandbox::Reply reply{.Body = archive_};
      on_request();
      return reply;
    });
  }

  Sandbox::Backend backend_;
  std::string archive_;
  Boot::HotfixConfig hotfix_;
};

struct UpdateFigures {
  Outcome Time;
  Outcome Memory;
  Outcome MainThread;
};

UpdateFigures MeasureOnce(LargeUpdate& update) {
  sync();  // or each side would pay for what the one before left unwritten
  const auto [before, after] = update.InstallByTheApp();
  sync();
  const double tools = update.InstallByTools();
  const double app = after.Time - before.Time;
  const double main_thread = after.MainThread - before.MainThread;
  const double all_threads = after.AllThreads - before.AllThreads;
  // If the app held 100 MiB at the start and had peaked at 120 by the end, the memory figure is
  // 20.
  return {{app / tools, fmt::format("{:.2f} s against {:.2f} s", app, tools)},
          {after.PeakResident - before.Resident, fmt::format("MiB above {:.0f} MiB", before.Resident)},
          {100 * main_thread / all_threads, fmt::format("% of {:.2f} s of processor time", all_threads)}};
}

/// The three rows share five updates.
Outcome MedianOf(Outcome UpdateFigures::* row) {
  // Filled on the first call, whichever row makes it. If a run throws, the static stays unset and
  // the next row starts the five again.
  static const std::vector<UpdateFigures> kRuns = [] {
    LargeUpdate update;
    std::vector<UpdateFigures> runs(5);
    for (UpdateFigures& run : runs) run = MeasureOnce(update);
    return runs;
  }();
  std::vector<UpdateFigures> sorted = kRuns;
  // Sorted by this row's own figure, so the three rows can come from different runs; index 2 of 5
  // is the median.
  std::ranges::sort(sorted, {}, [row](const UpdateFigures& run) { return (run.*row).Figure; });
  return sorted[sorted.size() / 2].*row;
}

}  // namespace

Outcome UpdateTime() { return MedianOf(&UpdateFigures::Time); }
Outcome UpdateMemory() { return MedianOf(&UpdateFigures::Memory); }
Outcome UpdateMainThread() { return MedianOf(&UpdateFigures::MainThread); }

}  // namespace Tavimor::Bench
