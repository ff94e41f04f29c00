#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/headers.h"

namespace Tavimor::Http {

struct Request {
  std::string Method = "GET";
  /// Absolute, or relative to the client's base address.
  std::string Url;
  /// These win over default headers of the same name. "Host" replaces the URL's, in the request only.
  Http::Headers Headers;
  std::string Body;
  /// The names of default headers that this request goes without.
  std::vector<std::string> OmittedDefaults;
  /// The names of headers that a redirect to another origin drops, as it always does "Authorization" and "Cookie".
  std::vector<std::string> PrivateHeaders;
  /// Whether the cookies that a redirect sets go along to its target, as long as the origin stays the same.
  bool KeepsCookies = false;
  /// Fails with Failure::Insecure rather than send anything over plain HTTP, be it after a redirect.
  bool HttpsOnly = false;
  /// Unless it is 0, a download of any other length fails with Failure::Protocol.
  int64_t DownloadLength = 0;
  /// The status of an answer whose body nobody reads. Such a body is received to its end and thrown away, undecoded and
  /// kept nowhere, so that its connection can serve the next request; the answer comes with an empty body.
  std::optional<int> UnreadBodyStatus;
};

struct Response {
  int Status = 0;
  Http::Headers Headers;
  std::string Body;

  bool IsSuccess() const { return Status >= 200 && Status <= 299; }
};

}  // namespace Tavimor::Http
