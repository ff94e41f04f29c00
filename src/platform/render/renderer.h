#pragma once

#include <memory>

#include "platform/render/picture.h"
#include "platform/scene/component.h"

namespace Tavimor::Render {

/// A surface off the screen to draw on. The renderer keeps its pixels for as long as somebody holds it.
struct RenderTarget {
  int Width = 0;
  int Height = 0;
  /// Zero for no depth buffer.
  int DepthBits = 0;
};

/// A view of the scene from its node. Main thread only.
class Camera : public Component {
 public:
  /// Half the height of what an orthographic view shows.
  float OrthographicSize = 5;
  /// Null for the screen.
  std::shared_ptr<RenderTarget> Target;

  /// Draws the view now, beside what is drawn in each frame.
  void Render() const;

  void DeclareFields(Fields& fields) override;
};

/// What draws for the library, on the main thread. The app provides it; without one nothing is drawn, and every surface
/// stays black.
class Renderer {
 public:
  static Renderer& Instance();
  static std::shared_ptr<Renderer> MakeDefault();

  virtual ~Renderer() = default;

  /// Draws what `camera` sees onto its target.
  virtual void Draw(const Camera& camera) = 0;

  /// Fills `picture` with the pixels of `source` (null for the screen) from `x` and `y` on, counted from the lower
  /// left.
  virtual void ReadPixels(const RenderTarget* source, int x, int y, Picture& picture) = 0;
};

}  // namespace Tavimor::Render
