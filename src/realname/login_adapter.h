#pragma once

#include "base/subscription.h"

namespace Tavimor::RealName::Adapter {

/// Follows the account events for as long as it lives, and pauses the play-time poller when the user has signed out, or
/// the account has ended in another way.
class LoginAdapter {
 public:
  LoginAdapter() { RegistCallback(); }

  /// A second call replaces the subscriptions of the first.
  void RegistCallback();

 private:
  Subscription login_;
  Subscription logout_;
  Subscription ended_;
};

}  // namespace Tavimor::RealName::Adapter
