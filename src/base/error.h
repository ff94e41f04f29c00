#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Tavimor {

/// The base of every exception that the library throws: a message, and the error that led to this one.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::exception_ptr cause = nullptr)
      : std::runtime_error(message), cause_(std::move(cause)) {}

  /// Null when this error is the first of its chain.
  const std::exception_ptr& Cause() const { return cause_; }

 private:
  std::exception_ptr cause_;
};

/// A caller passed a value that the operation does not accept.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

/// The object is in no state for this operation.
class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

/// The operation is part of an interface, and this implementation does not offer it.
class NotSupportedError : public Error {
 public:
  using Error::Error;
};

/// A text or a byte string does not have the expected form.
class FormatError : public Error {
 public:
  using Error::Error;
};

/// A file or folder could not be read or written.
class IoError : public Error {
 public:
  using Error::Error;
};

/// The work was called off. A task that ends with this error counts as cancelled, not as failed.
class CancelledError : public Error {
 public:
  using Error::Error;
  CancelledError() : Error("The operation was canceled.") {}
};

/// The work did not end within its time limit.
class TimeoutError : public Error {
 public:
  using Error::Error;
  TimeoutError() : Error("The operation has timed out.") {}
};

/// The exception inside `error` if it is an `E`, else null. It lives as long as `error` does.
template <typename E>
const E* ErrorAs(const std::exception_ptr& error) {
  if (!error) return nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const E& found) {
    return &found;
  } catch (...) {
    return nullptr;
  }
}

/// The first `E` in the chain of `error` and its causes, else null.
template <typename E>
const E* FindInChain(const std::exception_ptr& error) {
  if (const E* found = ErrorAs<E>(error)) return found;
  const Error* link = ErrorAs<Error>(error);
  return link ? FindInChain<E>(link->Cause()) : nullptr;
}

/// The message of `error` alone; empty for null.
std::string MessageOf(const std::exception_ptr& error);

/// The text for a log: "Type: message", followed by " ---> " and the same for each cause.
std::string Describe(const std::exception& error);
std::string Describe(const std::exception_ptr& error);

}  // namespace Tavimor
