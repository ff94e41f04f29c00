// `kill -9` at random moments. TAVIMOR_KILLS sets how many each test makes, and TAVIMOR_SEED repeats a run's choices.

#include <algorithm>
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "agents/orders/local_order_module.h"
#include "agents/pay/google_play_pay_agent.h"
#include "base/crypto.h"
#include "base/files.h"
#include "base/text.h"
#include "faults/sample_app.h"
#include "faults/victim.h"
#include "game/install.h"
#include "sdkkit/files/purchase_recorder.h"
#include "support/test_payments.h"
#include "support/zip_builder.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;

unsigned long Setting(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text ? std::stoul(text) : fallback;
}

class Kills : public testing::Test {
 protected:
  Kills() { fmt::print(stderr, "TAVIMOR_SEED={}\n", seed); }

  nanoseconds Within(nanoseconds length) {
    return nanoseconds(std::uniform_int_distribution<int64_t>(0, length.count())(random));
  }

  /// Prints where the kills fell. Only a long run is sure to hit each of `places`, however busy the machine is.
  void ExpectKillsIn(const std::vector<std::string>& places) {
    for (const auto& [place, count] : fell) fmt::print("{:5} {}\n", count, place);
    if (kills < 100) return;
    for (const std::string& place : places) EXPECT_GT(fell[place], 0) << place;
  }

  const size_t kills = Setting("TAVIMOR_KILLS", 4);
  const unsigned long seed = Setting("TAVIMOR_SEED", std::random_device()());
  std::mt19937_64 random{seed};
  std::map<std::string, int> fell;
};

/// An update of a large archive, the sample game's own archive and its module.
class KilledUpdate : public Kills {
 protected:
  static constexpr int kLevels = 16;

  KilledUpdate() {
    std::vector<ZipEntry> levels;
    for (int level = 1; level <= kLevels; ++level) levels.push_back({LevelName(level), SecureRandomBytes(64 << 10)});
    hotfix.AssetsUpdateInfo.push_back(backend.Cdn.Publish("1.0.1", "levels.zip", BuildZip(levels)));
    backend.Operations.SetUpdateConfig({.Hotfix = hotfix});
  }

  static std::string LevelName(int level) { return fmt::format("levels/{}/{}", level % 3, level); }

  /// How many of `phases` the update has entered, as the disk shows it; one more once the game runs.
  size_t Progress(const Victim& victim) const {
    const fs::path content = folders.Data / "Android";
    if (std::ranges::count(victim.Reports(), Victim::kPlaying) > 0) return 5;
    if (FileExists(folders.Data / ("ZellHotUpdate" + hotfix.lastVersion + ".dll.bytes"))) return 4;
    const bool unpacked = FileExists(content / LevelName(kLevels));
    if (FileExists(content / "levels.zip")) return 2;
    if (unpacked) return 3;
    return fs::exists(content) ? 1 : 0;
  }

  std::vector<nanoseconds> MeasureUndisturbedUpdate() {
    Victim victim(runtime, Victim::kUpdater);
    victim.WaitUntil([&] { return Progress(victim) > 0; });
    std::vector<nanoseconds> lengths;
    while (lengths.size() < phases.size()) {
      lengths.push_back(victim.WaitUntil([&] { return Progress(victim) > lengths.size() + 1; }));
    }
    return lengths;
  }

  void Reinstall() {
    runtime.Shutdown();
    for (const fs::path& folder : {folders.Data, folders.Internal}) fs::remove_all(folder);
    runtime.Restart();
  }

  const std::vector<std::string> phases = {"in the download", "in the unpacking", "in the second archive or the module",
                                           "between the module and the game's start"};
  Sandbox::Backend backend;
  TestRuntime runtime;
  const Folders folders = runtime->Folders();
  SampleApp app{runtime, backend};
  Boot::HotfixConfig hotfix = Sandbox::PublishSampleUpdate(backend.Cdn);
};

TEST_F(KilledUpdate, IsFinishedByTheNextStartAndLeavesTheSameFiles) {
  const std::vector<nanoseconds> lengths = MeasureUndisturbedUpdate();
  const auto undisturbed = app.DataFiles();

  for (size_t kill = 0; kill < kills; ++kill) {
    Reinstall();
    Victim victim(runtime, Victim::kUpdater);
    const size_t aim = kill % phases.size();
    victim.WaitUntil([&] { return Progress(victim) > aim; });
    victim.KillAfter(Within(lengths[aim]));
    const size_t reached = Progress(victim) - 1;
    const std::string place = reached < phases.size() ? phases[reached] : "after the game's start";
    ++fell[place];

    SCOPED_TRACE(fmt::format("kill {}, {}", kill, place));
    ASSERT_EQ(app.Play(), hotfix.lastVersion);
    ASSERT_EQ(app.DataFiles(), undisturbed);
  }
  ExpectKillsIn(phases);
}

/// One player on one phone, all through the run.
class KilledPurchases : public Kills {
 protected:
  using Ids = std::set<std::string>;

  /// Lets one purchase pass, to see how long one takes now, and kills within the next two. Gives the last step
  /// reported.
  std::string KillBuyer() {
    Victim victim(runtime, Victim::kBuyer);
    const auto begun = [&] { return std::ranges::count(victim.Reports(), Victim::kOrdering); };
    victim.WaitUntil([&] { return begun() >= 1; });
    victim.KillAfter(Within(2 * victim.WaitUntil([&] { return begun() >= 2; })));

    std::vector<std::string> words;
    for (const std::string& line : victim.Reports()) {
      words = Split(line, " ");
      reported[words.front()].insert(words.back());
    }
    return words.front();
  }

  std::string PlaceOfKill(const std::string& lastStep, const TestPayments::Feature::ClientOrder& newest) {
    if (lastStep == Victim::kBought) return kInFiles;
    if (lastStep == Victim::kConfirming) return "in the confirmation";
    if (lastStep != Victim::kOrdering) return "between two steps of the game";
    if (reported[Victim::kBought].contains(std::to_string(newest.Order.Id))) {
      return kBeforeOrder;
    }
    if (newest.Order.Status != Payment::V1::OrderStatus::Claimed) return kBeforeGrant;
    return newest.Received ? "between the grant and its storing (the order is lost)"
                           : "between the storing and the report";
  }

  void ExpectReportsHonoured(const std::vector<TestPayments::Feature::ClientOrder>& listed) {
    std::map<std::string, bool> received;
    for (const auto& entry : listed) received[std::to_string(entry.Order.Id)] = entry.Received;
    for (const std::string& id : reported[Victim::kBought]) {
      if (!reported[Victim::kConfirming].contains(id)) EXPECT_FALSE(received.at(id)) << id;
    }
    for (const std::string& id : reported[Victim::kConfirmed]) EXPECT_TRUE(received.at(id)) << id;
  }

  /// A file that cannot be read counts as empty, so its entries show whether it could.
  void ExpectPurchaseFilesWhole() {
    Ids log, history, kept;
    for (const std::string& record : ViviRor::Util::PurchaseRecorder::records()) log.insert(Split(record, ";").front());
    for (const auto& order : ViviRor::Module::LocalOrderModule::Instance().orders) history.insert(*order.orderId);
    const auto cache = ViviRor::Agent::GooglePlayPayAgent::LoadOrderCaches();
    for (const auto& order : cache.value().orderList) kept.insert(*order.ThirdPartyOrderId);
    for (const Ids& file : {log, history, kept}) EXPECT_TRUE(std::ranges::includes(file, reported[Victim::kRecorded]));
  }

  static constexpr const char* kBeforeOrder = "before the order was placed";
  static constexpr const char* kBeforeGrant = "between the order and the grant";
  static constexpr const char* kInFiles = "in the writing of the purchase files";

  TestRuntime runtime;
  TestPayments payments{runtime};
  const Sandbox::PayService service{payments.Backend(), payments.Accounts().Service()};
  /// The orders' ids by step.
  std::map<std::string, Ids> reported;
};

TEST_F(KilledPurchases, LeaveEveryBoughtOrderListedAsNotReceivedUntilItIsConfirmed) {
  for (size_t kill = 0; kill < kills && !HasFailure(); ++kill) {
    const std::string lastStep = KillBuyer();
    SCOPED_TRACE(fmt::format("kill {}, after \"{}\"", kill, lastStep));
    runtime.Restart();
    runtime.Log().Clear();
    payments.Start();

    const auto listed = runtime.Await(payments->ListOrder()).Unwrap();
    ++fell[PlaceOfKill(lastStep, listed.back())];
    ExpectReportsHonoured(listed);
    ExpectPurchaseFilesWhole();

    // The game delivers all but the latest few, which have to outlast further kills.
    for (const auto& [order, received] : listed) {
      if (received || order.Id + 6 > listed.back().Order.Id || order.Status != Payment::V1::OrderStatus::Claimed)
        continue;
      payments->ConfirmOrder(order);
      for (const char* step : {Victim::kConfirming, Victim::kConfirmed})
        reported[step].insert(std::to_string(order.Id));
    }
  }
  fmt::print("{} orders were reported as bought\n", reported[Victim::kBought].size());
  ExpectKillsIn({kBeforeOrder, kBeforeGrant, kInFiles});
}

}  // namespace
}  // namespace Tavimor::Testing
