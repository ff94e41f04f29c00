#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace Tavimor {

namespace Json {
class Value;
}

/// A template or scene does not describe a valid tree. The message names the file, the node and the field.
class TemplateError : public Error {
 public:
  using Error::Error;
};

/// A stored tree of nodes and components, as docs/templates.md describes it. It is cheap to copy; keep it to spare
/// reading the file again. Main thread only.
class Template {
 public:
  Template() = default;
  /// From a text that comes from elsewhere than the package. Throws `TemplateError` unless it is a JSON object.
  Template(std::string name, std::string_view json);

  /// Reads "templates/<name>.json" from the package. When it is not there, `Find` answers an empty template and
  /// `Require` throws `MissingError`.
  static Template Find(std::string_view name);
  static Template Require(std::string_view name);

  explicit operator bool() const { return content_ != nullptr; }
  const std::string& Name() const { return name_; }

  /// Builds the tree as the last child of `parent`, or of the top level. On an error nothing of it enters the scene.
  Ref<Node> Instantiate(const Ref<Node>& parent = {}) const;

 private:
  friend class TreeBuilder;

  std::string name_;
  std::shared_ptr<const Json::Value> content_;
};

/// Builds a template of the package. The second form answers the `T` on its root.
Ref<Node> Instantiate(std::string_view name, const Ref<Node>& parent = {});
template <typename T>
Ref<T> Instantiate(std::string_view name, const Ref<Node>& parent = {}) {
  return Instantiate(name, parent)->Require<T>();
}

}  // namespace Tavimor
