/*
 * Makes the process's file writes fail for want of room, and checks that stored data survives,
 * that the failure reaches the caller or the log, and that storing works again afterwards.
 * FullDisk lowers a limit of the whole process for as long as the object lives, so the tests mark
 * the full period by a block, an optional or a comma expression. Restarts and fresh reads after
 * that period tell what reached the disk from what only memory held. The first tests drive a
 * sample app or the preferences alone, and those on FullDiskInApp run the stores, purchases and
 * sign-ins on the payment fixture.
 */
#include <csignal>
#include <set>

#include <fmt/chrono.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "agents/orders/local_order_module.h"
#include "agents/pay/google_play_pay_agent.h"
#include "base/crypto.h"
#include "base/files.h"
#include "base/text.h"
#include "boot/utils.h"
#include "faults/sample_app.h"
#include "faults/victim.h"
#include "game/install.h"
#include "ops/privacy/privacy_view_manager.h"
#include "payments/fixture.h"
#include "platform/storage/preferences.h"
#include "realname/cache_manager.h"
#include "sdkkit/config/engine_states.h"
#include "sdkkit/files/purchase_recorder.h"
#include "support/player.h"
#include "support/zip_builder.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;

/// While it lives, a write gets as far as `room` bytes into its file and then fails. This is the process's limit on the
/// size of files, which needs no privilege; the reason is EFBIG where a real disk gives ENOSPC.
class FullDisk {
 public:
  // SIGXFSZ ends a process by default, so it is ignored before the limit is lowered; only then
  // does a write past the limit return an error. With the default room, a write of ten bytes to an
  // empty file stores two, and the next one fails.
  explicit FullDisk(rlim_t room = 2) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &usual_);
    // Only the soft limit is lowered. A process without privilege cannot raise its hard limit
    // again, and the destructor has to restore the earlier one.
    const rlimit full{room, usual_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
  }

  ~FullDisk() {
    // The limit goes back before the handler. In the other order, a write by another thread in
    // between could raise the signal under its default action and end the process.
    setrlimit(RLIMIT_FSIZE, &usual_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int);
  rlimit usual_{};
};

TEST(FullDiskInUpdate, EndsItWithAnErrorAndKeepsTheEarlierVersion) {
  constexpr size_t kRoom = 256 << 10;
  Sandbox::Backend backend;
  TestRuntime runtime;
  SampleApp app(runtime, backend);
  const auto offer = [&](const std::string& version, const std::string& level) {
    const auto archive = backend.Cdn.Publish(version, "a.zip", BuildZip({{"title", version}, {"level", level}}));
    return Boot::HotfixConfig{.AssetsUpdateInfo = {archive}, .lastVersion = version};
  };
  backend.Operations.SetUpdateConfig({.Hotfix = offer("1.0.1", "first")});
  ASSERT_EQ(app.Play(), "1.0.1");
  const auto earlier = app.DataFiles();

  // Twice the room, 524,288 bytes against 262,144. As random bytes do not compress, the archive of
  // the first row is itself too large, while a run of one character can shrink to fit and pass the
  // limit only when unpacked. The last row brings no files, and its version of five characters is
  // more than two bytes.
  const std::string large(2 * kRoom, 'x');
  for (const auto& [step, hotfix, room] : Rows<std::string, Boot::HotfixConfig, size_t>{
           {"download", offer("1.0.2", SecureRandomBytes(large.size())), kRoom},
           {"unpacking", offer("1.0.3", large), kRoom},
           {"module", {.DllUpdateInfo = backend.Cdn.Publish("1.0.4", "code", large), .lastVersion = "1.0.4"}, kRoom},
           {"version", {.lastVersion = "1.0.5"}, 2}}) {
    SCOPED_TRACE(step);
    backend.Operations.SetUpdateConfig({.Hotfix = hotfix});
    // Launched while there is still room, so that the limit is met by the update and not by the
    // start before it.
    app.Launch();
    {
      const FullDisk full(room);
      SampleApp::AcceptUpdate();
      runtime.PumpUntil([&] { return runtime.Log().Contains("IoError"); });
      runtime.Settle();
    }
    EXPECT_EQ(app.DataFiles(), earlier);
    // With no update on offer, the next start shows which version is installed.
    backend.Operations.SetUpdateConfig({});
    EXPECT_EQ(app.Play(), "1.0.1");
  }

  // The version whose unpacking failed above is offered again, so anything its failed attempt had
  // left in the way would show here.
  backend.Operations.SetUpdateConfig({.Hotfix = offer("1.0.3", large)});
  EXPECT_EQ(app.Play(), "1.0.3") << "there is room again";
}

/// What the launcher finds. The store is damaged in its header, or only in its table, which a read meets.
enum class Before { FirstStart, LaterStart, DamagedStore, DamagedTable };

TEST(FullDiskAtStart, StartsTheGameWithoutItsPreferencesAndUpdatesOnceThereIsRoom) {
  constexpr const char* kConfigurations = "/Configurator/Configurations";
  // Launches once under the given fault, then updates with the fault gone, and returns the data
  // files. Each faulty run must end with the same files as the usual one.
  const auto update_files = [](Before before, std::optional<rlim_t> room, bool unmovable) {
    Sandbox::Backend backend;
    TestRuntime runtime;
    SampleApp app(runtime, backend);
    const fs::path store = runtime->Folders().Internal / "preferences.db";
    const bool damaged = before == Before::DamagedStore || before == Before::DamagedTable;
    if (before != Before::FirstStart) app.Play();
    if (damaged) {
      // Shut down first, so that the runtime does not have the store open while its bytes are
      // replaced.
      runtime.Shutdown();
      std::string bytes = ReadFileBytes(store);
      // From byte 0 the header is lost and the store cannot be opened as it is. From 4096 the
      // first page stays whole, so it opens and a later read meets the damage; this needs a store
      // longer than that.
      std::fill(bytes.begin() + (before == Before::DamagedStore ? 0 : 4096), bytes.end(), '?');
      ReplaceFile(store, bytes, FileAccess::OwnerOnly);
    }
    // A folder where the damaged file would go keeps it in its place.
    const fs::path aside = fs::path(store) +=
        fmt::format(".damaged-{:%Y%m%dT%H%M%SZ}", std::chrono::floor<std::chrono::seconds>(runtime.Clock().WallTime()));
    if (unmovable) fs::create_directory(aside);
    {
      // The loader keeps the game's module in memory, which this fault would limit as it limits a file.
      std::optional<FullDisk> full;
      // Declared after `full`, which its callback resets, so that it is destroyed first. It stands
      // outside the launch callback because it must outlive it.
      Subscription module_read;
      app.Launch([&] {
        if (room) full.emplace(*room);
        module_read = runtime->Logged.Subscribe([&](const LogEntry& entry) {
          if (entry.Text.starts_with("dll:")) full.reset();
        });
      });
      // The error dialogue ends the wait too, so a start that fails is reported by the next line
      // and not by a time-out.
      runtime.PumpUntil([] { return SampleApp::GameHasStarted() || Player::Sees("Error/Reconnect"); });
      EXPECT_TRUE(SampleApp::GameHasStarted());
      // Except on a first start, the app has already played once and asked once. This launch adds
      // exactly one request, so the fault causes no repeated ones.
      EXPECT_EQ(backend.Server.RequestCount(kConfigurations), before == Before::FirstStart ? 1u : 2u);
      const auto errors = runtime.Log().Lines(LogLevel::Error);
      EXPECT_EQ(std::ranges::count_if(errors, [](const std::string& line) { return Contains(line, "preferences"); }),
                room || damaged ? 1 : 0)
          << "logged once, not per read";
      // False also where the folder has the name, as FileExists is expected to count files only.
      EXPECT_EQ(FileExists(aside), damaged && !unmovable);
    }
    // The folder must go before the next start, or the damaged store still could not be set aside.
    if (unmovable) fs::remove(aside);
    const Boot::HotfixConfig update = Sandbox::PublishSampleUpdate(backend.Cdn);
    backend.Operations.SetUpdateConfig({.Hotfix = update});
    EXPECT_EQ(app.Play(), update.lastVersion) << "there is room again";
    return app.DataFiles();
  };

  const auto usual = update_files(Before::FirstStart, std::nullopt, false);
  for (const auto& [before, room, unmovable] :
       Rows<Before, std::optional<rlim_t>, bool>{{Before::FirstStart, 2, false},
                                                 {Before::FirstStart, 16 << 10, false},
                                                 {Before::LaterStart, 2, false},
                                                 {Before::LaterStart, 16 << 10, false},
                                                 {Before::DamagedStore, std::nullopt, false},
                                                 {Before::DamagedStore, std::nullopt, true},
                                                 {Before::DamagedTable, std::nullopt, false},
                                                 {Before::DamagedTable, std::nullopt, true}}) {
    // A row without a limit prints the largest rlim_t, since -1 is converted to an unsigned type.
    SCOPED_TRACE(fmt::format("{} with {} bytes of room{}", static_cast<int>(before), room.value_or(-1),
                             unmovable ? ", unmovable" : ""));
    EXPECT_EQ(update_files(before, room, unmovable), usual);
  }
}

TEST(FullDiskAtStart, ReadsThePreferencesAndWritesThemAgainOnceThereIsRoom) {
  // Where there are none yet, they cannot be opened at all; where there are, this process keeps them to itself.
  for (const auto& [earlier, room] : Rows<std::string, rlim_t>{{"earlier", 2}, {"earlier", 16 << 10}, {"", 2}}) {
    SCOPED_TRACE(fmt::format("'{}' with {} bytes of room", earlier, room));
    TestRuntime runtime;
    const fs::path store = runtime->Folders().Internal / "preferences.db";
    // The row without an earlier value skips this, so its store does not exist yet when the disk
    // is full.
    if (!earlier.empty()) {
      Preferences::Instance().SetString("text", earlier);
      runtime.Restart();
    }
    {
      const FullDisk full(room);
      EXPECT_EQ(Preferences::Instance().GetString("text"), earlier);
      // 50,000 characters exceed both rooms, 2 and 16,384 bytes, so the write fails in every row.
      // The read after it shows that the failed value is not served from memory either.
      EXPECT_THROW(Preferences::Instance().SetString("text", std::string(50'000, 'x')), IoError);
      EXPECT_EQ(Preferences::Instance().GetString("text"), earlier);
    }
    Preferences::Instance().SetString("text", "later");
    EXPECT_EQ(Preferences::Instance().GetString("text"), "later");
    EXPECT_EQ(runtime.Log().Count("in full use again"), 1);
    {
      // Opened while the first connection is still in use: it could not read or write if that one
      // still kept the store to itself.
      Preferences other(store);
      EXPECT_EQ(other.GetString("text"), "later") << "shared again";
      other.SetString("text", "from another connection");
    }
    // The first connection must see the other's write, which a private view of the store would
    // miss.
    EXPECT_EQ(Preferences::Instance().GetString("text"), "from another connection");
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("text"), "from another connection");
  }
}

TEST(FullDiskAtStart, CopiesADamagedStoreAsideWithItsJournalOnceThereIsRoomAndLeavesBothAsTheyWereUntilThen) {
  const std::string aside = "preferences.db.damaged-20240315T040000Z";
  for (const auto& [from, write, taken] : Rows<size_t, bool, std::string>{{4096, false, ""},
                                                                          {4096, true, ""},
                                                                          {4096, false, aside},
                                                                          {4096, true, aside},
                                                                          {4096, false, aside + "-wal"},
                                                                          {0, false, ""},
                                                                          {0, true, ""},
                                                                          {0, false, aside}}) {
    SCOPED_TRACE(fmt::format("damaged from byte {}, {} first, '{}' taken", from, write ? "a write" : "a read", taken));
    TestRuntime runtime;
    const fs::path folder = runtime->Folders().Internal;
    const fs::path store = folder / "preferences.db";
    const auto beside = [&](std::string_view suffix) { return fs::path(store) += suffix; };
    // Damage past the first page is met only by a statement. Damage from the start is met as the store is opened:
    // held alone, as the shared attempt fails before it reads a page.
    KillAndDamageThePreferences(runtime, from);
    // Both are read before anything opens the store again, as the reference for the untouched
    // originals and, later, for the copies.
    const std::string bytes = ReadFileBytes(store);
    const std::string journal = ReadFileBytes(beside("-wal"));
    if (!taken.empty()) fs::create_directory(folder / taken);  // for root too
    runtime.Restart();
    runtime.Log().Clear();
    // Stays unset until a fresh store is logged. The subscriber lists the folder while the entry
    // is being logged, not after the call that caused it has returned, so it shows that the copies
    // are already complete in number at that moment.
    std::optional<std::set<std::string>> when_set_aside;
    const Subscription watch = runtime->Logged.Subscribe([&](const LogEntry& entry) {
      if (!Contains(entry.Text, "a fresh store begins")) return;
      when_set_aside.emplace();
      for (const auto& file : fs::directory_iterator(folder)) when_set_aside->insert(file.path().filename());
    });

    {
      // The index of the journal cannot grow, so the store is opened held alone, and its journal stays beside it.
      // Only the header's damage keeps it from opening.
      const FullDisk full;
      // `write` decides whether a write or a read is the first to meet the damage. The rounds
      // repeat so that the count of log entries below can tell one report from one per use.
      for (int time = 0; time < 3; ++time) {
        if (write) EXPECT_THROW(Preferences::Instance().SetString("language", "Korean"), IoError);
        EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
        if (!write) EXPECT_THROW(Preferences::Instance().SetString("language", "Korean"), IoError);
      }
      // A store with a damaged header cannot be opened even when held alone, so this entry belongs
      // only to damage past the first page.
      EXPECT_EQ(runtime.Log().Contains("keeps them to itself"), from != 0);
    }
    // No copy can be made on a full disk, and none where its name is taken.
    if (!taken.empty()) EXPECT_THROW(Preferences::Instance().SetString("language", "Korean"), IoError);
    EXPECT_FALSE(when_set_aside);
    EXPECT_TRUE(ReadFileBytes(store) == bytes) << "both left as they were";
    EXPECT_TRUE(ReadFileBytes(beside("-wal")) == journal);
    // Where only the journal's name is taken, the store itself could be copied. No such half of a
    // pair may stay behind.
    EXPECT_FALSE(FileExists(folder / aside));
    EXPECT_EQ(runtime.Log().Count("cannot be set aside"), 1);
    if (!taken.empty()) fs::remove(folder / taken);
    // The first use with nothing in the way has to repair the store and also keep its own value,
    // without an error to the caller.
    Preferences::Instance().SetString("language", "Korean");
    EXPECT_EQ(when_set_aside, (std::set<std::string>{"preferences.db", "preferences.db-wal", "preferences.db-shm",
                                                     aside, aside + "-wal"}))
        << "the store stays in place, and one copy lies beside it";
    EXPECT_TRUE(ReadFileBytes(folder / aside) == bytes);
    EXPECT_TRUE(ReadFileBytes(folder / (aside + "-wal")) == journal);
    EXPECT_EQ(runtime.Log().Count("a fresh store begins"), 1) << "the fresh one stays";
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
    EXPECT_EQ(Preferences::Instance().GetString("text", "fallback"), "fallback");
  }
}

/// A place where a number can be kept, through the operations of its owner.
struct Store {
  std::string Name;
  std::function<void(int)> Write;
  std::function<int64_t()> Read;
};

// Each entry keeps one number in its own way: as a field, as text, or as the length of a list. The
// functions refer to `payments`, which must outlive the list.
std::vector<Store> Stores(TestPayments& payments) {
  using RealName::Config::RealNameCacheManager;
  using ViviRor::Agent::GooglePlayPayAgent;
  using ViviRor::Config::EngineStates;
  using ViviRor::Module::LocalOrderModule;
  namespace PurchaseRecorder = ViviRor::Util::PurchaseRecorder;
  // Builds the cache anew at each call, so that after a restart it goes through the accounts of
  // that moment and not through those from when the list was made.
  const auto orders = [&] { return OrderCache(payments.Accounts().Core()->Cache, Feature::CacheTag); };
  const auto identities = RealNameCacheManager::PathOf("identities", "test");
  const auto limits = RealNameCacheManager::PathOf("limits", "test");

  return {
      {"preferences", [](int n) { Preferences::Instance().SetInt("n", n); },
       [] { return Preferences::Instance().GetInt("n"); }},
      {"order cache", [=](int n) { orders().UpsertOrderInCache({.Id = n}); },
       [=] { return orders().Read().back().Id; }},
      {"identity cache",
       [=](int n) { RealNameCacheManager::Instance().SaveRealNameCacheData({.BirthDay = n, .Uid = "u"}, identities); },
       [=] { return RealNameCacheManager::Instance().LoadRealNameCacheDataByUid("u", identities).value().BirthDay; }},
      {"limits cache",
       [=](int n) {
         RealNameCacheManager::Instance().SaveAntiAddictionCacheData({.Uid = "u", .PurchaseMonthUnix = n}, limits);
       },
       [=] {
         return RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid("u", limits).value().PurchaseMonthUnix;
       }},
      {"store-order cache",
       [](int n) { GooglePlayPayAgent::SaveOrderCache({std::vector<GooglePlayPayAgent::CacheOrderInfo>(n)}); },
       [] { return GooglePlayPayAgent::LoadOrderCaches().value().orderList.size(); }},
      {"order history",
       [](int n) {
         // The number is kept as the length of the history. Reading takes it from memory, so only
         // after a restart does it tell what was saved.
         LocalOrderModule::Instance().orders.resize(n);
         LocalOrderModule::Instance().Save();
       },
       [] { return LocalOrderModule::Instance().orders.size(); }},
      {"purchase log", [](int n) { PurchaseRecorder::RecordPurchase(std::to_string(n), ""); },
       [] { return std::stoi(PurchaseRecorder::records().back()); }},
      {"engine states", [](int n) { EngineStates{.States = {{"n", std::to_string(n)}}}.SaveStates(); },
       [] { return std::stoi(*EngineStates::GetStates().States.Find("n")); }},
  };
}

class FullDiskInApp : public PaymentTest {
 protected:
  // Collects paths, not contents. A temporary file left by a failed write changes the set, while a
  // store rewritten in place does not.
  std::set<fs::path> Files() const {
    std::set<fs::path> files;
    for (const fs::path& folder : {runtime->Folders().Data, runtime->Folders().Internal}) {
      for (const auto& entry : fs::recursive_directory_iterator(folder)) files.insert(entry);
    }
    return files;
  }
};

TEST_F(FullDiskInApp, FailsEachWriteAndKeepsWhatWasStored) {
  for (const auto& [name, write, read] : Stores(payments)) {
    SCOPED_TRACE(name);
    write(1);
    const std::set<fs::path> earlier = Files();
    // The temporary lives to the end of the whole expression, so the disk is full during the write
    // and has room again by the next line, also when the write throws.
    EXPECT_THROW((FullDisk(), write(2)), IoError);
    EXPECT_EQ(Files(), earlier);
    payments.KillAndStart();
    EXPECT_EQ(read(), 1);

    // This time no restart comes between the failure and the next write, so the running process
    // itself has to recover.
    EXPECT_THROW((FullDisk(), write(2)), IoError);
    write(3);
    payments.KillAndStart();
    EXPECT_EQ(read(), 3) << "there is room again";
  }
}

TEST_F(FullDiskInApp, KeepsThePreferencesWhereverItTearsTheirJournal) {
  // Bytes left past the journal's present end. With pages of 4096 bytes a frame of SQLite's
  // journal takes 4120, so for frames added at the end, 1 and 100 tear the first, 5,000 the second
  // and 20,000 the fifth. The text needs 13 pages or more, so no room here holds it.
  for (const size_t room : {1, 100, 5'000, 20'000}) {
    Preferences::Instance().SetString("text", "earlier");
    // Measured in each round, as the earlier writes and the restart can change the journal's
    // length.
    const size_t journal = fs::file_size(runtime->Folders().Internal / "preferences.db-wal");
    EXPECT_THROW((FullDisk(journal + room), Preferences::Instance().SetString("text", std::string(50'000, 'x'))),
                 IoError);
    payments.KillAndStart();
    EXPECT_EQ(Preferences::Instance().GetString("text"), "earlier") << room;
  }
}

TEST_F(FullDiskInApp, LogsThatAnAnswerOnConsentWasNotStored) {
  auto& consent = Privacy::PrivacyViewManager::Instance();
  consent.OnAgreeBtnClick();
  {
    const FullDisk full;
    consent.OnRefuseBtnClick();
  }
  // The system's text for EFBIG, which this way of filling the disk gives. The agreement given
  // before stays in force, since the refusal was not stored.
  EXPECT_TRUE(runtime.Log().Contains("File too large"));
  EXPECT_TRUE(consent.GetLocalGrantState());
}

TEST_F(FullDiskInApp, LeavesAPaidOrderWithTheServiceUntilItCanBeStored) {
  {
    const FullDisk full;
    // Begun without waiting for it, so that the test can move the clock on until the purchase
    // gives up.
    const Task<PurchaseResult> purchase = Begin(BuyGems());
    runtime.AdvanceUntil([&] { return purchase.IsDone(); }, 1min, 2s);
    EXPECT_TRUE(ErrorAs<QueryOrderRetryError>(purchase.Exception()));
    EXPECT_FALSE(runtime.Await(payments->ClaimUnShippedOrders()).IsOk());
  }
  // The purchase must not be confirmed before it is stored here, since the service's unconfirmed
  // entry is what lets a later start find it again.
  EXPECT_EQ(store.Unconfirmed.size(), 1u);

  payments.KillAndStart();
  // Nothing in the test claims the order after the restart, yet it has to be listed as claimed,
  // and not as received.
  const Feature::ClientOrder listed = runtime.Await(payments->ListOrder()).Unwrap().at(0);
  EXPECT_EQ(listed.Order.Status, OrderStatus::Claimed);
  EXPECT_FALSE(listed.Received);
}

TEST_F(FullDiskInApp, FailsASignInAndKeepsTheEarlierSession) {
  const int64_t earlier = payments.UserId();
  payments.Accounts().Service().AddAccount("other@example.test", TestAccounts::kPassword);
  {
    const FullDisk full;
    auto& passwords = runtime->Get<Services::Accounts::PasswordAuthService>();
    // The account exists and the password is right, so it is the failed write that makes the
    // sign-in fail.
    EXPECT_FALSE(runtime.Await(passwords.BaseLogin("other@example.test", TestAccounts::kPassword, true)).Ok);
  }
  EXPECT_EQ(payments.UserId(), earlier);
  // Sends a request so that the next line can check whose session the service sees, beyond the
  // user that the app itself reports.
  runtime.Await(payments->ListOrder());
  EXPECT_EQ(payments.Accounts().Service().UserOf(backend.Requests().back()), earlier);
}

TEST_F(FullDiskInApp, ALogoutIsOneAlsoWhenTheStoredSessionCannotBeForgotten) {
  auto& accounts = Services::Accounts::AccountStateManager::Instance();
  int logouts = 0;
  const Subscription counting = accounts.Events.LogoutAction.Subscribe([&](bool) { ++logouts; });
  {
    const FullDisk full;
    // The failed write is logged and not thrown. The user is signed out in memory all the same,
    // and subscribers hear of it exactly once.
    EXPECT_NO_THROW(accounts.Logout());
  }
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(accounts.HasLoggedIn());
  EXPECT_TRUE(runtime.Log().Contains("The stored session could not be forgotten"));
}

}  // namespace
}  // namespace Tavimor::Testing
