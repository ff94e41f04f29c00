/*
 * Enters the agents and windows in the component registry, grouped by kind.
 */
#include "agents/register.h"

#include "agents/ads/to_bid_agents.h"
#include "agents/channel_agents.h"
#include "agents/orders/order_history_panel.h"
#include "agents/pay/channel_pay_agents.h"
#include "agents/pay/pay_way_panel.h"
#include "agents/pay/payer_max_agents.h"
#include "platform/scene/component_registry.h"

namespace ViviRor {

void RegisterAgents() {
  using namespace Agent;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // Nothing here finds classes by itself, so a new one has to be added to a list. One channel may
  // appear in several: `Game4399PayAgent`, `Game4399AdAgent` and `Game4399SpecialAgent` are
  // separate entries.
  registry.Register<BaiDuPayAgent, BiliBiliPayAgent, ByteDancePayAgent, Game4399PayAgent, Game7723PayAgent,
                    GlobalAggregationAgent, GooglePlayPayAgent, HuaWeiOVSPayAgent, KuaiShouPayAgent, PayerMaxPayAgent,
                    PingXXPayAgent, ShangYouPayAgent, UCPayAgent>();
  registry.Register<ShangYouAccountAgent>();
  registry.Register<Game4399AdAgent, ShangYouAdAgent, ToBidAndroidAdAgent, ToBidGooglePlayAdAgent>();
  registry.Register<Game4399SpecialAgent, GooglePlaySpecialAgent, iOSSpecialAgent>();
  registry.Register<Module::OrderHistoryPanel, Module::OrderItem, Module::PingXXPayWayPanel>();
}

}  // namespace ViviRor
