#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdkkit/agent/pay_agents.h"

// The pay agents that add little to `AndroidPayAgent`: mostly the JSON that their channel's server wants with a new
// order. All live on the main thread.
namespace ViviRor::Agent {

class BaiDuPayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
};

class UCPayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
};

class ByteDancePayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
  std::optional<std::string> getRiskControlInfo() const;
};

class Game7723PayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
};

class KuaiShouPayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
  std::optional<std::string> callGetChannelId() const;
};

/// Lets the player pick a wallet before the order is created.
class PingXXPayAgent : public AndroidPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
};

/// The store cannot restore purchases yet: both operations throw `NotSupportedError`.
class HuaWeiOVSPayAgent : public AndroidPayAgent, public ISdkRestore {
 public:
  void callRestoreAllUnConsumeProducts(const std::string& extra) override;
  void callRestoreOrder(const ParamPay& order) override;
};

/// The base of the agents whose channel lists its paid orders in one message. Only the latest request is answered, and
/// only by a readable message, so the caller bounds its wait.
class HistoryPayAgent : public AndroidPayAgent {
 public:
  Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra) override;
  void recvHistoryOrders(const std::string& orderList) override;

 protected:
  HistoryPayAgent() = default;

 private:
  CompletionSource<std::vector<ParamPay>> recvHistoryOrderTask;
};

class ShangYouPayAgent : public HistoryPayAgent {
 public:
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo info) override;
  std::optional<std::string> callGetPrePayInfo() const;
};

class BiliBiliPayAgent : public HistoryPayAgent {
 public:
  Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra) override;
};

/// The channel's pay screen covers the game, so a success is reported once the player is back.
class Game4399PayAgent : public HistoryPayAgent {
 public:
  Game4399PayAgent();

  void recvPaySuccess(const std::string& arg) override;
  /// Reports the order as paid at the next focus gain, after those that already wait.
  void CheckFocus(ParamPay order) { paid_orders_.push_back(std::move(order)); }
  void recvLoopOrder(const std::string& orderId);

  Task<std::vector<ParamPay>> callGetHistoryOrders(std::string extra) override;
  void callShowHistoryOrder(const std::vector<std::string>& records) override;
  void callConsumeAllOrders() override;
  void recvProductInfoFail(const std::string& arg) override;

 private:
  void OnFocus(bool focused) override;

  std::vector<ParamPay> paid_orders_;
};

}  // namespace ViviRor::Agent
