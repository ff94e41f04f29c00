/*
 * Turns a camera's frame into a chain of passes and forwards material changes to the runtime's
 * renderer as commands. `Camera::Render` runs the handlers, has the renderer draw, then passes the
 * picture from effect to effect until it reaches the camera's own target. The default renderer
 * draws nothing and reads back zeros.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "platform/device/device.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"

namespace Tavimor::Render {
namespace {

class HeadlessRenderer final : public Renderer {
 public:
  void Draw(const Camera&) override {}
  void ReadPixels(const RenderTarget*, int, int, Picture& picture) override { std::ranges::fill(picture.Pixels, 0); }
};

template <typename T>
std::vector<Ref<Component>> LiveComponents(const Node& node) {
  // A copy, so handlers may add or remove components while the caller walks it. The casts go
  // across from `Component` to an interface that is not derived from it.
  std::vector<Ref<Component>> found = node.Components();
  std::erase_if(found, [](const auto& component) { return !component->IsLive() || !dynamic_cast<T*>(&*component); });
  return found;
}

}  // namespace

void Material::Set(const std::string& name, ShaderValue value) {
  values_[name] = value;
  // The command carries a bare pointer to this material, so a renderer that keeps it must not
  // outlive the material.
  Renderer::Instance().Submit(SetValue{this, name, std::move(value)});
}

void Material::SetKeyword(const std::string& keyword, bool enabled) {
  if (enabled) {
    keywords_.insert(keyword);
  } else {
    keywords_.erase(keyword);
  }
  // Qualified because inside the class the plain name means this method, not the command.
  Renderer::Instance().Submit(Render::SetKeyword{this, keyword, enabled});
}

void SetGlobal(std::string name, ShaderValue value) {
  Renderer::Instance().Submit(SetValue{.Name = std::move(name), .Value = std::move(value)});
}

RenderTarget Camera::TargetShape() const {
  if (Target) return *Target;
  const ScreenInfo screen = Device::Instance().Screen();
  return {screen.Width, screen.Height};
}

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const RenderTarget shape = TargetShape();
  // The floor of 1 avoids a division by zero for a surface without height. 1920 by 1080 gives
  // about 1.78.
  return static_cast<float>(shape.Width) / static_cast<float>(std::max(shape.Height, 1));
}

void Camera::Attach(CameraEvent point, std::shared_ptr<const CommandBuffer> buffer) {
  buffers_.emplace_back(point, std::move(buffer));
}

void Camera::Detach(CameraEvent point, const std::shared_ptr<const CommandBuffer>& buffer) {
  // Matches both the point and the buffer's identity, and removes every such entry, even if the
  // buffer was attached there twice.
  std::erase(buffers_, Attachment(point, buffer));
}

void Camera::Render() {
  for (const auto& handler : LiveComponents<BeforeRenderHandler>(Owner())) {
    RunGuarded([&] { dynamic_cast<BeforeRenderHandler&>(*handler).OnBeforeRender(); });
  }
  // Gathered after the handlers have run, so an effect or target that a handler changes already
  // counts for this frame.
  const auto effects = LiveComponents<ImageEffect>(Owner());
  const std::shared_ptr<RenderTarget> final_target = Target;
  const auto target_of_pass = [&](size_t pass) {
    // Pass 0 is the drawing itself. With two effects it draws to A, the first effect goes from A
    // to B, and the second from B to the final target. Without effects it draws straight to the
    // final target.
    return pass == effects.size() ? final_target : std::make_shared<RenderTarget>(TargetShape());
  };

  std::shared_ptr<RenderTarget> source = target_of_pass(0);
  {
    Target = source;
    // Puts the camera's own target back even if `Draw` throws, and before later passes ask for its
    // shape.
    const ScopeExit restore([&] { Target = final_target; });
    Renderer::Instance().Draw(*this);
  }
  for (size_t index = 0; index < effects.size(); ++index) {
    const std::shared_ptr<RenderTarget> destination = target_of_pass(index + 1);
    RunGuarded([&] { dynamic_cast<ImageEffect&>(*effects[index]).OnImage(source, destination); });
    source = destination;
  }
}

void Camera::DeclareFields(Fields& fields) {
  fields.Add("orthographicSize", OrthographicSize).Add("orthographic", Orthographic);
  fields.Add("fieldOfView", FieldOfView).Add("nearPlane", NearPlane);
}

Renderer& Renderer::Instance() { return Runtime::Current().Get<Renderer>(); }

std::shared_ptr<Renderer> Renderer::MakeDefault() { return std::make_shared<HeadlessRenderer>(); }

}  // namespace Tavimor::Render
