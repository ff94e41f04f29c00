/*
 * Asks the player for a wallet and hands the answer back through a task. `LaunchPanel` builds the
 * window from its prefab and returns that task, `OnStart` turns the configured mask into buttons,
 * and a click stores its answer in `_prePayResult` and schedules `CloseView`. Both `CloseView` and
 * `OnDestroy` try to end the task, and the first of them wins, so whoever awaits it gets an answer
 * either way.
 */
#include "agents/pay/pay_way_panel.h"

#include "agents/build_config.h"
#include "agents/message_text.h"
#include "base/json/json.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/template.h"
#include "platform/ui/controls.h"
#include "platform/ui/sprite_atlas.h"
#include "sdkkit/adapt/screen_adapt_component.h"

namespace ViviRor::Module {
namespace {

using Agent::BasePayAgent;
using Option = BasePayAgent::PayWayOptionType;

constexpr std::string_view kAtlas = "ArtAsset/Atlas/PayWayAtlas";

/// In the order of the buttons.
constexpr std::pair<PingXXPayWay, PayWayConfigInfo> channelList[] = {
    {PingXXPayWay::wxpay, {.spriteName = "icon_wx", .Name = "微信App支付", .PayWay = "wx"}},
    {PingXXPayWay::alipay, {.spriteName = "icon_ali", .Name = "支付宝App支付", .PayWay = "alipay"}},
    {PingXXPayWay::qpay, {.spriteName = "icon_qq", .Name = "QQ钱包App支付", .PayWay = "qpay"}},
};

struct LastLaunched {
  Ref<PingXXPayWayPanel> Panel;
};

BasePayAgent::PrePayResult Unanswered() { return {Json::Write(BasePayAgent::PingppExtra()), Option::Cancel}; }

/// The last PingXX agent that has the parameter decides.
std::string ConfiguredPayWays() {
  const auto build = Config::CurrentBuildConfig();
  std::string ways;
  for (const Config::PayAgentConfig& agent : build->payAgentConfigs) {
    // An agent without the parameter leaves the earlier value alone: "3" followed by an agent that
    // has none stays "3". With no value at all the result is empty.
    if (agent.engineAgent == Config::EnginePayAgent::PingXXPayAgent) ways = SdkParam(agent, "payway").value_or(ways);
  }
  return ways;
}

}  // namespace

auto PingXXPayWayPanel::LaunchPanel(const Ref<Node>& parent) -> Task<PrePayResult> {
  const auto panel = Instantiate<PingXXPayWayPanel>("Prefabs/PingXXPayWayPanel", parent);
  // The record names the new panel before the old one goes, so a launch made in response to the
  // old one's end finds the right predecessor.
  const auto previous = std::exchange(Runtime::Current().Get<LastLaunched>().Panel, panel);
  if (previous) previous->Owner().Destroy();
  return panel->_task.GetTask();
}

void PingXXPayWayPanel::OnCreate() {
  _prePayResult = Unanswered();
  m_CenterNode = Require("ContentNode/Scroll View/Viewport/Content/Center");
  unit = m_CenterNode->Require("UnitBtn");
  Require<Ui::Button>("ContentNode/TopBar/BackButton")->Clicked.Add([this] { OnClickCloseBtn(); });
  if (const auto adapter = Owner().FirstBelow<ScreenAdaptComponent>()) {
    adapter->scaleOfLandScape = adapter->scaleOfPortrait = Vec3(1);  // the same size, however the screen is turned
  }
}

void PingXXPayWayPanel::OnStart() {
  const std::string ways = ConfiguredPayWays();
  // The window then stays open without wallets, and the task waits until the player goes back or
  // the window is destroyed.
  if (ways.empty()) return Log::Error("PingXX未配置需要支持的Payway,请在中台配置面板选择需要的PayWay");
  if (ways == "0") Log::Warning("PingXX配置中未选择任何支付方式，请检查是否正确");
  GameConfigHandle(Agent::RequireInteger(ways));
}

void PingXXPayWayPanel::OnDestroy() {
  // Has no effect after `CloseView`, whose result came first.
  _task.TrySetResult(Unanswered());
  atlas.reset();  // a destroyed panel may be held on to a while
}

void PingXXPayWayPanel::GameConfigHandle(int32_t mask) {
  for (const auto& [way, wallet] : channelList) {
    // A mask of 5 gives the buttons for `wxpay` (1) and `qpay` (4) and skips `alipay` (2).
    if (mask & static_cast<int32_t>(way)) InitButton(wallet);
  }
}

void PingXXPayWayPanel::InitButton(const PayWayConfigInfo& wallet) {
  if (!atlas) atlas = Ui::SpriteAtlas::Find(kAtlas);
  if (!atlas) Log::Warning("路径{}下的图集资源不存在，请检查!!!!", kAtlas);

  const Ref<Node> node = unit->Clone(m_CenterNode);
  node->SetName(std::string(wallet.Name));
  node->SetActive(true);
  node->Scale = Vec3(1);
  // Without an atlas the button has a blank picture but can still be clicked.
  node->Require<Ui::Image>()->Picture = atlas ? atlas->GetSprite(wallet.spriteName) : Ui::Sprite();

  const Ref<Ui::Button> button = node->Require<Ui::Button>();
  button->Label()->SetValue(node->Name());
  button->Clicked.Add([this, channel = std::string(wallet.PayWay)] { Choose(channel, Option::Select); });
}

void PingXXPayWayPanel::OnClickCloseBtn() { Choose("", Option::Cancel); }

void PingXXPayWayPanel::Choose(std::string_view channel, Option option) {
  _prePayResult = {Json::Write(BasePayAgent::PingppExtra{.Channel = std::string(channel), .ClientIp = ""}), option};
  // A second click in the same frame replaces the answer above but schedules no second close.
  if (!closing_.IsRunning()) closing_ = CallAfter(0, [this] { CloseView(); });
}

void PingXXPayWayPanel::CloseView() {
  // Must come before the destruction, or `OnDestroy` could end the task with `Cancel` and the
  // player's choice would be lost.
  _task.TrySetResult(_prePayResult);
  Owner().Destroy();
}

}  // namespace ViviRor::Module
