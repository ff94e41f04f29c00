/*
 * Breaks one back-end request at a time and checks that the call behind it ends with the expected
 * outcome within its time limit. `Steps` is a table with a row for each request: the function that
 * makes the call, the path to break, the limits and the outcomes. For each fault the test runs the
 * row's function, which builds a fresh runtime, sets the fault on the path and lets `Watch`
 * advance the clock until there is an outcome. Most calls go through `WatchCall`, which turns a
 * task's result into text; `Launch` reads the state of the boot scene instead.
 */
#include <gmock/gmock.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "boot/launcher/hot_update_manager.h"
#include "boot/utils.h"
#include "faults/sample_app.h"
#include "game/install.h"
#include "platform/scene/scene.h"
#include "realname/fixture.h"
#include "realname/identity/source_policies.h"
#include "support/player.h"
#include "support/test_payments.h"

namespace Tavimor::Testing {
namespace {

using Services::Accounts::AccountSdk;
using ViviRor::Config::UniversalSdkType;

/// What the server does at one step, each time that it is asked.
struct Fault {
  std::string Path;
  Reply Answer;
  /// By when the client must have hung up on a stall.
  Duration Patience;
};

// An empty `Outcome` means that nothing had ended when `Watch` gave up. `Took` is time on the
// runtime's clock, not real time.
struct Ending {
  std::string Outcome;
  Duration Took{};
};

/// Lets time pass until `outcome` gives a text. No time passes while the client works or hangs up, so the figure does
/// not depend on the machine's load.
Ending Watch(TestRuntime& runtime, const Sandbox::Server& server, const Fault& fault,
             const std::function<std::string()>& outcome) {
  Duration took{};
  // Four minutes is more than the longest limit in the table, 178 seconds for a claim, so a call
  // that hangs ends the loop and fails the test.
  for (runtime.Settle(); outcome().empty() && took < 4min; runtime.Settle()) {
    const bool stalled = server.StalledCount() > 0;
    const size_t asked = server.RequestCount();
    // During a stall nothing happens until the client's patience runs out, so the clock jumps
    // there in one step. Otherwise it goes second by second, which lets pauses between retries
    // pass.
    const Duration step = stalled ? fault.Patience : 1s;
    runtime.Advance(step, step);
    took += step;
    // The hang-up takes real time to reach the server. A retry may stall before the count is seen
    // at zero, so a new request ends the wait as well; that is why `asked` is read before the
    // clock moves.
    if (stalled) runtime.PumpUntil([&] { return server.StalledCount() == 0 || server.RequestCount() > asked; });
  }
  // A wrong path would never meet the fault, and the outcome would then say nothing about it.
  EXPECT_GT(server.RequestCount(fault.Path), 0u);
  return {outcome(), took};
}

// Boot

enum class Offer { Nothing, NewApp, Archive, Module };

Boot::UpdateConfig ConfigOf(Offer offer, Boot::HotfixConfig hotfix) {
  if (offer == Offer::Nothing) return {};
  if (offer == Offer::NewApp) return {.Dynamic = {{.enable = true, .newVersion = "2.0.0"}}};
  if (offer == Offer::Archive) hotfix.DllUpdateInfo.reset();
  if (offer == Offer::Module) hotfix.AssetsUpdateInfo.clear();
  return {.Hotfix = hotfix};
}

// The offer is a template argument, so that each `Launch<...>` fits the plain function pointer in
// `Step::Run`.
template <Offer offer>
Ending Launch(const Fault& fault) {
  Sandbox::Backend backend;
  TestRuntime runtime;
  SampleApp app(runtime, backend);
  backend.Operations.SetUpdateConfig(ConfigOf(offer, Sandbox::PublishSampleUpdate(backend.Cdn)));
  backend.Server.On(fault.Path, fault.Answer);

  app.Launch();
  const auto panel = Scene::Instance().First<Boot::HotUpdatePanel>();
  if (SampleApp::OffersUpdate()) {
    SampleApp::AcceptUpdate();
    // A download's silence counts from its last byte.
    if (fault.Answer.Mishap == Mishap::StallInBody) {
      // The first bytes must be in before `Watch` moves the clock. If they came after the jump,
      // the time limit would start again and the figure would be too long.
      runtime.PumpUntil([&] { return backend.Server.StalledCount() > 0 && panel->LoadingBar->Fill > 0; });
    }
  }
  return Watch(runtime, backend.Server, fault, [&]() -> std::string {
    // The first match wins: a game that has started counts as such even if the log also tells of a
    // failed update.
    if (SampleApp::GameHasStarted()) return "game " + Utils::GetGameVersion();
    if (Player::Sees("Error/Reconnect")) return "reconnect window";
    if (Player::SeesText("Please update the app")) return "new app demanded";
    return runtime.Log().Contains(SampleApp::kUpdateFailed) ? "update failed" : "";
  });
}

// Sign-in and purchase

/// The kind of the result's failure, or the type of the task's error.
template <typename Outcome>
Ending WatchCall(TestRuntime& runtime, const Sandbox::Server& server, const Fault& fault, Observable<Outcome> call) {
  const Task<Outcome> task = call.Start();
  return Watch(runtime, server, fault, [&]() -> std::string {
    if (!task.IsDone()) return "";
    if (task.Exception()) return "error " + MessageOf(task.Exception());
    const Outcome outcome = task.Get();
    if (outcome.IsOk()) return "success";
    // Result types differ in their errors: some have a `StatusCode`, others an enum. The choice is
    // made at compile time, so the branch that does not fit the type is never compiled for it.
    if constexpr (requires { outcome.Error.StatusCode; }) {
      return fmt::format("status {}", outcome.Error.StatusCode);
    } else {
      return EnumName(outcome.Error.Error);
    }
  });
}

Ending SignInAsGuest(const Fault& fault) {
  TestRuntime runtime;
  TestAccounts accounts(runtime);
  accounts.Backend().On(fault.Path, fault.Answer);
  const Ending ending = WatchCall(runtime, accounts.Backend(), fault, accounts->Login(UniversalSdkType::Guest));
  EXPECT_FALSE(accounts->HasSession());
  EXPECT_THAT(TestAccounts::Windows().Take(), testing::Contains("loaded"));
  return ending;
}

Ending SignInByChannel(const Fault& fault) {
  using namespace ViviRor::Config;
  GameConfig config = DefaultGameConfig();
  config.Distro.GrantTypes->push_back(std::make_shared<NativeAuthGrantType>("TapTap"));
  TestRuntime runtime;
  TestAccounts accounts(runtime, {{EngineAccountAgent::AndroidAccountAgent, UniversalSdkType::TapTap}}, config);
  TestHub& hub = accounts.Core().Hub();
  // The channel's own login succeeds with a canned answer, so what fails is the server's part that
  // follows.
  hub.Reply(hub->Account(), "callLogin", "recvLogin", R"({"uid":"channel-user"})");
  accounts.Backend().On(fault.Path, fault.Answer);
  const Ending ending = WatchCall(runtime, accounts.Backend(), fault, accounts->Login(UniversalSdkType::TapTap));
  EXPECT_FALSE(accounts->HasSession());
  return ending;
}

Ending SignInByPassword(const Fault& fault) {
  using namespace Services::Accounts;
  TestRuntime runtime;
  TestAccounts accounts(runtime);
  accounts.Backend().On(fault.Path, fault.Answer);
  const auto login = accounts->Login(UniversalSdkType::Email);
  // The login starts here, before the credentials are submitted, because it has to be under way to
  // receive them. `WatchCall` then starts just a view of the running task, not a second login.
  const auto viewed = Observable<LoginGenericResult>::FromTask(login.Start());
  AccountSdkController::EmailOrPhoneLogin(TestAccounts::kEmail, TestAccounts::kPassword);
  return WatchCall(runtime, accounts.Backend(), fault, viewed);
}

Ending Renew(const Fault& fault) {
  TestRuntime runtime;
  TestAccounts accounts(runtime);
  // The sign-in needs a good server, so the fault is set only after the restart, right before the
  // renewal.
  accounts.SignIn();
  runtime.Restart();
  accounts.Start();
  accounts.Backend().On(fault.Path, fault.Answer);
  const Ending ending = WatchCall(runtime, accounts.Backend(), fault, accounts->Renew(UniversalSdkType::Email));
  EXPECT_TRUE(accounts->HasSession()) << "a bad server signs nobody out";
  return ending;
}

/// The two questions to the identity service on the way to a purchase.
struct PlayerInChina : RealName::RealNameTest {
  explicit PlayerInChina(const Fault& fault) : RealNameTest(RealName::Region::China), fault_(fault) {
    accounts.Backend().On(fault.Path, fault.Answer);
  }
  // The base class leaves this pure virtual. An empty body lets the fixture be built as a plain
  // object, for which gtest runs neither `SetUp` nor `TearDown`.
  void TestBody() override {}

  Ending FetchIdentity() {
    using Source = RealName::RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_TavimorServer;
    realName->SetRealNameInfoSourcePolicy(std::make_shared<Source>(), false);
    return WatchCall(runtime, accounts.Backend(), fault_, realName->GetRealNameInfo());
  }

  Ending CheckSpending() {
    // A Friday at 20:10 is inside the play hour, and the birth date below makes the player 14, so
    // the spending limit applies.
    SetTime(DateTime(2024, 3, 15, 20, 10, 0, 8h));
    realName->SetRunTimeRealNameInfo(
        RealName::RealNameInfo{.Uid = uid, .BirthDateUnixTime = DateTime(2010, 1, 1).ToUnixSeconds()});
    runtime.Await(limits->CheckStatus(RealName::Utils::ServerNow())).Unwrap();
    return WatchCall(runtime, accounts.Backend(), fault_, RealNameStateManager::Instance().CanPurchase(6));
  }

 private:
  // Only a reference, so the object must not outlive the fault. The table's lambdas use it as a
  // temporary within one call.
  const Fault& fault_;
};

Ending Purchase(const Fault& fault) {
  TestRuntime runtime;
  // With the catalogue not yet listed, the purchase has to ask for it first, which is how the
  // `Catalogue` row meets its fault.
  TestPayments payments(runtime, {.Listed = false});
  payments.Backend().On(fault.Path, fault.Answer);
  const Ending ending =
      WatchCall(runtime, payments.Backend(), fault, payments->Purchase(Sandbox::PayService::Gems().Id, 1));
  EXPECT_THAT(TestAccounts::Windows().Take(), testing::Contains("loaded"));
  // A purchase that ended badly must not be confirmed to the store. This also holds if the store
  // was never called.
  EXPECT_THAT(payments.Store().Calls, testing::Each(testing::Not(testing::StartsWith("confirm"))));
  return ending;
}

Ending ListOrders(const Fault& fault) {
  TestRuntime runtime;
  TestPayments payments(runtime);
  payments.Backend().On(fault.Path, fault.Answer);
  return WatchCall(runtime, payments.Backend(), fault, payments->ListOrder());
}

struct Step {
  std::string Name;
  Ending (*Run)(const Fault&);
  std::string Path;
  /// The time limits of one request, and of the call with its retries.
  Duration Patience, Limit;
  /// The outcome of each fault. An empty one is that of a reset.
  std::string Reset, Stalled, Truncated, Garbage;
};

// gtest finds this by argument type and shows a failing row by its name instead of its bytes.
void PrintTo(const Step& step, std::ostream* out) { *out << step.Name; }

// Outcomes left out are empty and fall back to the first one, so `Catalogue` expects
// `PaymentModuleNotReady` for all the faults. Limits with retries add up tries and pauses: a
// renewal has 3 tries of 10 seconds and 2 pauses of 1, which makes 32; a claim has 15 tries of 10
// and 14 pauses of 2, which makes 178.
std::vector<Step> Steps() {
  return {
      {"Configuration", Launch<Offer::Nothing>, "/Configurator/Configurations", 10s, 10s, "reconnect window"},
      {"Announcements", Launch<Offer::NewApp>, "/Announcement/Announcements", 10s, 10s, "new app demanded"},
      {"Archive", Launch<Offer::Archive>, "/1.1.0/*", 30s, 30s, "game 1.0.0", "", "", "update failed"},
      {"Module", Launch<Offer::Module>, "/1.1.0/*", 30s, 30s, "game 1.0.0"},
      {"GuestSignIn", SignInAsGuest, "/UserAuth/Login", 10s, 10s, "NetworkUnavailable", "Timeout", "", "InternalError"},
      {"PasswordSignIn", SignInByPassword, "/UserAuth/Login", 10s, 10s, "NetworkUnavailable", "Timeout", "",
       "InternalError"},
      {"Renewal", Renew, "/UserProfile/GetUserProfile", 10s, 3 * 10s + 2 * 1s, "NetworkUnavailable", "UnExpectError",
       "UnExpectError", "InternalError"},
      {"ChannelSignIn", SignInByChannel, "/UserAuth/Login", 10s, 10s, "NetworkUnavailable", "Timeout", "",
       "InternalError"},
      {"Identity", [](const Fault& fault) { return PlayerInChina(fault).FetchIdentity(); }, "/Idcheck/GetIdentity", 10s,
       10s, "status 100", "status 31", "status 502", "status 100"},
      // A query that fails does not stand in the way of a purchase.
      {"SpendingLimit", [](const Fault& fault) { return PlayerInChina(fault).CheckSpending(); },
       "/Idcheck/GetPurchasedAmount", 10s, 10s, "success"},
      {"Catalogue", Purchase, "/v1/Pay/ListSKU", 10s, 10s, "PaymentModuleNotReady"},
      {"Order", Purchase, "/v1/Pay/Purchase", 10s, 10s, "UnKnowError"},
      {"Claim", Purchase, "/v1/Pay/Claim", 10s, 15 * 10s + 14 * 2s, "error OrderNotClaimable"},
      {"OrderList", ListOrders, "/v1/Pay/ListOrder", 10s, 10s, "UnknownError"},
  };
}

using BadServer = testing::TestWithParam<Step>;

TEST_P(BadServer, EndsTheCallInTimeWithItsError) {
  const Step& step = GetParam();
  // The body is well-formed JSON, so a failure comes from the mishap and not from the content.
  // Garbage is the reverse: it arrives whole but cannot be parsed.
  const auto broken = [](Mishap mishap) { return Reply{.Body = R"({"all":"is well"})", .Mishap = mishap}; };
  const std::tuple<const char*, Reply, std::string> cases[] = {
      {"reset", broken(Mishap::Reset), step.Reset},
      {"stall", broken(Mishap::Stall), step.Stalled},
      {"stall in the body", broken(Mishap::StallInBody), step.Stalled},
      {"truncation", broken(Mishap::CutOff), step.Truncated},
      {"garbage", Reply::Json("\xFF\xFE<html>{\"\x01"), step.Garbage}};

  for (const auto& [name, answer, expected] : cases) {
    SCOPED_TRACE(name);
    const Ending ending = step.Run({step.Path, answer, step.Patience});
    // Each row has a text for the reset, so the expected outcome is never empty, and a call that
    // did not end cannot match.
    EXPECT_EQ(ending.Outcome, expected.empty() ? step.Reset : expected);
    EXPECT_LE(ToSeconds(ending.Took), ToSeconds(step.Limit));
  }
}

INSTANTIATE_TEST_SUITE_P(At, BadServer, testing::ValuesIn(Steps()));

}  // namespace
}  // namespace Tavimor::Testing
