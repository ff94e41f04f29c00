#include "boot/launcher/scene_initialization.h"

#include "base/async/scheduler.h"
#include "boot/game_config.h"
#include "platform/runtime/frame_waits.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/tween.h"

namespace Tavimor::Boot {
namespace {

constexpr double kHoldSeconds = 1.5;
constexpr double kFadeSeconds = 1;

}  // namespace

void SceneInitialization::DeclareFields(Fields& fields) { fields.Add("LogoSplash", LogoSplash); }

void SceneInitialization::OnStart() { Run(&SceneInitialization::PassToLauncher); }

Task<> SceneInitialization::PassToLauncher(CancellationToken token) {
  // Without a build configuration the boot goes on, for it is the launcher that tells the player.
  bool hasSplash = false;
  RunGuarded([&] { hasSplash = GameAOTConfig::is4399(); });
  if (hasSplash) {
    co_await SplashImage(token);
  } else {
    co_await WaitSeconds(kHoldSeconds, token);
  }
  Scene::Instance().Load(kLauncherScene);
}

Task<> SceneInitialization::SplashImage(CancellationToken token) {
  Ui::CanvasGroup& first = *LogoSplash.at(0);
  Ui::CanvasGroup& second = *LogoSplash.at(1);
  first.Alpha = 1;
  second.Alpha = 0;
  co_await WaitSeconds(kHoldSeconds, token);
  co_await Fade(first, 0);
  co_await Fade(second, 1);
  co_await WaitSeconds(kHoldSeconds, token);
  co_await Fade(second, 0);
}

Task<> SceneInitialization::Fade(Ui::CanvasGroup& logo, float alpha) {
  return TweenTo(*this, logo.Alpha, alpha, {.Seconds = kFadeSeconds}).Done();
}

}  // namespace Tavimor::Boot
