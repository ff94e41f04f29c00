#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/sprite_atlas.h"
#include "sdkkit/agent/pay_agents.h"

namespace ViviRor::Module {

/// The wallets. The agent's "payway" parameter is the sum of those that the build offers.
enum class PingXXPayWay { wxpay = 1, alipay = 2, qpay = 4 };

struct PayWayConfigInfo {
  std::string_view spriteName;
  /// The button's label, and the name of its node.
  std::string_view Name;
  /// The wallet's code at the payment service.
  std::string_view PayWay;
};

/// The window in which the player picks the wallet for a PingXX order. It closes in the frame after a click, and the
/// last click until then counts. Main thread only.
class PingXXPayWayPanel : public Component {
 public:
  using PrePayResult = Agent::BasePayAgent::PrePayResult;

  /// Ends with the choice. A window that is closed, destroyed or replaced by the next launch gives `Cancel`.
  static Task<PrePayResult> LaunchPanel(const Ref<Node>& parent = {});

  /// Adds a button for each wallet of the mask.
  void GameConfigHandle(int32_t mask);
  void InitButton(const PayWayConfigInfo& wallet);
  void OnClickCloseBtn();
  void CloseView();
  /// The wallets' icons while the window lives; none once it is destroyed, however long it is held on to.
  const std::shared_ptr<const Ui::SpriteAtlas>& Atlas() const { return atlas; }

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Choose(std::string_view channel, Agent::BasePayAgent::PayWayOptionType option);

  Ref<Node> m_CenterNode;
  Ref<Node> unit;
  /// The wallets' icons, looked up again for each button while the package has none.
  std::shared_ptr<const Ui::SpriteAtlas> atlas;
  CompletionSource<PrePayResult> _task;
  PrePayResult _prePayResult;
  Routine closing_;
};

}  // namespace ViviRor::Module
