#pragma once

#include <map>
#include <string>

#include "platform/render/renderer.h"

namespace Tavimor::GameSide {

/// What the game's shaders need of the camera on its node: depth textures, a copy of the screen, and the corners of the
/// near plane. The shaders rely on the names as they are spelt here. Main thread only.
class CameraData : public Component, public Render::BeforeRenderHandler {
 public:
  /// The base mode. It replaces the requests' mode whenever it changes.
  Render::DepthTextureMode depthTextureMode{};

  bool grabScreen = false;
  std::string grabTextureName = "_GrabTextrue";
  Render::CameraEvent cameraEvent = Render::CameraEvent::AfterOpaque;
  Render::Filter filterMode = Render::Filter::Bilinear;

  bool frustum = false;
  /// These two are crossed: the first names the global that gets `frustumOrigin`, the second `frustumDirection`.
  std::string frustumDirectionName = "_FrustumWorldOrigin";
  std::string frustumOriginName = "_FrustumWorldDirection";
  /// The rows are the corners of the near plane: bottom left, top left, top right, bottom right.
  glm::mat4 frustumDirection{0};
  glm::mat4 frustumOrigin{0};

  /// Settings of a pass that the game builds itself.
  bool hierarchicalZ = false;
  std::string hierarchicalZTextureName = "_HiZTexture";
  int hierarchicalZCount = 5;
  const std::shared_ptr<Render::Material>& HierarchicalZMaterial();

  Ref<Render::Camera> GetCamera();

  /// Requests take effect at `UpdateDepthRequest`, and only those for exactly one kind of texture.
  void AddDepthRequest(const std::string& id, Render::DepthTextureMode mode) { depthTextureModeRequest[id] = mode; }
  void RemoveDepthRequest(const std::string& id) { depthTextureModeRequest.erase(id); }
  void UpdateDepthRequest();

  /// Applies the settings again, as an editor does after changing one.
  void OnValidate();

  void OnBeforeRender() override;
  void DeclareFields(Fields& fields) override;

 private:
  void OnEnable() override { OnValidate(); }
  void OnDisable() override { DestroyGrabCommandBuffer(); }
  void OnFrame() override;

  void SetupDepthTextureMode();
  void CreateGrabCommandBuffer();
  void DestroyGrabCommandBuffer();
  void FrustumCornersMatrix();

  Ref<Render::Camera> _camera;
  Render::DepthTextureMode lastDepthTextureMode{};
  std::map<std::string, Render::DepthTextureMode> depthTextureModeRequest;
  std::shared_ptr<const Render::CommandBuffer> bufferLast;
  Render::CameraEvent cameraEventLast = Render::CameraEvent::AfterOpaque;
  std::shared_ptr<Render::Material> _hierarchicalZMaterial;
};

}  // namespace Tavimor::GameSide
