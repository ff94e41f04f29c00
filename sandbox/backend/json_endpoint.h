#pragma once

#include <optional>

#include "backend/server.h"
#include "base/enum.h"
#include "base/gzip.h"
#include "base/json/json.h"
#include "core/errors/api_exception.h"

// What the services' endpoints have in common.
namespace Tavimor::Sandbox {

/// Thrown by an endpoint, to answer with an error body.
struct Refusal {
  template <typename Code>
  explicit Refusal(Code code, Services::Core::Errors::ErrorResponse::Details details = {}, int status = 400)
      : Body{static_cast<int32_t>(code), EnumName(code), std::move(details)}, Status(status) {}

  Services::Core::Errors::ErrorResponse Body;
  int Status;
};

template <typename Code>
void Require(bool condition, Code refusal) {
  if (!condition) throw Refusal(refusal);
}

/// Reads the request as a `Body`, and answers with what `endpoint` gives for it or with the `Refusal` that it throws.
template <typename Body, typename Endpoint>
Reply AnswerJson(const Request& request, const Json::Options& format, Endpoint endpoint) {
  const bool packed = request.Headers.Get("Content-Encoding") == "gzip";
  const Body body = Json::Read<std::optional<Body>>(packed ? Gunzip(request.Body) : request.Body).value_or(Body());
  try {
    return Reply::Json(Json::Write(endpoint(body), format));
  } catch (const Refusal& refusal) {
    return Reply::Json(Json::Write(refusal.Body), refusal.Status);
  }
}

}  // namespace Tavimor::Sandbox
