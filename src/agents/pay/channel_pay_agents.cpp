/*
 * Supplies the parts of paying that differ between channels. For most of them that is the JSON
 * sent with a new order, built at once from the signed-in user and returned as a finished task,
 * while one agent gets it from a panel. The history agents turn a call and a later message into
 * one task: the request creates the task and the message completes it. One of them also holds back
 * successful payments until the game regains focus.
 */
#include "agents/pay/channel_pay_agents.h"

#include "agents/message_text.h"
#include "agents/pay/pay_way_panel.h"
#include "base/async/scheduler.h"
#include "platform/runtime/log.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/files/purchase_recorder.h"

namespace ViviRor::Agent {
namespace {

using PrePayTask = Task<BasePayAgent::PrePayResult>;
using Orders = std::vector<ParamPay>;
using Text = std::optional<std::string>;

const Sdk::Agent::Param::UserInfo& User() { return AgentHub::Instance().userInfo; }

// Nothing is awaited here: the members are written as indented JSON into `Extra`, and the task is
// already complete when it is returned. The member names are each channel's own spelling, so the
// same user id is "userId" for one and "accountId" for another.
PrePayTask PrePay(Json::Object members) {
  return CompletedTask(
      BasePayAgent::PrePayResult{.Extra = Json::Write(Json::Value(std::move(members)), Json::kIndented)});
}

void LogHistoryRequest() { Log::Info("get history orders"); }

[[noreturn]] void RefuseRestore() { throw NotSupportedError("Restoring purchases is not implemented for this store."); }

}  // namespace

PrePayTask BaiDuPayAgent::callPrePayInfo(PrePayExtraInfo) { return PrePay({{"userId", User().UserId}}); }

PrePayTask UCPayAgent::callPrePayInfo(PrePayExtraInfo) { return PrePay({{"accountId", User().UserId}}); }

PrePayTask ByteDancePayAgent::callPrePayInfo(PrePayExtraInfo) {
  return PrePay({{"risk_control_info", getRiskControlInfo()}, {"sdk_open_id", User().UserId}});
}

Text ByteDancePayAgent::getRiskControlInfo() const { return Call<Text>("getRiskControlInfo"); }

PrePayTask Game7723PayAgent::callPrePayInfo(PrePayExtraInfo) {
  const auto& user = User();
  return PrePay({{"userID", user.UserId},
                 {"roleID", user.RoleId},
                 {"roleName", user.RoleName},
                 {"roleLevel", user.RoleLevel},
                 {"serverID", user.ServerId},
                 {"serverName", user.ServerName}});
}

PrePayTask KuaiShouPayAgent::callPrePayInfo(PrePayExtraInfo) {
  const auto& user = User();
  return PrePay({{"channelId", callGetChannelId()},
                 {"userId", user.UserId},
                 {"roleId", user.RoleId},
                 {"roleName", user.RoleName},
                 {"roleLevel", user.RoleLevel},
                 {"serverId", user.ServerId},
                 {"serverName", user.ServerName}});
}

Text KuaiShouPayAgent::callGetChannelId() const { return Call<Text>("callGetChannelId"); }

// The result comes from the panel's own task, so unlike its neighbours this agent does not go
// through `PrePay`.
PrePayTask PingXXPayAgent::callPrePayInfo(PrePayExtraInfo) { return Module::PingXXPayWayPanel::LaunchPanel(); }

void HuaWeiOVSPayAgent::callRestoreAllUnConsumeProducts(const std::string&) { RefuseRestore(); }

void HuaWeiOVSPayAgent::callRestoreOrder(const ParamPay&) { RefuseRestore(); }

Task<Orders> HistoryPayAgent::callGetHistoryOrders(std::string extra) {
  recvHistoryOrderTask = {};  // first, because the answer may come inside the call
  Task<Orders> answer = recvHistoryOrderTask.GetTask();
  Call("callGetHistoryOrders", extra);
  return answer;
}

// Builds the whole list before it completes the task. If the text is not an array of objects, the
// exception leaves before that point and the request stays open.
void HistoryPayAgent::recvHistoryOrders(const std::string& orderList) {
  const Json::Value list = Json::Parse(orderList);
  Orders orders;
  for (const Json::Value& element : list.AsArray()) {
    const Json::Object& order = element.AsObject();
    // The "orderId" of the message is the channel's number, so it goes into `channelOrderId`, and
    // the order's own `orderId` stays unset.
    orders.push_back({.productId = MemberText(order, "productId"), .channelOrderId = MemberText(order, "orderId")});
  }
  recvHistoryOrderTask.TrySetResult(std::move(orders));
}

// To this channel the "account" is its own, and the "third" party is the sub-channel that the player signed in with.
PrePayTask ShangYouPayAgent::callPrePayInfo(PrePayExtraInfo) {
  const auto& user = User();
  return PrePay({{"account", user.ThirdPartyUserId},
                 {"third_account", user.UserId},
                 {"role_id", user.RoleId},
                 {"extra", callGetPrePayInfo()}});
}

Text ShangYouPayAgent::callGetPrePayInfo() const { return Call<Text>("callGetPrePayInfo"); }

Task<Orders> BiliBiliPayAgent::callGetHistoryOrders(std::string extra) {
  LogHistoryRequest();
  return HistoryPayAgent::callGetHistoryOrders(std::move(extra));
}

// `recvLoopOrder` is this class's own handler and not an override, so it is registered here under
// its message name.
Game4399PayAgent::Game4399PayAgent() { Accept("recvLoopOrder", &Game4399PayAgent::recvLoopOrder); }

// `value()` throws when the message converts to no order, so nothing is queued in that case.
void Game4399PayAgent::recvPaySuccess(const std::string& arg) { CheckFocus(ConvertArgToPurchaseInfo(arg).value()); }

void Game4399PayAgent::OnFocus(bool focused) {
  if (!focused) return;
  // The queue is emptied before the first callback runs. Each order is therefore taken once, and
  // an order that a callback adds waits for the next focus gain instead of changing the list
  // during the loop.
  for (const ParamPay& order : std::exchange(paid_orders_, {})) {
    // Every order has a guard of its own instead of one around the whole loop.
    RunGuarded([&] { Hub().Callback().OnPaySuccess(order, *this); });
  }
}

// Answers the message with a call to the channel that hands the order id back unchanged.
void Game4399PayAgent::recvLoopOrder(const std::string& orderId) { Call("callLoopOrder", orderId); }

Task<Orders> Game4399PayAgent::callGetHistoryOrders(std::string extra) {
  LogHistoryRequest();
  return HistoryPayAgent::callGetHistoryOrders(std::move(extra));
}

void Game4399PayAgent::callShowHistoryOrder(const std::vector<std::string>& records) {
  Util::PurchaseRecorder::ShowRecords(records);
}

void Game4399PayAgent::callConsumeAllOrders() { Call("callConsumeAllOrders"); }

void Game4399PayAgent::recvProductInfoFail(const std::string& arg) {
  Log::Error("recvConfirmMissingOrderFailed: {}", arg);
}

}  // namespace ViviRor::Agent
