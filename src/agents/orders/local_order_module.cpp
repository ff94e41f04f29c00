/*
 * Keeps the list of started payments in memory and loads it from a JSON file on construction.
 * Starting and confirming a payment change only the list in memory, so a caller has to save
 * afterwards. Apart from that list, a gain of focus starts a delayed routine that clears the
 * payment in progress.
 */
#include "agents/orders/local_order_module.h"

#include <algorithm>

#include "agents/orders/order_history_panel.h"
#include "base/async/waits.h"
#include "platform/android/java_bridge.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Module {
namespace {

using Orders = std::vector<LocalOrderInfo>;
using Util::JsonUtil::LoadJson;

constexpr std::string_view kFileName = "historyOrders";
constexpr Duration kFocusReturnPause = 750ms;

// The older file wraps the list in an object with an "orders" member, while the current file holds
// the bare array.
struct OldLocalOrderList {
  Orders orders;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("orders", &OldLocalOrderList::orders)); }
};

Orders LoadOldHistory() {
  try {
    return LoadJson<OldLocalOrderList>(LocalOrderModule::OldHistoryOrderPath()).value_or(OldLocalOrderList()).orders;
  } catch (const Error& error) {
    Log::Info(Describe(error));
    return {};
  }
}

// The older file is tried only when reading the current one throws an `Error`. A read that yields
// no value gives an empty history.
Orders LoadHistory() {
  try {
    return LoadJson<Orders>(LocalOrderModule::HistoryOrderPath()).value_or(Orders());
  } catch (const Error& error) {
    Orders old = LoadOldHistory();
    Log::Info(Describe(error));
    return old;
  }
}

}  // namespace

LocalOrderModule& LocalOrderModule::Instance() { return Runtime::Current().Get<LocalOrderModule>(); }

LocalOrderModule::LocalOrderModule() : orders(LoadHistory()) {}

void LocalOrderModule::StartPay(const Agent::ParamPay& order) {
  // Erasing before the push leaves one entry for this id, now at the end of the list. Two missing
  // ids compare equal, so a new order without an id replaces an earlier one without an id.
  if (std::erase_if(orders, [&](const LocalOrderInfo& entry) { return entry.orderId == order.orderId; }) > 0) {
    Log::Error("StartPay错误,存在相同的订单号{}!", order.orderId.value_or(""));
  }
  orders.push_back({.orderId = order.orderId,
                    .productName = order.productId,
                    .timeTick = ConvertDateTimeToJava(Runtime::Current().Clock().LocalNow()),
                    .isPending = true});
}

void LocalOrderModule::ConfirmOrder(const Agent::ParamPay& order) {
  // Edits the entry inside `orders` through the pointer. An id that is not in the list changes
  // nothing.
  if (LocalOrderInfo* entry = GetOrder(order.orderId)) {
    entry->isPayed = true;
    entry->isPending = false;
  }
}

LocalOrderInfo* LocalOrderModule::GetOrder(const std::optional<std::string>& orderId) {
  const auto found = std::ranges::find(orders, orderId, &LocalOrderInfo::orderId);
  return found == orders.end() ? nullptr : &*found;
}

void LocalOrderModule::Save() const { Util::JsonUtil::SaveJson(orders, HistoryOrderPath()); }

void LocalOrderModule::RestorePendingOrders() {
  for (LocalOrderInfo& entry : orders) entry.isPending = false;
  Save();
}

void LocalOrderModule::RestorePayingOrders(bool isFocus) {
  // Stops the earlier wait at each change. If focus is lost 300 ms after a gain, the payment is
  // kept, and the next gain starts a full 750 ms again.
  focus_return_.Stop();
  if (!isFocus) return;
  focus_return_ = Routine(Agent::AgentHub::Instance().WhileActive(),
                          [this](CancellationToken token) { return ForgetPayingOrder(std::move(token)); });
}

Task<> LocalOrderModule::ForgetPayingOrder(CancellationToken token) {
  co_await Delay(kFocusReturnPause, token);
  token.ThrowIfCancelled();
  // A payment whose order id is missing or empty is kept even after the pause.
  if (payingOrder && !payingOrder->orderId.value_or("").empty()) payingOrder.reset();
}

void LocalOrderModule::ShowHistoryOrders(const Ref<Node>& parent) { OrderHistoryPanel::Show(parent); }

int64_t LocalOrderModule::ConvertDateTimeToJava(const DateTime& localTime) {
  // Subtracts the local reading of the epoch, not the UTC one. In a zone that was at UTC+8 in
  // 1970, `GetTime(0)` is 08:00 on 1 January 1970, so a local time of 08:00:01 that day gives
  // 1000.
  const TimeSpan since_epoch(localTime.Ticks() - OrderItem::GetTime(0).Ticks());
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

std::filesystem::path LocalOrderModule::HistoryOrderPath() {
  return Util::FileUtil::InternalPersistentPath() / kFileName;
}

std::filesystem::path LocalOrderModule::OldHistoryOrderPath() { return OldDirectoryPath() / kFileName; }

std::filesystem::path LocalOrderModule::OldDirectoryPath() {
  try {
    const auto folder = Android::JavaBridge::Instance().CurrentActivity().Call<Android::JavaObject>("getDataDir");
    return folder.Call<std::string>("toString");
  } catch (const Android::JavaError& error) {
    Log::Error(Describe(error));
    return Runtime::Current().Folders().Data;
  }
}

}  // namespace ViviRor::Module
