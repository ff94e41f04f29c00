#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <boost/describe/enum.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

// What the library asks of the renderer, and the state that those requests name. Main thread only.
namespace Tavimor::Render {

BOOST_DEFINE_ENUM_CLASS(Filter, Point, Bilinear, Trilinear)

/// A picture that the renderer holds.
struct Texture {
  std::string Name;
};

/// A surface off the screen to draw on. The renderer keeps its pixels for as long as somebody holds it.
struct RenderTarget {
  int Width = 0;
  int Height = 0;
  /// Zero for no depth buffer.
  int DepthBits = 0;
  Render::Filter Filter = Filter::Bilinear;
};

/// A surface that a command buffer has reserved under a name.
struct Temporary {
  std::string Name;
};

/// Whatever is being drawn on when the command runs.
struct CurrentTarget {};

/// A null target is the screen.
using Surface = std::variant<CurrentTarget, std::shared_ptr<RenderTarget>, Temporary>;

using ShaderValue = std::variant<float, int, glm::vec4, glm::mat4, std::shared_ptr<Texture>, Surface>;

/// A shader with values and keywords for it. Each change also goes to the renderer.
class Material {
 public:
  static constexpr const char* kMainTexture = "_MainTex";

  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  const std::string& Shader() const { return shader_; }
  const std::map<std::string, ShaderValue>& Values() const { return values_; }
  const std::set<std::string>& Keywords() const { return keywords_; }

  void Set(const std::string& name, ShaderValue value);
  void SetKeyword(const std::string& keyword, bool enabled);

 private:
  std::string shader_;
  std::map<std::string, ShaderValue> values_;
  std::set<std::string> keywords_;
};

struct SetValue {
  /// Null for a value that every shader sees.
  const Material* Target = nullptr;
  std::string Name;
  ShaderValue Value;
};

struct SetKeyword {
  const Material* Target = nullptr;
  std::string Keyword;
  bool Enabled = false;
};

struct ReserveTemporary {
  static constexpr int kCameraSize = -1;

  Temporary Target;
  RenderTarget Shape;
  bool HighDynamicRange = false;
};

/// Hands a target back to the renderer's pool.
struct ReleaseTemporary {
  std::shared_ptr<RenderTarget> Target;
};

/// One full-screen pass; a plain copy without a material.
struct Copy {
  Surface Source;
  Surface Destination;
  std::shared_ptr<Material> Through;
};

using Command = std::variant<SetValue, SetKeyword, ReserveTemporary, ReleaseTemporary, Copy>;

/// Commands that a camera runs at a point of each of its frames.
struct CommandBuffer {
  std::string Name;
  std::vector<Command> Commands;
};

/// Sets a value that every shader sees.
void SetGlobal(std::string name, ShaderValue value);

}  // namespace Tavimor::Render
