#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/scene/component.h"

namespace Tavimor {

/// The inputs of an animation state machine, which the app runs. Main thread only.
class Animator : public Component {
 public:
  using Parameter = std::variant<int, float, bool>;

  std::map<std::string, Parameter, std::less<>> Parameters;
  /// Set, and not yet consumed by the state machine.
  std::set<std::string, std::less<>> Triggers;
  /// The state that is to play.
  std::string State;
};

}  // namespace Tavimor
