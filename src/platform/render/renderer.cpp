#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"

namespace Tavimor::Render {
namespace {

class HeadlessRenderer final : public Renderer {
 public:
  void Draw(const Camera&) override {}
  void ReadPixels(const RenderTarget*, int, int, Picture& picture) override { std::ranges::fill(picture.Pixels, 0); }
};

}  // namespace

void Camera::Render() const { Renderer::Instance().Draw(*this); }

void Camera::DeclareFields(Fields& fields) { fields.Add("orthographicSize", OrthographicSize); }

Renderer& Renderer::Instance() { return Runtime::Current().Get<Renderer>(); }

std::shared_ptr<Renderer> Renderer::MakeDefault() { return std::make_shared<HeadlessRenderer>(); }

}  // namespace Tavimor::Render
