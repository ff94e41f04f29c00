#pragma once

#include <memory>
#include <optional>

#include "platform/render/commands.h"
#include "platform/render/picture.h"
#include "platform/scene/component.h"

namespace Tavimor::Render {

/// The extra pictures that a camera makes for shaders, as a set of bits.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
BOOST_DESCRIBE_ENUM(DepthTextureMode, None, Depth, DepthNormals, MotionVectors)

/// The points of a camera's frame at which a command buffer can run.
BOOST_DEFINE_ENUM_CLASS(CameraEvent, BeforeOpaque, AfterOpaque, BeforeTransparent, AfterTransparent, AfterEverything)

/// For a component on a camera's node that prepares each of its views.
class BeforeRenderHandler {
 public:
  virtual ~BeforeRenderHandler() = default;
  virtual void OnBeforeRender() = 0;
};

/// For a component on a camera's node that works on the finished view. It must fill `destination`.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnImage(const Surface& source, const Surface& destination) = 0;
};

/// A view of the scene from its node, along +Z with +Y up. Main thread only.
class Camera : public Component {
 public:
  using Attachment = std::pair<CameraEvent, std::shared_ptr<const CommandBuffer>>;

  bool Orthographic = false;
  /// Half the height of what an orthographic view shows.
  float OrthographicSize = 5;
  /// From the bottom of the view to its top, in degrees.
  float FieldOfView = 60;
  float NearPlane = 0.3F;
  DepthTextureMode DepthMode = DepthTextureMode::None;
  /// Null for the screen.
  std::shared_ptr<RenderTarget> Target;

  /// Width over height: that of the target, unless one was set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }

  const std::vector<Attachment>& CommandBuffers() const { return buffers_; }
  void Attach(CameraEvent point, std::shared_ptr<const CommandBuffer> buffer);
  /// Does nothing for a buffer that is not attached there.
  void Detach(CameraEvent point, const std::shared_ptr<const CommandBuffer>& buffer);

  /// Draws the view now, with the live handlers and effects of its node in their order. After each frame the app calls
  /// this for the cameras that it shows.
  void Render();

  void DeclareFields(Fields& fields) override;

 private:
  RenderTarget TargetShape() const;

  std::optional<float> aspect_;
  std::vector<Attachment> buffers_;
};

/// What draws for the library, on the main thread. The app provides it; without one nothing is drawn, and every surface
/// stays black.
class Renderer {
 public:
  static Renderer& Instance();
  static std::shared_ptr<Renderer> MakeDefault();

  virtual ~Renderer() = default;

  /// Draws what `camera` sees onto its target, and runs its command buffers on the way.
  virtual void Draw(const Camera& camera) = 0;

  /// Carries one command out now. A renderer without shaders has nothing to do.
  virtual void Submit(const Command&) {}

  /// Fills `picture` with the pixels of `source` (null for the screen) from `x` and `y` on, counted from the lower
  /// left.
  virtual void ReadPixels(const RenderTarget* source, int x, int y, Picture& picture) = 0;
};

}  // namespace Tavimor::Render
