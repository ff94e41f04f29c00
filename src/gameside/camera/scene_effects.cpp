/*
 * Moves cameras and lights, and shows a camera's view inside a UI image. The camera sway is set up
 * once at start and then runs as tweens, while the fire light is advanced frame by frame towards
 * random targets. The comic scene renders into a small texture that its image displays, and keeps
 * the camera's aspect equal to the image's. The remaining components mainly carry stored settings.
 */
#include "gameside/camera/scene_effects.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "gameside/camera/post_effects.h"
#include "platform/runtime/random_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"
#include "platform/scene/tween.h"

namespace Tavimor::GameSide {
namespace {

TweenTiming SwayTiming() {
  // Each call draws its own delay, so the three sways of one camera start apart instead of moving
  // in step.
  return {.Seconds = 15,
          .Delay = RandomSource::Instance().Float(0.1F, 3),
          .Curve = Ease::InOutCirc,
          .Loop = Repeat::BackAndForth};
}

/// A shake without vibration: one swing out in a random direction, which leaves the XY plane by at most `randomness`
/// degrees, and then a fade back to rest.
void Shake(Component& owner, Vec3& value, float strength, float randomness) {
  RandomSource& random = RandomSource::Instance();
  const float heading = glm::radians(random.Float(0, 360));
  const float tilt = glm::radians(random.Float(-randomness, randomness));
  // The tilt turns the swing about the Y axis. With strength 2, heading 0 and tilt 50 it becomes
  // about (1.29, 0, -1.53); at heading 90 it lies along Y and the tilt changes nothing.
  const Vec3 swing = glm::angleAxis(tilt, Vec3(0, 1, 0)) * Vec3(std::cos(heading), std::sin(heading), 0) * strength;
  // The value is held by reference and written at each step, so it must outlive the tween. The
  // rest position is a copy taken now, which keeps the steps from adding up.
  Tween(owner, SwayTiming(), [&value, rest = value, swing](float t) {
    constexpr float kPeak = 1.0F / 3;
    // Rises to the full swing at t = 1/3 and falls back more slowly: t = 1/6 and t = 2/3 both give
    // half of it, and t = 0 and t = 1 give rest.
    value = rest + swing * (t < kPeak ? t / kPeak : (1 - t) / (1 - kPeak));
  });
}

}  // namespace

void ComicCameraCtrl::OnStart() {
  Render::Camera& camera = *_camera;
  // A randomness of 1000 degrees spans whole turns, so the position may swing at any tilt, while
  // the rotation below stays within 50.
  Shake(camera, camera.Owner().Position, /*strength=*/2, /*randomness=*/1000);
  Shake(camera, camera.Owner().Rotation, /*strength=*/2, /*randomness=*/50);
  TweenTo(camera, camera.FieldOfView, 70, SwayTiming());
}

void ComicCameraCtrl::DeclareFields(Fields& fields) { fields.Add("_camera", _camera); }

void ComicSceneBase::OnCreate() {
  SceneImage = Require<Ui::Image>();
  // Must come before SetTextureRadioStart, which puts the render texture on the image's material.
  // The copy keeps that texture out of matInstance, which other images may share.
  SceneImage->Material = std::make_shared<Render::Material>(RequireMaterial(matInstance, "matInstance"));
  SetTextureRadioStart();
  SetCameraRadio();
}

void ComicSceneBase::SetTextureRadioStart() {
  constexpr int kPixelSize = 3;
  constexpr int kDepthBits = 16;
  const glm::ivec2 size = Ui::Rect::Of(Owner())->Size();
  // Whole-number division rounds down: an image of 1000 by 500 gets a texture of 333 by 166.
  const auto renderTexture = std::make_shared<Render::RenderTarget>(size.x / kPixelSize, size.y / kPixelSize,
                                                                    kDepthBits, Render::Filter::Point);
  renderCam->Target = renderTexture;
  RequireMaterial(SceneImage->Material, "of the image")
      .Set(Render::Material::kMainTexture, Render::Surface(renderTexture));
}

void ComicSceneBase::SetCameraRadio() {
  const Vec2 size = Ui::Rect::Of(Owner())->Size();
  // Reset first, so that an image without height leaves the camera on its own aspect rather than
  // on the last one set here.
  renderCam->ResetAspect();
  if (size.y != 0) renderCam->SetAspect(size.x / size.y);
}

void ComicSceneBase::DeclareFields(Fields& fields) {
  fields.Add("sceneObj", sceneObj).Add("renderCam", renderCam).Add("matInstance", matInstance);
}

void FireLightFlutter::OnEnable() {
  pos = Owner().Position;
  m_light = Require<Render::Light>();
  lightIntensity = m_light->Intensity;
}

void FireLightFlutter::OnFrame() {
  const float elapsed = Runtime::Current().Time().Delta;
  frequencyCount -= elapsed;
  // The count starts at 0, so the first frame draws targets before the zeros in targetPos and
  // targetIntensity are used.
  if (frequencyCount <= 0) {
    frequencyCount = frequency;
    const auto draw = [] { return RandomSource::Instance().Float(-1, 1); };
    targetPos = pos + Vec3{draw(), draw(), draw()} * flutter;  // braces, so that the draws happen in this order
    targetIntensity = lightIntensity + draw() * lightFutter;
  }
  // Covers a share of the remaining way equal to the elapsed seconds: a frame of 0.02 s moves 2%
  // of it. The upper limit keeps a frame longer than a second from overshooting the target.
  const float t = std::clamp(elapsed, 0.0F, 1.0F);
  Owner().Position += (targetPos - Owner().Position) * t;
  m_light->Intensity += (targetIntensity - m_light->Intensity) * t;
}

void FireLightFlutter::DeclareFields(Fields& fields) {
  fields.Add("flutter", flutter).Add("frequency", frequency).Add("lightFutter", lightFutter);
}

void FloatingMgr::DeclareFields(Fields& fields) { fields.Add("_FoamHight", FoamHight); }

void VolumeLight2DMgr::OnDestroy() {
  // The exchange empties depthRT as it hands the target over, so it cannot be released twice.
  if (depthRT) Render::Renderer::Instance().Submit(Render::ReleaseTemporary{std::exchange(depthRT, nullptr)});
}

void VolumeLight2DMgr::DeclareFields(Fields& fields) {
  fields.Add("id", id)
      .Add("MainCamera", MainCamera)
      .Add("cam", cam)
      .Add("mask", mask)
      .Add("oldScreenSize", oldScreenSize);
}

void VolumeLight2D::DeclareFields(Fields& fields) {
  fields.Add("vid", vid).Add("material", material).Add("isSprite", isSprite).Add("isDebug", isDebug).Add("mgr", mgr);
}

}  // namespace Tavimor::GameSide
