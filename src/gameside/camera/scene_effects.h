#pragma once

#include "platform/render/renderer.h"
#include "platform/render/scenery.h"
#include "platform/ui/graphics.h"

// Small components that animate cameras and lights, or feed the shaders. Main thread only.
namespace Tavimor::GameSide {

/// Sways a camera's position, rotation and field of view, slowly and for as long as the camera lives.
class ComicCameraCtrl : public Component {
 public:
  Ref<Render::Camera> _camera;

  void DeclareFields(Fields& fields) override;

 private:
  void OnStart() override;
};

/// Shows a camera's view in the image on its node, at a third of the resolution and without smoothing.
class ComicSceneBase : public Component {
 public:
  Ref<Node> sceneObj;
  Ref<Render::Camera> renderCam;
  /// The image gets a copy of it.
  std::shared_ptr<Render::Material> matInstance;

  /// Makes the texture anew for the image's present size.
  void SetTextureRadioStart();
  /// Gives the camera the image's aspect. It runs each frame.
  void SetCameraRadio();

  void DeclareFields(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnFrame() override { SetCameraRadio(); }

  Ref<Ui::Image> SceneImage;
};

/// Makes the light on its node flicker like a fire, about the place and intensity that it has when enabled.
class FireLightFlutter : public Component {
 public:
  /// The largest offset on each axis, the seconds between new targets, and the largest change of intensity.
  float flutter = 0.2F;
  float frequency = 0.1F;
  float lightFutter = 0.2F;

  void DeclareFields(Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override { Owner().Position = pos; }
  void OnFrame() override;

  Vec3 pos{0};
  Vec3 targetPos{0};
  float frequencyCount = 0;
  Ref<Render::Light> m_light;
  float lightIntensity = 0;
  float targetIntensity = 0;
};

/// Tells the shaders the height of the foam, each frame.
class FloatingMgr : public Component {
 public:
  float FoamHight = 0;

  void DeclareFields(Fields& fields) override;

 private:
  void OnFrame() override { Render::SetGlobal("_FoamHight", FoamHight); }
};

/// The settings of a 2D volumetric light, which the game draws itself.
class VolumeLight2DMgr : public Component {
 public:
  int id = 0;
  /// Goes back to the renderer with this component.
  std::shared_ptr<Render::RenderTarget> depthRT;
  Ref<Render::Camera> MainCamera;
  Ref<Render::Camera> cam;
  int mask = 0;
  Vec2 oldScreenSize{0};

  void UpdateCamera() {}
  void DeclareFields(Fields& fields) override;

 private:
  void OnDestroy() override;
};

class VolumeLight2D : public Component {
 public:
  int vid = 0;
  std::shared_ptr<Render::Material> material;
  bool isSprite = true;
  bool isDebug = false;
  Ref<VolumeLight2DMgr> mgr;

  void DeclareFields(Fields& fields) override;
};

/// Does nothing; stored scenes name it.
class TestSave : public Component {};

}  // namespace Tavimor::GameSide
