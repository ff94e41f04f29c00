// A module for the sample game's content, which names these three components.

#include "boot/service/tavimor_service.h"
#include "platform/assets/module_loader.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphics.h"

namespace OutsideGame {

using Generated::TavimorSdkClient::TavimorService;

class GameClock : public Tavimor::Component {};
class Lobby : public Tavimor::Component {};

class StartScreen : public Tavimor::Component {
  void OnStart() override {
    Require<Tavimor::Ui::Text>("Version")->SetValue("Built outside, for " + TavimorService::GetSdk().Config->Name);
  }
};

}  // namespace OutsideGame

void TavimorModuleMain() {
  using namespace OutsideGame;
  Tavimor::ComponentRegistry::Instance().Register<GameClock, Lobby, StartScreen>();
}
