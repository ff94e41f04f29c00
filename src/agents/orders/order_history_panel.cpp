/*
 * Lists the local orders in a window whose rows are cloned from one hidden template row. Creation
 * binds the controls, and the start of the window triggers a refresh, which hides the rows, then
 * finds or clones one for each order and fills it. A filled row keeps a copy of its order, and the
 * order id in that copy is how a later refresh finds the row again.
 */
#include "agents/orders/order_history_panel.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace ViviRor::Module {

void OrderItem::OnCreate() {
  orderIdText = Require<Ui::Text>("OrderIdText");
  dateText = Require<Ui::Text>("DateText");
  productNameText = Require<Ui::Text>("ProductNameText");
  stateText = Require<Ui::Text>("StateText");
  checkButton = Require<Ui::Button>("Operation/CheckButton");
  doneButton = Require<Ui::Button>("Operation/DoneButton");

  checkButton->Owner().SetActive(false);
  doneButton->Owner().SetActive(false);
  checkButton->Clicked.Add([this] { OnClick_CheckOrder(); });
}

OrderItem& OrderItem::Setup(const LocalOrderInfo& order) {
  orderInfo = order;
  orderIdText->SetValue(order.orderId.value_or(""));
  dateText->SetValue(GetTime(order.timeTick).ToString("yyyy-MM-dd HH:mm:ss"));
  productNameText->SetValue(order.productName.value_or(""));
  stateText->SetValue(order.isPayed ? "支付成功" : "支付失败");
  // The two buttons exclude each other: a paid order shows only the done button, an unpaid one
  // only the check button.
  doneButton->Owner().SetActive(order.isPayed);
  checkButton->Owner().SetActive(!order.isPayed);
  return *this;
}

void OrderItem::OnClick_CheckOrder() const { Log::Info("OnClick_CheckOrder : {}", orderIdText->Value()); }

DateTime OrderItem::GetTime(int64_t milliseconds) {
  // The inverse of `LocalOrderModule::ConvertDateTimeToJava`, so both must start from the same
  // local epoch. In a zone that was at UTC+8 in 1970, 86400000 gives 08:00 on 2 January 1970.
  return Runtime::Current().Clock().ToLocal(DateTime::UnixEpoch()) + std::chrono::milliseconds(milliseconds);
}

Ref<OrderHistoryPanel> OrderHistoryPanel::Show(const Ref<Node>& parent) {
  if (parent) return Instantiate<OrderHistoryPanel>("OrderHistoryPanel", parent);
  if (const auto canvas = Scene::Instance().First<Ui::Canvas>()) return Show(canvas->Owner());
  Log::Error("Root Transform Not Exist!");
  return {};
}

void OrderHistoryPanel::OnCreate() {
  _itemContainer = Require("Table/Viewport/Content");
  _orderItemProto = _itemContainer->Require("OrderItem");
  // The template stays a child of the container, so it has to be hidden here and skipped when rows
  // are searched.
  _orderItemProto->SetActive(false);
  Require<Ui::Button>("TopBar/BackButton")->Clicked.Add([this] { OnClick_Close(); });
}

void OrderHistoryPanel::Refresh() {
  for (const Ref<Node>& row : _itemContainer->Children()) row->SetActive(false);
  for (const LocalOrderInfo& order : LocalOrderModule::Instance().orders) GetOrderItem(order.orderId)->Setup(order);
}

Ref<OrderItem> OrderHistoryPanel::GetOrderItem(const std::optional<std::string>& orderId) {
  for (const Ref<Node>& row : _itemContainer->Children()) {
    if (row == _orderItemProto) continue;
    row->SetActive(true);
    const Ref<OrderItem> item = row->Require<OrderItem>();
    // A row that has not been through `Setup` holds no order and never matches, not even a missing
    // id.
    if (item->orderInfo && item->orderInfo->orderId == orderId) return item;
  }
  const Ref<Node> row = _orderItemProto->Clone(_itemContainer);
  row->SetActive(true);
  return row->Require<OrderItem>();
}

}  // namespace ViviRor::Module
