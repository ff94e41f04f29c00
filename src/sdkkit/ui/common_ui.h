#pragma once

#include <functional>
#include <string>

#include "platform/scene/template.h"
#include "platform/ui/layout.h"
#include "sdkkit/common.h"

namespace ViviRor {

/// The SDK canvas, which lies above the game's own and holds every overlay of the SDK, and the pop-ups on it. Main
/// thread only.
class CommonUIUtils {
 public:
  /// Creates the canvas when there is none, or when the last one was destroyed.
  static Ref<Ui::Canvas> GetSDKCanvas();
  /// The canvas as it is now: empty before its first use.
  static Ref<Ui::Canvas> SDKCanvas();
  /// Counts from the next canvas on; the present one keeps its order.
  static void SetCanvasSortingOrder(int order);

  /// The pop-up's template.
  static Template GetPrefab();

  /// Both return at once, and the pop-up stays until a button is clicked. Any action may be empty.
  static void ShowWindowOneButton(std::string title, std::string content, std::string confirmText,
                                  std::function<void()> cb);
  static void ShowWindowTwoButton(std::string title, std::string content, std::string confirmText,
                                  std::string cancelText, std::function<void()> confirmcb,
                                  std::function<void()> cancelcb);
};

/// Shows and hides the loading spinner on the SDK canvas. Main thread only.
class LoadingManager : public Component {
 public:
  /// Creates a spinner when there is no manager.
  static Ref<LoadingManager> Instance();

  /// Moves the spinner below `parent`, if one is given.
  Ref<LoadingManager> Show(const Ref<Node>& parent = {});
  /// Creates no spinner, and answers an empty reference when there never was one.
  static Ref<LoadingManager> Hide();
  /// Gives up the spinner, which stays in the scene as it is. The next `Instance` creates another.
  void Close() { Remove(); }

 private:
  void OnCreate() override;
};

/// Keeps its node across scene loads until the application quits. The SDK canvas carries one.
class SDKUIManager : public Component {
 private:
  void OnCreate() override;
  void OnQuit() override;
};

}  // namespace ViviRor
