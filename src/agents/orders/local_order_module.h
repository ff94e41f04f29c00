#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "sdkkit/agent/params.h"

namespace ViviRor::Module {

/// A payment that the player started.
struct LocalOrderInfo {
  std::optional<std::string> orderId;
  /// The product's id.
  std::optional<std::string> productName;
  /// When it started, as `LocalOrderModule::ConvertDateTimeToJava` counts.
  int64_t timeTick = 0;
  bool isPayed = false;
  /// Neither confirmed nor reset yet.
  bool isPending = false;

  static constexpr auto JsonFields() {
    using Self = LocalOrderInfo;
    return Json::Fields(Json::Field("orderId", &Self::orderId), Json::Field("productName", &Self::productName),
                        Json::Field("timeTick", &Self::timeTick), Json::Field("isPayed", &Self::isPayed),
                        Json::Field("isPending", &Self::isPending));
  }
};

/// The payments that were started on this device, for the game to keep and show. Changes reach the file only through
/// `Save` and `RestorePendingOrders`. Main thread only.
class LocalOrderModule {
 public:
  static LocalOrderModule& Instance();
  static constexpr bool Enable() { return true; }

  /// Reads the history file, or else the one that older versions wrote.
  LocalOrderModule();

  /// Oldest first.
  std::vector<LocalOrderInfo> orders;
  /// The payment in progress. The game sets it.
  std::optional<Agent::ParamPay> payingOrder;

  /// An entry with the same order id is logged and dropped.
  void StartPay(const Agent::ParamPay& order);
  void ConfirmOrder(const Agent::ParamPay& order);
  /// Null when there is none; valid until `orders` changes.
  LocalOrderInfo* GetOrder(const std::optional<std::string>& orderId);
  /// No channel can be asked about a single order.
  void CheckOrder(const std::string& /*orderId*/) {}
  void Save() const;
  /// Leaves no order pending, and saves.
  void RestorePendingOrders();

  /// Call it at each change of focus: `payingOrder` is forgotten once the player has been back for a moment.
  void RestorePayingOrders(bool isFocus);
  void ShowHistoryOrders(const Ref<Node>& parent = {});

  /// Milliseconds on the local wall clock since it showed the Unix epoch. Where the zone's offset has changed since
  /// 1970 this is not Unix time, and stored histories rely on that.
  static int64_t ConvertDateTimeToJava(const DateTime& localTime);

  static std::filesystem::path HistoryOrderPath();
  static std::filesystem::path OldHistoryOrderPath();
  /// The activity's data directory. When the Android side cannot be asked, that is logged and this is the data folder.
  static std::filesystem::path OldDirectoryPath();

 private:
  Task<> ForgetPayingOrder(CancellationToken token);

  Routine focus_return_;
};

}  // namespace ViviRor::Module
