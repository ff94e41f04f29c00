#include "sdkkit/register.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/component_registry.h"
#include "sdkkit/adapt/adapters.h"
#include "sdkkit/adapt/screen_adapt_component.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/ui/common_ui.h"
#include "sdkkit/ui/pop_window_view.h"

namespace ViviRor {

using namespace Agent;

void RegisterKitAgents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<BaseAccountAgent, BaseNativeAgent>();
  registry.Register<AndroidAccountAgent, AndroidPayAgent, AndroidAdAgent, AndroidSpecialAgent>();
  registry.Register<EmptyAccountAgent, EmptyPayAgent, EmptyAdAgent, EmptySpecialAgent>();
}

void RegisterSdkKit() {
  RegisterKitAgents();
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<TVPopWindowView, SDKUIManager>();
  registry.Register<AnimatorAdapt, CallbackAdapt, CameraAdapt, CanvasAdapt, GridLayoutGroupAdapt, RectTransformAdapt,
                    ScrollRectAdapt, TransformAdapt, ScreenAdaptComponent>();

  Runtime& runtime = Runtime::Current();
  runtime.BeforeFirstScene.Add(&AgentHub::CreateHubOnStart);
  runtime.AfterFirstScene.Add(&AdaptManager::SetUp);
}

}  // namespace ViviRor
