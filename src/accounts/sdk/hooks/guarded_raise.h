#pragma once

#include "base/error.h"
#include "base/event.h"
#include "core/libs/log_helper.h"

namespace Tavimor::Services::Accounts {

/// Raises an event whose handlers must not break the flow: an exception ends the raise, and is logged under `name`.
template <typename... Args>
void RaiseGuarded(const std::string& name, const Event<Args...>& event, const std::type_identity_t<Args>&... args) {
  try {
    event.Raise(args...);
  } catch (...) {
    Core::Libs::LogHelper::Instance().LogError(name + " Get Err:" + Describe(std::current_exception()));
  }
}

}  // namespace Tavimor::Services::Accounts
