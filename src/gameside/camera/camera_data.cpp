/*
 * Drives the depth mode of the node's camera, attaches a command buffer that copies the screen
 * into a global texture, and publishes the near plane's corners to the shaders. Enabling applies
 * the depth mode and the grab buffer through OnValidate. After that, each frame only compares the
 * base depth mode, and each render refreshes the corners if they are wanted. A change to the grab
 * settings therefore needs another OnValidate.
 */
#include "gameside/camera/camera_data.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/fields.h"

namespace Tavimor::GameSide {

using namespace Render;

const std::shared_ptr<Material>& CameraData::HierarchicalZMaterial() {
  if (!_hierarchicalZMaterial) _hierarchicalZMaterial = std::make_shared<Material>("Hidden/HierarchicalZBuffer");
  return _hierarchicalZMaterial;
}

Ref<Camera> CameraData::GetCamera() {
  if (!_camera) _camera = Require<Camera>();
  return _camera;
}

// Builds the mode from the requests alone and overwrites the camera's. With no requests the result
// is 0, whatever depthTextureMode says. lastDepthTextureMode stays as it was, so OnFrame does not
// undo the result until the base mode itself changes.
void CameraData::UpdateDepthRequest() {
  using enum DepthTextureMode;
  int bits = 0;
  for (const auto& [id, mode] : depthTextureModeRequest) {
    if (mode == Depth || mode == DepthNormals || mode == MotionVectors) bits |= static_cast<int>(mode);
  }
  GetCamera()->DepthMode = static_cast<DepthTextureMode>(bits);
}

void CameraData::OnValidate() {
  SetupDepthTextureMode();
  grabScreen ? CreateGrabCommandBuffer() : DestroyGrabCommandBuffer();
}

void CameraData::OnFrame() {
  if (depthTextureMode != lastDepthTextureMode) SetupDepthTextureMode();
}

void CameraData::OnBeforeRender() {
  if (!frustum) return;
  FrustumCornersMatrix();
  SetGlobal(frustumDirectionName, frustumOrigin);
  SetGlobal(frustumOriginName, frustumDirection);
}

void CameraData::SetupDepthTextureMode() { GetCamera()->DepthMode = lastDepthTextureMode = depthTextureMode; }

void CameraData::CreateGrabCommandBuffer() {
  // Detaches the earlier buffer first, so that repeated OnValidate calls do not leave several
  // grabs attached.
  DestroyGrabCommandBuffer();
  const Temporary grab{grabTextureName};
  const RenderTarget shape{ReserveTemporary::kCameraSize, ReserveTemporary::kCameraSize, 0, filterMode};
  // The commands depend on their order: the temporary must be reserved before the copy fills it,
  // and the global then points at it.
  bufferLast = std::make_shared<CommandBuffer>(
      "Grab screen", std::vector<Command>{ReserveTemporary{.Target = grab, .Shape = shape, .HighDynamicRange = true},
                                          Copy{.Source = CurrentTarget(), .Destination = grab},
                                          SetValue{.Name = grabTextureName, .Value = Surface(grab)}});
  // Remembered because cameraEvent is a public setting and may change before the buffer is
  // detached, which needs the event it was attached at.
  cameraEventLast = cameraEvent;
  GetCamera()->Attach(cameraEvent, bufferLast);
}

void CameraData::DestroyGrabCommandBuffer() {
  // _camera is set whenever bufferLast is, since CreateGrabCommandBuffer attaches through
  // GetCamera.
  if (bufferLast) _camera->Detach(cameraEventLast, bufferLast);
}

void CameraData::FrustumCornersMatrix() {
  constexpr float kShortestDirection = 1e-5F;
  const Vec2 kCorners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

  const Camera& camera = *GetCamera();
  const glm::quat rotation = Owner().WorldRotation();
  // Half the height of the near plane. A perspective camera with a 60 degree field and a near
  // plane at 0.3 gives 0.3 * tan(30°), about 0.173; with an aspect of 2, to_right is then about
  // 0.346 long.
  const float half_height = camera.Orthographic ? camera.OrthographicSize
                                                : camera.NearPlane * std::tan(glm::radians(camera.FieldOfView * 0.5F));
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const Vec3 to_top = rotation * Vec3(0, 1, 0) * half_height;
  const Vec3 to_right = rotation * Vec3(1, 0, 0) * half_height * camera.Aspect();

  for (int row = 0; row < 4; ++row) {
    const Vec3 offset = forward * camera.NearPlane + to_right * kCorners[row].x + to_top * kCorners[row].y;
    const float length = glm::length(offset);
    // An orthographic camera looks the same way from each corner. A perspective one with its near
    // plane at 0 has offsets of zero length, and the threshold keeps the division from producing
    // NaN.
    const Vec3 direction = camera.Orthographic ? forward : length > kShortestDirection ? offset / length : Vec3(0);
    // This form of glm::row returns a changed copy, hence the assignment back.
    frustumOrigin = glm::row(frustumOrigin, row, glm::vec4(Owner().WorldPosition() + offset, 0));
    frustumDirection = glm::row(frustumDirection, row, glm::vec4(direction, 0));
  }
}

void CameraData::DeclareFields(Fields& fields) {
  fields.Add("depthTextureMode", depthTextureMode)
      .Add("grabScreen", grabScreen)
      .Add("grabTextureName", grabTextureName);
  fields.Add("cameraEvent", cameraEvent).Add("filterMode", filterMode).Add("frustum", frustum);
  fields.Add("frustumDirectionName", frustumDirectionName).Add("frustumOriginName", frustumOriginName);
  fields.Add("hierarchicalZ", hierarchicalZ).Add("hierarchicalZTextureName", hierarchicalZTextureName);
  fields.Add("hierarchicalZCount", hierarchicalZCount);
}

}  // namespace Tavimor::GameSide
