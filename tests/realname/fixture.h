/*
 * Gives tests of the real-name and play-time clients a complete game for one region: a
 * configuration, a signed-in user, and a sandbox service that answers the requests. The
 * constructor and the restart both end in the same wiring step, so the clients are set up alike
 * before and after. Time is held in three places, the runtime's clock, the service's clock and the
 * server time poller, and tests bring them together through one setter.
 */
#pragma once

#include <atomic>

#include <gmock/gmock.h>

#include "backend/identity_service.h"
#include "realname/identity/real_name_client.h"
#include "realname/limits/anti_addiction_client.h"
#include "realname/register.h"
#include "realname/server_time_poller.h"
#include "realname/utils.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/test_accounts.h"

namespace Tavimor::RealName {

using namespace Testing;
using namespace ViviRor::Config;
using Utils::ServerTimePoller;

enum class Region { China, Vietnam };

/// A game of one region with a signed-in user, wired as the facade does it, against the sandbox's identity service.
class RealNameTest : public testing::Test {
 protected:
  // The body runs after all members are initialized, so the user is already signed in when the
  // clients are made.
  explicit RealNameTest(Region region) : accounts(runtime, {}, ConfigFor(region)) { Wire(); }

  /// Ends the process, lets `pause` pass, and signs the same user in again.
  void Restart(Duration pause = {}) {
    // The clients belong to the process that ends, so they are dropped before the runtime
    // restarts. The session is renewed before the wiring makes new ones.
    realName.reset();
    limits.reset();
    runtime.Clock().Advance(pause);
    runtime.Restart();
    accounts.Start();
    runtime.Await(accounts->StateManager->Renew());
    Wire();
  }

  /// Moves the server's clock, and the device's with it.
  void SetTime(DateTime time) {
    // The time is passed on in whole seconds. The service then takes its time from the clock just
    // set, so the two agree.
    runtime.Clock().SetWallTime(std::chrono::sys_seconds(std::chrono::seconds(time.ToUnixSeconds())));
    serviceTime = runtime.Clock().WallTime();
    ServerTimePoller::Instance().SetServerTime(time);
  }

  Task<CheckRealNameStatus> CheckIdentity() { return realName->CheckStatus(Utils::ServerNow()).Start(); }
  static DistroInfo& Distro() { return SdkConfigManager::RequireGameConfig()->Distro; }
  size_t Requests(const std::string& endpoint) { return accounts.Backend().RequestCount("/Idcheck/" + endpoint); }
  void Script(const std::string& endpoint, Reply reply) {
    accounts.Backend().On("/Idcheck/" + endpoint, std::move(reply));
  }

  // The order of these members matters: the service's time is read from the runtime's clock, the
  // accounts need the runtime, the service needs the accounts' backend, and the sign-in comes
  // after the service is in place.
  TestRuntime runtime;
  // A copy that changes only in `SetTime`: the pause of a restart moves the runtime's clock and
  // leaves this one where it was.
  std::atomic<Clock::TimePoint> serviceTime = runtime.Clock().WallTime();
  TestAccounts accounts;
  const Sandbox::IdentityService service{accounts.Backend(), accounts.Service(), [this] { return serviceTime.load(); }};
  const int64_t userId = accounts.SignIn().Id;
  const std::string uid = std::to_string(userId);
  std::shared_ptr<Client::RealNameClient> realName;
  std::shared_ptr<Client::AntiAddictionClient> limits;

 private:
  // Static, since it runs while `accounts` is still being initialized. The policies are listed for
  // the e-mail account type alone, so a test with another type has to add its own entries.
  static GameConfig ConfigFor(Region region) {
    const bool china = region == Region::China;
    const auto source = china ? RealNameSourcePolicy::TavimorServer : RealNameSourcePolicy::TavimorServerVietnam;
    const auto check = china ? RealNameCheckPolicy::TavimorServerChina : RealNameCheckPolicy::TavimorServerVietnam;
    const auto limit =
        china ? AntiAddictionCheckPolicy::TavimorChinaMainland : AntiAddictionCheckPolicy::TavimorVietnam;
    GameConfig config = DefaultGameConfig();
    config.Distro.RealNameChannelConfig = {.isEnabled = true,
                                           .relationConfig = {{UniversalSdkType::Email, source, check}}};
    config.Distro.AntiAddictionChannelConfig = {.isEnabled = true,
                                                .relationConfig = {{UniversalSdkType::Email, limit}}};
    return config;
  }

  void Wire() {
    const RecordingAndroid& android = accounts.Core().Android();
    // Two scripted answers work as a chain: the activity returns the object "files", whose
    // `toString` gives the runtime's data folder.
    android.Answer("activity", "getFilesDir", android.Object("files"));
    android.Answer("files", "toString", runtime->Folders().Data.string());
    RegisterRealName();
    realName = std::make_shared<Client::RealNameClient>(accounts.Core()->HttpClient(), TestCore::kEndpoint);
    // Shares the real-name client made above, so both work from the same instance.
    limits = std::make_shared<Client::AntiAddictionClient>(realName);
    ServerTimePoller::Instance().Initialize(false, runtime.Clock().UtcNow());
  }
};

}  // namespace Tavimor::RealName
