#include "core/rest/rest_client.h"

#include <span>

#include <fmt/core.h>

#include "base/gzip.h"
#include "base/json/json.h"
#include "base/text.h"
#include "base/type_name.h"
#include "platform/device/device.h"
#include "platform/http/client.h"

namespace Tavimor::Services::Core::Rest {
namespace {

using Errors::ApiException;

constexpr size_t kCompressionThreshold = 800;
constexpr int kOk = 200;
constexpr DeclaredStatus kUsualStatuses[] = {{400, "Bad Request"}, {401, "Unauthorized"}, {500, "Server Error", false}};

Json::Options CreateSerializerSettings(const ClientRules& rules) {
  Json::Options settings;
  if (rules.UpdateJsonSerializerSettings) rules.UpdateJsonSerializerSettings(settings);
  return settings;
}

void SetJsonContent(Http::Request& request, std::string json, bool mayCompress) {
  const bool compress = mayCompress && Utf16Length(json) >= kCompressionThreshold;
  request.Body = compress ? Gzip(json) : std::move(json);
  if (compress) request.Headers.Set("Content-Encoding", "gzip");
  request.Headers.Set("Content-Type", "application/json");
}

/// An empty body that names its type is still content.
bool HasContent(const Http::Response& response) {
  return !response.Body.empty() || response.Headers.Contains("Content-Type");
}

/// An HTTP client that decodes a body takes the coding off this list, so nothing is decoded twice. A line may list
/// several codings; the last one applied decides.
bool ContentIsGzipEncoded(const Http::Headers& headers) {
  std::string last;
  for (const std::string& line : headers.Values("Content-Encoding")) {
    for (const std::string& coding : Split(line, ",")) last = Trim(coding);
  }
  return last == "gzip";
}

}  // namespace

/// One call from its finished request on, with its own copy of all that it needs of the client.
class RestClient::Exchange {
 public:
  Exchange(const RestClient& client, const Endpoint& endpoint)
      : http_(client._httpClient),
        settings_(client._settings),
        rules_(client.rules_),
        endpointStatuses_(endpoint.Statuses) {
    rules_.Offline = endpoint.Offline.value_or(rules_.Offline);
  }

  Task<> Run(Http::Request request, CancellationToken token, std::optional<ReplySlot> reply) {
    if (rules_.PrepareRequest) rules_.PrepareRequest(*http_, request);
    const bool offline = rules_.Offline != OfflineCheck::None && !Device::Instance().IsNetworkReachable();
    if (offline && rules_.Offline == OfflineCheck::BeforeSending) FailAsOffline();
    std::optional<Http::Answer> answer;
    try {
      answer = co_await http_->Begin(std::move(request), std::move(token));
    } catch (...) {
      FailToSend(std::current_exception(), offline);
    }
    // From here on the server has acted on the request. The caller's token no longer applies, and what the device says
    // of its network plays no part.
    response_.Status = answer->Status;
    response_.Headers = std::move(answer->Headers);
    answer->Body.IgnoreError();  // a body that is wanted is awaited below, and its failure fails the call
    if (rules_.ProcessResponse) rules_.ProcessResponse(*http_, response_);
    if (response_.Status == kOk && !reply) co_return;  // its body is drained, and the time-out still bounds that
    try {
      response_.Body = co_await std::move(answer->Body);
    } catch (...) {
      FailToRead(std::current_exception());
    }
    if (response_.Status != kOk) FailWithStatus();
    if (reply) ReadObjectResponse(*reply);
  }

 private:
  void ReadObjectResponse(const ReplySlot& slot) const {
    if (slot.IsNumber && !HasContent(response_)) return;
    const bool packed = !response_.Body.empty() && ContentIsGzipEncoded(response_.Headers);
    const std::string unpacked = packed ? Gunzip(response_.Body) : "";
    const std::string_view text = packed ? unpacked : response_.Body;
    try {
      const Json::Document document(IsBlank(text) ? "null" : text, settings_);
      if (slot.IsNumber || !document.Root().IsNull()) return slot.Value.Read(document.Root());
    } catch (const Json::JsonError&) {
      const std::string type = FullTypeName(slot.Value.Type());
      Fail(Answered("Could not deserialize the response body stream as " + type + ".", "", std::current_exception()));
    }
    Fail(Answered("Response was null which was not expected.", ""));
  }

  [[noreturn]] void FailWithStatus() const {
    // The endpoint's own come first, then the client's, then the usual ones.
    using Statuses = std::span<const DeclaredStatus>;
    for (const Statuses declared : {Statuses(endpointStatuses_), Statuses(rules_.Statuses), Statuses(kUsualStatuses)}) {
      for (const auto& [status, message, hasErrorBody] : declared) {
        if (status != response_.Status) continue;
        if (!hasErrorBody) Fail(Answered(message, DecodeText(response_.Body)));
        const auto read = [this](Json::Target body) { ReadObjectResponse({body, false}); };
        std::rethrow_exception(rules_.Errors.WithBody(Answered(message, ""), read));
      }
    }
    Fail(Answered(fmt::format("The HTTP status code of the response was not expected ({}).", response_.Status),
                  HasContent(response_) ? std::optional(DecodeText(response_.Body)) : std::nullopt));
  }

  [[noreturn]] void FailToSend(const std::exception_ptr& error, bool offline) const {
    if (offline) FailAsOffline();
    if (rules_.WrapsSendFailures && (ErrorAs<Http::RequestError>(error) || ErrorAs<CancelledError>(error)))
      Fail({.Message = "Error making api request", .Status = ApiException::kNoAnswer, .Cause = error});
    std::rethrow_exception(error);
  }

  /// Only the time-out is a failure of the request, as it is while sending; a body that breaks off or cannot be
  /// decoded passes unchanged.
  [[noreturn]] void FailToRead(const std::exception_ptr& error) const {
    if (rules_.WrapsSendFailures && ErrorAs<CancelledError>(error))
      Fail({.Message = "Error making api request", .Status = ApiException::kNoAnswer, .Cause = error});
    std::rethrow_exception(error);
  }

  [[noreturn]] void FailAsOffline() const {
    Fail({.Message = "Network Unreachable", .Status = ApiException::kOffline});
  }

  [[noreturn]] void Fail(const Fault& fault) const { std::rethrow_exception(rules_.Errors.WithoutBody(fault)); }

  Fault Answered(std::string_view message, std::optional<std::string> text, std::exception_ptr cause = nullptr) const {
    return {std::string(message), response_.Status, std::move(text), response_.Headers, std::move(cause)};
  }

  std::shared_ptr<Http::Client> http_;
  Json::Options settings_;
  ClientRules rules_;
  std::vector<DeclaredStatus> endpointStatuses_;
  Http::Response response_;
};

ErrorModel ErrorModel::OfServices() { return Of<ApiException, ApiException, Errors::ErrorResponse>(); }

RestClient::RestClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient, ClientRules rules)
    : rules_(std::move(rules)),
      _baseUrl(std::move(baseUrl)),
      _httpClient(std::move(httpClient)),
      _settings(CreateSerializerSettings(rules_)) {}

Task<> RestClient::Send(Arguments arguments, std::optional<ReplySlot> reply) const {
  Exchange exchange(*this, arguments.Target);
  co_await exchange.Run(BuildRequest(arguments, reply.has_value()), arguments.Token, reply);
}

Http::Request RestClient::BuildRequest(const Arguments& arguments, bool expectsReply) const {
  Http::Request request{.Method = std::string(arguments.Method),
                        .Url = _baseUrl.substr(0, _baseUrl.find_last_not_of('/') + 1) + arguments.Target.PathAndQuery};
  if (arguments.Body) {
    std::string json = arguments.Body->Write(_settings);
    if (arguments.Target.RequiresBody && json == "null") throw ArgumentError("The argument \"body\" is required.");
    SetJsonContent(request, std::move(json), rules_.CompressesRequests);
  } else if (request.Method != "GET") {
    request.Headers.Set("Content-Type", "application/json; charset=utf-8");
  }
  if (expectsReply) {
    request.Headers.Set("Accept", "application/json");
  } else {
    request.UnreadBodyStatus = kOk;  // drained as it arrives, so that its connection is kept
  }
  request.Headers.Set("Accept-Encoding", "gzip");
  return request;
}

}  // namespace Tavimor::Services::Core::Rest
