#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/scene/component.h"

namespace Tavimor {

/// A listener that a template names: a message for the components of a node.
struct WiredCall {
  Ref<Node> Target;
  std::string Message;
  /// Sent in place of the event's own text.
  std::optional<std::string> Argument;

  /// Passes over a target that is gone, and logs a message that nobody accepts.
  void Send(const std::string& text = {}) const;
  void DeclareFields(Fields& fields);
};

/// The calls that a template has wired to one event. As a stored field it is their array.
struct WiredCalls {
  std::vector<WiredCall> Calls;

  void DeclareFields(Fields& fields);
};

/// An event, without an argument or with one text, to which templates can wire calls as well as code can subscribe.
/// The wired calls come first. Main thread only.
template <typename... Args>
class WiredEvent : public WiredCalls, public Detail::Handlers<void(const Args&...)> {
 public:
  void Raise(const Args&... args) const {
    for (const WiredCall& call : std::vector(Calls)) call.Send(args...);
    this->ForEach([&](const auto& handler) { handler(args...); });
  }
};

}  // namespace Tavimor
