#include "platform/scene/template.h"

#include <fmt/core.h>

#include "platform/scene/tree_builder.h"

namespace Tavimor {

Template::Template(std::string name, std::string_view json) : name_(std::move(name)) {
  try {
    content_ = std::make_shared<const Json::Value>(Json::Parse(json));
  } catch (const Json::SyntaxError& error) {
    throw TemplateError(fmt::format("In \"{}\": {}", name_, error.what()), std::current_exception());
  }
  if (!content_->IsObject()) throw TemplateError(fmt::format("In \"{}\": expected an object.", name_));
}

Template Template::Find(std::string_view name) {
  const auto json = ReadPackagedJson("templates", name);
  return json ? Template(std::string(name), *json) : Template();
}

Template Template::Require(std::string_view name) {
  Template found = Find(name);
  if (!found) throw MissingError(fmt::format("There is no template \"{}\".", name));
  return found;
}

Ref<Node> Template::Instantiate(const Ref<Node>& parent) const { return TreeBuilder::Instantiate(*this, parent); }

Ref<Node> Instantiate(std::string_view name, const Ref<Node>& parent) {
  return Template::Require(name).Instantiate(parent);
}

}  // namespace Tavimor
