// The sample game's module. It is built twice: as the app carries it, and as the CDN offers it.

#include "boot/utils.h"
#include "boot/zell_time.h"
#include "lobby.h"
#include "platform/assets/module_loader.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphics.h"

namespace SampleGame {

using namespace Tavimor;

/// Runs the game's clock, on the managers' node, which outlives scenes.
class GameClock : public Component {
  void OnFrame() override { time_.Update(); }

  Zell::Framework::ZellTime time_;
};

/// The first thing that the player sees of the game.
class StartScreen : public Component {
  void OnStart() override {
    Require<Ui::Text>("Version")->SetValue("Module " SAMPLE_GAME_VERSION " is running, game version " +
                                           Utils::GetGameVersion());
  }
};

}  // namespace SampleGame

void TavimorModuleMain() {
  using namespace SampleGame;
  ComponentRegistry::Instance().Register<GameClock, StartScreen, Lobby>();
}
