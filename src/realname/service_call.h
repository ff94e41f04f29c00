#pragma once

#include "base/async/observable.h"
#include "base/async/waits.h"
#include "realname/account_link.h"
#include "realname/model.h"

// What the policies share in answering, and in asking the identity-check service.
namespace Tavimor::RealName {

/// An answer that is known already.
template <typename T>
Observable<T> Just(T value) {
  return Observable<T>::FromTask(CompletedTask(std::move(value)));
}

/// Throws `NotSupportedError`, for an operation that a placeholder policy lacks.
[[noreturn]] void NotImplemented();

/// Sends the request that `send(token)` makes, and waits 10 seconds at most. Ends on the main thread.
template <typename Send>
auto AskService(Send send) {
  return ObserveOnMainThread(Timeout(10s, std::move(send)));
}

/// The identity in a reply. Throws when it has none.
template <typename Reply>
const auto& UserOf(const Reply& reply) {
  if (!reply.User) throw FormatError("The reply holds no user.");
  return *reply.User;
}

/// How one operation words the failures that have no text of their own.
struct FailureTexts {
  std::string_view LogPrefix;
  /// For an answer of status 200 that cannot be read.
  Term UnreadableReply;
  Term Unexpected = UnreadableReply;
};

/// The status and the messages for whatever went wrong with a request. Main thread only.
StatusError MapFailure(const std::exception_ptr& failure, const FailureTexts& texts);

}  // namespace Tavimor::RealName
