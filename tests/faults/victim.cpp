#include "faults/victim.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <unistd.h>

#include "agents/orders/local_order_module.h"
#include "agents/pay/google_play_pay_agent.h"
#include "base/files.h"
#include "base/text.h"
#include "faults/sample_app.h"
#include "platform/storage/preferences.h"
#include "sdkkit/files/purchase_recorder.h"
#include "settings/settings_file.h"
#include "support/test_payments.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;
using Services::Accounts::Features::Order;
using std::chrono::steady_clock;

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kReportsFile = "reports.txt";

/// The runtime's folders, under the names of the links that lead from a victim's folder to those of the test.
std::map<std::string, fs::path> FoldersOf(const TestRuntime& runtime) {
  const Folders& folders = runtime->Folders();
  return {{"package", folders.Package}, {"data", folders.Data}, {"internal", folders.Internal}};
}

void TakeOverFromTest(TestRuntime& runtime, const fs::path& folder) {
  const auto own = FoldersOf(runtime);
  runtime->Settings() = Sandbox::ReadSettings(folder / kSettingsFile);
  runtime.Shutdown();
  for (const auto& [name, path] : own) {
    fs::remove_all(path);
    fs::create_directory_symlink(folder / name, path);
  }
  runtime.Restart();
}

void Report(const std::string& line) {
  fmt::print("{}\n", line);
  std::fflush(stdout);
}

void Report(const char* step, const Order& order) { Report(fmt::format("{} {}", step, order.Id)); }

[[noreturn]] void Update(TestRuntime& runtime, const fs::path& folder) {
  TakeOverFromTest(runtime, folder);
  SampleApp app(runtime);
  app.Play();
  Report(Victim::kPlaying);
  for (;;) pause();
}

void Record(const Order& order) {
  using ViviRor::Agent::GooglePlayPayAgent;
  const std::string id = std::to_string(order.Id);
  ViviRor::Util::PurchaseRecorder::RecordPurchase(id, id);

  auto& history = ViviRor::Module::LocalOrderModule::Instance();
  history.StartPay({.orderId = id});
  history.Save();

  auto kept = GooglePlayPayAgent::LoadOrderCaches().value_or(GooglePlayPayAgent::OrderCaches());
  kept.orderList.emplace_back().ThirdPartyOrderId = id;
  GooglePlayPayAgent::SaveOrderCache(kept);
}

[[noreturn]] void Buy(TestRuntime& runtime, const fs::path& folder) {
  TestPayments payments(runtime);
  TakeOverFromTest(runtime, folder);
  payments.Start();
  payments.Store().NotifiesService = false;  // it cannot reach the test's
  payments->OnPurchaseResolved = [](const Order& order) { Report(Victim::kBought, order); };

  for (;;) {
    Report(Victim::kOrdering);
    const Order order = runtime.Await(payments->Purchase(Sandbox::PayService::Gems().Id, 1)).Unwrap();
    Record(order);
    Report(Victim::kRecorded, order);
    if (order.Id % 2 == 0) continue;
    Report(Victim::kConfirming, order);
    payments->ConfirmOrder(order);
    Report(Victim::kConfirmed, order);
  }
}

[[noreturn]] void Hold(TestRuntime& runtime, const fs::path& folder) {
  TakeOverFromTest(runtime, folder);
  Preferences::Instance();
  Report(Victim::kHolding);
  for (;;) pause();
}

// Every process waits for the same moment, so that they open the preferences together.
[[noreturn]] void PlayThePreferences(TestRuntime& runtime, const fs::path& folder, std::string_view role,
                                     const std::string& key) {
  TakeOverFromTest(runtime, folder);
  Report(Victim::kReady);
  while (!FileExists(runtime->Folders().Internal / Victim::kGo)) std::this_thread::sleep_for(100us);
  const auto start = steady_clock::now();
  if (role == Victim::kWriter) {
    for (int n = 1;; ++n) {
      try {
        Preferences::Instance().SetInt(key, n);
        Report(fmt::format("wrote {}", n));
      } catch (const IoError& failure) {
        Report(fmt::format("failed {}", failure.what()));
      }
      // SQLite's wait for a lock polls, so that writers without a pause could keep another out past its time-out.
      std::this_thread::sleep_for(1ms);
    }
  }
  if (role == Victim::kVisitor) {
    Preferences::Instance().SetInt(key, 1);
    runtime.Shutdown();
    Report(Victim::kClosed);
    for (;;) pause();
  }
  if (role == Victim::kReader) {
    for (std::optional<std::string> last;;) {
      const std::string text = Preferences::Instance().GetString(key);
      if (text != last) Report(fmt::format("read {}", text));
      last = text;
    }
  }
  try {
    Preferences::Instance().SetInt(key, 1);
    Report(fmt::format("started {}",
                       std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count()));
  } catch (const IoError& failure) {
    Report(fmt::format("failed {}", failure.what()));
  }
  for (;;) pause();
}

void Execute(sqlite3* connection, const char* sql) {
  if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw IoError(fmt::format("{}: {}", sql, sqlite3_errmsg(connection)));
}

[[noreturn]] void Lock(TestRuntime& runtime, const fs::path& folder, std::string_view role) {
  TakeOverFromTest(runtime, folder);
  // The system sends a hang-up to the stopped processes of a group that is left without a parent outside it, as the
  // test's own may be whenever another process of it ends. One of its own has the test for a parent.
  setpgid(0, 0);
  if (role == Victim::kLocker) {
    const FolderLock lock(runtime->Folders().Internal, 1s);
    Report(Victim::kLocked);
    std::raise(SIGSTOP);
  } else {
    sqlite3* opened = nullptr;
    sqlite3_open((runtime->Folders().Internal / "preferences.db").c_str(), &opened);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
    Execute(opened, "BEGIN IMMEDIATE");
    Report(Victim::kLocked);
    std::raise(SIGSTOP);
    Execute(opened, "COMMIT");
  }
  Report(Victim::kReleased);
  for (;;) pause();
}

}  // namespace

Victim::Victim(TestRuntime& runtime, const std::string& role) {
  Sandbox::WriteSettings(runtime->Settings(), folder_ / kSettingsFile);
  for (const auto& [name, path] : FoldersOf(runtime)) fs::create_directory_symlink(path, folder_ / name);
  ReplaceFile(folder_ / kReportsFile, "");
  runtime.Shutdown();

  std::vector<std::string> command = Split(TAVIMOR_FAULTS_COMMAND, "|");
  command.insert(command.end(), {role, folder_.Path()});
  process_.emplace(command, folder_ / kReportsFile);
}

std::vector<std::string> Victim::Reports() const {
  std::vector<std::string> lines = Split(ReadFileBytes(folder_ / kReportsFile), "\n");
  lines.pop_back();  // what follows the last line's end
  return lines;
}

std::chrono::nanoseconds Victim::WaitUntil(const std::function<bool()>& condition) {
  const auto start = steady_clock::now();
  while (!condition()) {
    if (process_->HasEnded()) Fail("ended by itself");
    if (steady_clock::now() - start > 1min) Fail("got stuck");
    std::this_thread::sleep_for(200us);
  }
  return steady_clock::now() - start;
}

void Victim::KillAfter(std::chrono::nanoseconds delay) {
  std::this_thread::sleep_for(delay);
  process_->Kill();
  if (process_->Wait() != 128 + SIGKILL) Fail("ended by itself");
}

void Victim::Fail(const std::string& reason) const {
  throw InvalidOperationError(fmt::format("The app {}. It wrote:\n{}", reason, ReadFileBytes(folder_ / kReportsFile)));
}

void Kill(TestRuntime& runtime) {
  const fs::path folder = runtime->Folders().Internal;
  const TempFolder left;
  fs::copy(folder, left / "copy", fs::copy_options::recursive);
  runtime.Shutdown();
  fs::remove_all(folder);
  fs::rename(left / "copy", folder);
}

void WriteSeveralPagesOfPreferences() {
  Preferences::Instance().SetString("language", "Japanese");
  for (int n = 0; n < 100; ++n) Preferences::Instance().SetString(fmt::format("more {}", n), std::string(100, '-'));
}

void DamageInPlace(const fs::path& file, size_t from, size_t to) {
  std::string bytes = ReadFileBytes(file);
  std::fill(bytes.begin() + static_cast<ptrdiff_t>(from),
            bytes.begin() + static_cast<ptrdiff_t>(std::min(to, bytes.size())), 'x');
  std::ofstream(file, std::ios::in | std::ios::out | std::ios::binary) << bytes;
}

void KillAndDamageThePreferences(TestRuntime& runtime, size_t from) {
  const fs::path store = runtime->Folders().Internal / "preferences.db";
  WriteSeveralPagesOfPreferences();
  runtime.Restart();
  Preferences::Instance().SetString("text", "in the journal");
  Kill(runtime);
  DamageInPlace(store, from);
}

void Victim::PlayIfAsked(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return;
  const std::string& role = arguments[0];
  const size_t named = role.find('=');
  const std::string name = role.substr(0, named == role.npos ? role.size() : named + 1);
  const std::set<std::string> roles{kUpdater, kBuyer,  kHolder,  kLocker, kTransaction,
                                    kWriter,  kReader, kStarter, kVisitor};
  if (!roles.contains(name)) return;
  const fs::path folder = arguments[1];
  setenv("TMPDIR", folder.c_str(), 1);  // a killed process removes no folder of its own
  TestRuntime runtime;
  if (name == kUpdater) Update(runtime, folder);
  if (name == kHolder) Hold(runtime, folder);
  if (name == kLocker || name == kTransaction) Lock(runtime, folder, name);
  if (named != role.npos) PlayThePreferences(runtime, folder, name, role.substr(named + 1));
  Buy(runtime, folder);
}

}  // namespace Tavimor::Testing

int main(int count, char** arguments) {
  Tavimor::Testing::Victim::PlayIfAsked({arguments + 1, arguments + count});
  testing::InitGoogleMock(&count, arguments);
  return RUN_ALL_TESTS();
}
