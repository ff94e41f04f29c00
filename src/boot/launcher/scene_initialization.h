#pragma once

#include <vector>

#include "platform/ui/layout.h"

namespace Tavimor::Boot {

/// The boot scene's component: it shows the splash, and then loads the launcher's scene. Main thread only.
class SceneInitialization : public Component {
 public:
  /// Places in the app's list of scenes.
  static constexpr int kBootScene = 0;
  static constexpr int kLauncherScene = 1;

  void DeclareFields(Fields& fields) override;

  /// The two logos of the channel that has a splash of its own.
  std::vector<Ref<Ui::CanvasGroup>> LogoSplash;

 private:
  void OnStart() override;
  Task<> PassToLauncher(CancellationToken token);
  Task<> SplashImage(CancellationToken token);
  Task<> Fade(Ui::CanvasGroup& logo, float alpha);
};

}  // namespace Tavimor::Boot
