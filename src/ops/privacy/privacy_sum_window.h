#pragma once

#include "ops/privacy/privacy_window.h"
#include "platform/ui/controls.h"

namespace Tavimor::Privacy {

/// The summary of the agreements. Those that the general consent covers share the first row, which opens the Android
/// side's consent window; each other has a row that opens its page.
class PrivacySumWindow : public PrivacyWindow {
 public:
  static Ref<PrivacySumWindow> Instance() { return InstanceOf<PrivacySumWindow>("Prefabs/PrivacySumWindow"); }

 private:
  void OnCreate() override;
  void OnStart() override;
  static void FillRow(Node& row, std::string text, std::function<void()> onClick);

  /// The first row, of which the others are copies.
  Ref<Node> unitBtn;
};

}  // namespace Tavimor::Privacy
