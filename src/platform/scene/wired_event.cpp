#include "platform/scene/wired_event.h"

#include "platform/runtime/log.h"
#include "platform/scene/fields.h"

namespace Tavimor {

void WiredCall::Send(const std::string& text) const {
  if (Target && !Target->Send(Message, Argument.value_or(text))) {
    Log::Error("Nothing at \"{}\" accepts \"{}\".", Target->Path(), Message);
  }
}

void WiredCall::DeclareFields(Fields& fields) {
  fields.Add("target", Target).Add("message", Message).Add("argument", Argument);
}

void WiredCalls::DeclareFields(Fields& fields) { fields.Add("calls", Calls); }

}  // namespace Tavimor
