#pragma once

#include <functional>
#include <optional>
#include <string>

#include "boot/common.h"
#include "platform/scene/routine.h"
#include "platform/ui/controls.h"

namespace Zell::Game {

/// A modal window with two faces: one for requests under way, and one for an error with a reconnect button. Switch its
/// node off to hide it. Main thread only.
class UICommonLoading : public Component {
 public:
  void SetInfo(std::string info);
  void ShowLoadingInfo();
  /// The reason is logged, not shown.
  void ShowNetLoadingInfo(std::string_view reason);
  /// The button runs `onClick` and nothing else. Without `info` it tells of a failed connection.
  void SetErrorInfo(std::function<void()> onClick, std::optional<std::string> info = std::nullopt);

  void DeclareFields(Fields& fields) override;

  Ref<Ui::Text> infoText;
  Ref<Ui::Text> errorText;
  Ref<Ui::Button> ReconnectBtn;
  Ref<Node> LoadingInfo;
  Ref<Node> ErrorInfo;
  /// What pops in: the first child, unless it is set.
  Ref<Node> MainPanel;

 private:
  void OnCreate() override;
  void ShowWindow(bool asError);

  Routine _tween;
};

}  // namespace Zell::Game

namespace Tavimor::Boot {

/// Keeps its node visible only in builds that verify identities. Main thread only.
class HidenRealNameUI : public Component {
  void OnStart() override;
};

}  // namespace Tavimor::Boot
