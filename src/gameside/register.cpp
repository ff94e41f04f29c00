/*
 * Registers the game side's component types with the component registry, after the call to
 * AgentLinker.
 */
#include "gameside/register.h"

#include "gameside/agent_linker.h"
#include "gameside/attributes/attribute_system.h"
#include "gameside/camera/camera_data.h"
#include "gameside/camera/post_effects.h"
#include "gameside/camera/scene_effects.h"
#include "gameside/debug/debug_scripts.h"
#include "gameside/level/collider_mesh.h"
#include "gameside/level/level_scripts.h"
#include "gameside/level/scater_obj.h"
#include "platform/scene/component_registry.h"

namespace Tavimor::GameSide {

void RegisterGameSide() {
  AgentLinker::Link();
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // The lists are by type, and registration is what lets a scene name a component, so a new
  // component class needs a place in one of them.
  registry.Register<CameraData, PostEffect_Dither, PostEffect_Tonemapping, PostEffect_ChromaticAberration>();
  registry.Register<ComicCameraCtrl, ComicSceneBase, FireLightFlutter, FloatingMgr, VolumeLight2D, VolumeLight2DMgr>();
  registry.Register<trapRoate, trapcenter, trappart, GeneratedSetRenderLayer, CombineSpritesToMesh, ScaterObj>();
  registry.Register<AttributeSystem, test, videoTest, TestSave>();
}

}  // namespace Tavimor::GameSide
