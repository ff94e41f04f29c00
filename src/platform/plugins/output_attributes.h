#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/fields.h"

namespace Tavimor::Plugins {

/// What the procedural-geometry tool exported with the node that it generated. Main thread only.
class OutputAttributeStore : public Component {
 public:
  struct Attribute {
    std::string Name;
    std::vector<std::string> Texts;
    std::vector<int> Integers;

    void DeclareFields(Fields& fields) { fields.Add("name", Name).Add("texts", Texts).Add("integers", Integers); }
  };

  std::vector<Attribute> Attributes;

  /// Null when there is none of that name.
  const Attribute* Lookup(std::string_view name) const {
    const auto found = std::ranges::find(Attributes, name, &Attribute::Name);
    return found == Attributes.end() ? nullptr : &*found;
  }

  void DeclareFields(Fields& fields) override { fields.Add("attributes", Attributes); }
};

}  // namespace Tavimor::Plugins
