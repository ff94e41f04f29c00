#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/async/task.h"
#include "base/enum.h"
#include "base/error.h"
#include "base/ordered_map.h"
#include "base/type_name.h"

namespace Tavimor::Services::Core {

/// The text form of an error value: an enum's name, a record's `ToString()` or else its type's name. Nothing for an
/// absent `optional` or pointer.
template <typename E>
std::optional<std::string> ErrorText(const E& error) {
  if constexpr (NamedEnum<E>) {
    return EnumName(error);
  } else if constexpr (std::is_enum_v<E> || std::is_integral_v<E>) {
    return std::to_string(static_cast<int64_t>(error));
  } else if constexpr (std::is_convertible_v<E, std::string_view>) {
    return std::string(error);
  } else if constexpr (std::is_same_v<E, std::exception_ptr>) {
    return error ? std::optional(Describe(error)) : std::nullopt;
  } else if constexpr (requires { static_cast<bool>(error), *error; }) {
    return error ? ErrorText(*error) : std::nullopt;
  } else if constexpr (requires { error.ToString(); }) {
    return error.ToString();
  } else if constexpr (std::is_base_of_v<std::exception, E>) {
    return Describe(error);
  } else {
    return FullTypeName(typeid(E));
  }
}

/// Why an operation failed; `T` is that operation's error enum or record. A plain value.
template <typename T>
struct Failure {
  T Error{};
  std::optional<std::string> Description;
  std::optional<OrderedMap<std::string, std::string>> Details;
  /// The underlying error, when one was caught.
  std::exception_ptr Exception;

  std::string ToString() const {
    const std::string text = "Failure`1: " + ErrorText(Error).value_or("unknown error") + "\r\n";
    return Exception ? text + MessageOf(Exception) + "\r\n" : text;
  }
};

/// What unwrapping an error result throws.
template <typename TE>
class ResultException : public Tavimor::Error {
 public:
  explicit ResultException(TE error) : Tavimor::Error(ErrorText(error).value_or("")), Error(std::move(error)) {}

  TE Error;
};

/// The outcome of a service call, as a plain value. The flag, the error and the data are independent: the side that
/// does not count holds its empty value, and writing to either never changes the flag.
template <typename T, typename TE>
struct Result {
  using DataType = T;
  using ErrorType = TE;
  using ResultException = Core::ResultException<TE>;

  bool _ok = false;
  TE Error{};
  T Data{};

  static Result Ok(T data) { return {._ok = true, .Data = std::move(data)}; }
  static Result Err(TE error) { return {.Error = std::move(error)}; }

  bool IsOk() const { return _ok; }
  T UnwrapOr(T defaultValue) const { return _ok ? Data : std::move(defaultValue); }

  /// Throws `ResultException` unless the result is ok.
  T Unwrap() const {
    if (!_ok) throw ResultException(Error);
    return Data;
  }

  /// Converts the data, or passes the error on without calling `func`.
  template <typename Func>
  auto Map(Func&& func) const {
    using Mapped = Result<std::remove_cvref_t<std::invoke_result_t<Func, const T&>>, TE>;
    return _ok ? Mapped::Ok(std::invoke(std::forward<Func>(func), Data)) : Mapped::Err(Error);
  }
};

template <typename T, typename TE>
using IResult = Result<T, TE>;

/// An exception known to be an `E`, or none. Unlike a copy, it keeps its real type and can be thrown again.
template <typename E>
class Caught {
 public:
  Caught() = default;
  /// Empty unless `error` is an `E`.
  explicit Caught(const std::exception_ptr& error) : error_(ErrorAs<E>(error) ? error : nullptr) {}

  explicit operator bool() const { return error_ != nullptr; }
  const E& operator*() const { return *ErrorAs<E>(error_); }
  const E* operator->() const { return ErrorAs<E>(error_); }
  const std::exception_ptr& Pointer() const { return error_; }

 private:
  std::exception_ptr error_;
};

/// Turns the request's failure into an error result if it is a `TE`. Any other failure stays a failure of the task.
template <typename TE, typename T>
Task<Result<T, Caught<TE>>> FromHttpRequest(Task<T> request) {
  using Outcome = Result<T, Caught<TE>>;
  try {
    co_return Outcome::Ok(co_await std::move(request));
  } catch (const TE&) {
    co_return Outcome::Err(Caught<TE>(std::current_exception()));
  }
}

}  // namespace Tavimor::Services::Core
