#pragma once

#include "core/errors/api_exception.h"

namespace Tavimor::Marrowglen::Game::V1 {

/// The game server answered, but not with a success that could be read.
class ApiException : public Services::Core::Errors::ApiError {
 public:
  using ApiError::ApiError;
  using ApiError::Headers;
};

/// The same with the error body that it sent, which for status 400 and 401 is an `ErrorResponse`.
template <typename TResult>
class ApiExceptionOf : public ApiException {
 public:
  ApiExceptionOf(const std::string& message, int statusCode, std::optional<std::string> response, Http::Headers headers,
                 TResult result, std::exception_ptr innerException)
      : ApiException(message, statusCode, std::move(response), std::move(headers), std::move(innerException)),
        result_(std::move(result)) {}

  const TResult& Result() const { return result_; }

 private:
  TResult result_;
};

}  // namespace Tavimor::Marrowglen::Game::V1
