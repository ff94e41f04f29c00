#pragma once

#include "base/date_time.h"
#include "core/result.h"

// How the service core's own operations fail. None of them produces `NetworkNotReachable`.
namespace Tavimor::Services::Core {

enum class FetchConfigurationsErrorKind {
  InternalError = 1,
  NetworkNotReachable,
  JsonSerializationError,
  UnknownError
};
BOOST_DESCRIBE_ENUM(FetchConfigurationsErrorKind, InternalError, NetworkNotReachable, JsonSerializationError,
                    UnknownError)

enum class FetchAnnouncementsErrorKind { InternalError = 1, NetworkNotReachable, JsonSerializationError, UnknownError };
BOOST_DESCRIBE_ENUM(FetchAnnouncementsErrorKind, InternalError, NetworkNotReachable, JsonSerializationError,
                    UnknownError)

enum class GetUtcDateTimeErrorKind { InternalError = 1, NetworkNotReachable, JsonSerializationError, UnknownError };
BOOST_DESCRIBE_ENUM(GetUtcDateTimeErrorKind, InternalError, NetworkNotReachable, JsonSerializationError, UnknownError)

template <typename T>
using FetchConfigurationsResult = Result<T, Failure<FetchConfigurationsErrorKind>>;
using GetUtcDateTimeResult = Result<DateTime, Failure<GetUtcDateTimeErrorKind>>;

}  // namespace Tavimor::Services::Core
