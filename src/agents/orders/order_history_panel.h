#pragma once

#include "agents/orders/local_order_module.h"
#include "platform/ui/controls.h"

namespace ViviRor::Module {

/// One row of the order history. Main thread only.
class OrderItem : public Component {
 public:
  /// Empty before `Setup`.
  std::optional<LocalOrderInfo> orderInfo;

  OrderItem& Setup(const LocalOrderInfo& order);
  void OnClick_CheckOrder() const;

  /// The local wall-clock time of a `LocalOrderInfo::timeTick`.
  static DateTime GetTime(int64_t milliseconds);

 private:
  void OnCreate() override;

  Ref<Ui::Text> orderIdText, dateText, stateText, productNameText;
  Ref<Ui::Button> checkButton, doneButton;
};

/// The window that lists the local order history as it is when the window starts. Main thread only.
class OrderHistoryPanel : public Component {
 public:
  /// Without a parent it opens on any canvas of the scene. If there is none, that is logged and the result is empty.
  static Ref<OrderHistoryPanel> Show(const Ref<Node>& parent = {});

  void Refresh();
  /// The order's row, or a new one. The rows up to it become visible.
  Ref<OrderItem> GetOrderItem(const std::optional<std::string>& orderId);
  void OnClick_Close() { Owner().Destroy(); }

 private:
  void OnCreate() override;
  void OnStart() override { Refresh(); }

  Ref<Node> _itemContainer;
  Ref<Node> _orderItemProto;
};

}  // namespace ViviRor::Module
