#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/pay_service.h"
#include "payments/payment.h"
#include "sdkkit/config/provider_types.h"
#include "support/test_accounts.h"

namespace Tavimor::Testing {

/// The store behind the pay agent of `TestPayments`. It outlives a restart, as a real one does. Main thread only.
struct TestStore {
  using Agent = ViviRor::Agent::BasePayAgent;
  using Prices = Agent::IResult<std::vector<Agent::MetaProductInfo>>;
  using Purchases = std::vector<ViviRor::Agent::ParamPay>;

  /// Every purchase token begins so, for a test to search the log.
  static constexpr const char* kTokenPrefix = "secret-token-";

  /// Takes the money for an order, and gives the report of it: the store's id is "store-<order id>".
  ViviRor::Agent::ParamPay Charge(const std::string& orderId, const std::string& productId);
  /// What the agent was asked since the last call, a line each: "extra <text>", "products <id>:<consume type> ...",
  /// "prices", "pay <its five arguments>", "confirm <id>", "consume <id>", "keep <id> ..." and "history <user>".
  std::vector<std::string> TakeCalls() { return std::exchange(Calls, {}); }

  Sandbox::PayService Service;
  /// Whether the player pays inside `callPay`. If not, the agent reports nothing until the test does.
  bool PaysAtOnce = true;
  /// Whether the service hears of a payment.
  bool NotifiesService = true;
  Agent::PrePayResult PrePay;
  /// Without these the store has no prices of its own, and its history is `Unconfirmed`.
  std::function<Task<Prices>()> OnPrices;
  std::function<Task<Purchases>()> OnHistory;
  Purchases Unconfirmed;
  std::vector<std::string> Calls;
};

/// A signed-in player with a payment feature whose catalogue is installed, over the sandbox's payment service:
///
///     TestPayments payments(runtime);
///     const Order order = runtime.Await(payments->Purchase(Sandbox::PayService::Gems().Id, 1)).Unwrap();
///
/// The service believes only the store. The runtime owns the feature.
class TestPayments {
 public:
  using Feature = Services::Accounts::Features::Payment;

  struct Options {
    ViviRor::Config::PayType Channel = ViviRor::Config::PayType::GooglePlay;
    bool DisableLoadingScreen = false;
    /// If not, the feature is made only after the sign-in, and has not listed its catalogue.
    bool Listed = true;
  };

  explicit TestPayments(TestRuntime& runtime) : TestPayments(runtime, Options()) {}
  TestPayments(TestRuntime& runtime, Options options);

  /// After a restart of the runtime, signs the same player in again with a new feature.
  void Start();
  /// Restarts over what `kill -9` would leave now: nothing that the shutdown writes survives.
  void KillAndStart();

  Feature* operator->() const { return runtime_->Find<Feature>(); }
  int64_t UserId() const { return accounts_->GetUserInfo().Id; }
  TestAccounts& Accounts() { return accounts_; }
  /// A route that a test adds here takes precedence over the service's.
  TestBackend& Backend() { return accounts_.Backend(); }
  const Sandbox::PayService& Service() const { return store_->Service; }
  TestStore& Store() const { return *store_; }
  /// Raises the agent's pay event.
  static void Report(const std::optional<ViviRor::Agent::ParamPay>& report, ViviRor::Agent::PayState state);

 private:
  void SignIn();

  TestRuntime& runtime_;
  const Options options_;
  TestAccounts accounts_;
  const std::shared_ptr<TestStore> store_;
};

}  // namespace Tavimor::Testing
