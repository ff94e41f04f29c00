#include "boot/launch.h"

#include "accounts/ui/register.h"
#include "agents/register.h"
#include "boot/launcher/hot_update_manager.h"
#include "boot/launcher/scene_initialization.h"
#include "boot/localization/localize_ctrl.h"
#include "gameside/register.h"
#include "ops/register.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "realname/register.h"
#include "sdkkit/register.h"

namespace Tavimor::Boot {

void RegisterAll() {
  ViviRor::RegisterSdkKit();
  ViviRor::RegisterAgents();
  GameSide::RegisterGameSide();
  RegisterOperations();
  Services::Accounts::RegisterAccountUi();
  RealName::RegisterRealName();

  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<SceneInitialization, HotUpdateManager, HotUpdatePanel, BulletinPanel, BulletinTitleBtn>();
  registry.Register<Zell::Net::NetManagerAOT, Zell::Game::UICommonLoading, HidenRealNameUI, LocalizeGlyfmeshCtrlAOT>();
}

void Launch() {
  RegisterAll();
  Runtime::Current().Start([] { Scene::Instance().Load(SceneInitialization::kBootScene); });
}

}  // namespace Tavimor::Boot
