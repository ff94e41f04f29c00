/*
 * Shared base for the payment tests. It wires a simulated runtime to a TestPayments and exposes
 * that object's backend, store and sandbox service, with helpers to start work, seed orders and
 * build replies.
 */
#pragma once

#include <gmock/gmock.h>

#include "core/libs/sdk_cache.h"
#include "support/rows.h"
#include "support/test_payments.h"

namespace Tavimor::Testing {

using namespace Services::Accounts::Features;
using Sandbox::PayService;
using testing::ElementsAre;
using testing::IsEmpty;
using ViviRor::Agent::PayState;
using Feature = TestPayments::Feature;
using Lines = std::vector<std::string>;

/// Every test ends by checking that no purchase token is in the log.
class PaymentTest : public testing::Test {
 protected:
  explicit PaymentTest(TestPayments::Options options = {}) : payments(runtime, options) {}

  // A derived fixture that overrides this has to call it, or the token check is lost.
  void TearDown() override { EXPECT_FALSE(runtime.Log().Contains(TestStore::kTokenPrefix)); }

  Observable<PurchaseResult> BuyGems() const { return payments->Purchase(PayService::Gems().Id, 1); }

  /// Starts the work, and lets it go as far as it can without time passing.
  template <typename T>
  Task<T> Begin(const Observable<T>& work, CancellationToken token = {}) {
    Task<T> task = work.Start(token);
    // Settling runs whatever is ready, so a task still unfinished afterwards is waiting for time
    // or an outside answer.
    runtime.Settle();
    return task;
  }

  /// An order for gems that was made on another device.
  Order Place(OrderStatus status = OrderStatus::Placed, const std::optional<std::string>& storeOrderId = {}) {
    const int64_t id = service.Place(payments.UserId(), PayService::Gems().Id).Id;
    if (storeOrderId) service.MarkPaid(id, *storeOrderId);
    // Set after MarkPaid so that the requested status has the last word. The order is then read
    // back to include both changes.
    service.SetStatus(id, status);
    return LastOrder();
  }

  // Needs at least one order for the player, since back() on an empty list is undefined.
  Order LastOrder() const { return service.OrdersOf(payments.UserId()).back(); }
  Services::Core::Libs::SdkCache& Cache() { return *payments.Accounts().Core()->Cache; }

  std::vector<int64_t> CachedIds(std::string_view tag = "Orders") {
    std::vector<int64_t> ids;
    for (const Order& order : Cache().GetObject<std::vector<Order>>(tag)) ids.push_back(order.Id);
    return ids;
  }

  static Reply Refusal(int code) { return Reply::Json(Json::Write(Json::Object{{"error", code}}), 400); }
  static Reply ReplyWith(const Order& order) { return Reply::Json(R"({"order":)" + Json::Write(order) + "}"); }
  static Lines Shown() { return TestAccounts::Windows().Take(); }

  TestRuntime runtime;
  // Must follow the runtime it is built on and precede the references below, which point into it.
  TestPayments payments;
  TestBackend& backend = payments.Backend();
  TestStore& store = payments.Store();
  const PayService& service = payments.Service();
};

}  // namespace Tavimor::Testing
