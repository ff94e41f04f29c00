#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/json/erased.h"
#include "core/errors/api_exception.h"
#include "core/rest/endpoint.h"
#include "platform/http/message.h"

namespace Tavimor::Http {
class Client;
}

// The one frame behind every REST client. A client derives from `ServiceClient`, and its source, which includes
// "base/json/json.h", spends one statement on each endpoint:
//
//   class RewardClient : public Rest::ServiceClient {
//    public:
//     using ServiceClient::ServiceClient;
//     Task<Reward> TakeAsync(const TakeRequest& body, CancellationToken token = {}) const;
//   };
//
//   Task<Reward> RewardClient::TakeAsync(const TakeRequest& body, CancellationToken token) const {
//     return Post<Reward>("/Reward/Take", body, token);
//   }
//
// A client that differs from the usual hands `ClientRules` to the constructor.
namespace Tavimor::Services::Core::Rest {

/// What is known of a failed call.
struct Fault {
  std::string Message;
  int Status = 0;
  std::optional<std::string> Response;
  Http::Headers Headers;
  std::exception_ptr Cause;
};

/// The exceptions that a client raises.
struct ErrorModel {
  /// `Plain` is built like an `ApiError`; `Typed` also takes the `Body` that the server sent, before the cause.
  template <typename Plain, typename Typed, typename Body>
  static ErrorModel Of() {
    return {
        [](const Fault& f) {
          return std::make_exception_ptr(Plain(f.Message, f.Status, f.Response, f.Headers, f.Cause));
        },
        [](const Fault& f, const std::function<void(Json::Target)>& read) {
          Body body;
          read(Json::Target(body));
          return std::make_exception_ptr(Typed(f.Message, f.Status, f.Response, f.Headers, std::move(body), f.Cause));
        }};
  }

  /// `Errors::ApiException` with `Errors::ErrorResponse`.
  static ErrorModel OfServices();

  std::exception_ptr (*WithoutBody)(const Fault& fault);
  std::exception_ptr (*WithBody)(const Fault& fault, const std::function<void(Json::Target)>& read);
};

/// How a client differs from the usual one.
struct ClientRules {
  /// For the endpoints that do not say otherwise.
  OfflineCheck Offline = OfflineCheck::BeforeSending;
  /// These come before the usual 400 "Bad Request", 401 "Unauthorized" and 500 "Server Error".
  std::vector<DeclaredStatus> Statuses;
  /// Whether a JSON body of 800 UTF-16 units or more is sent gzipped.
  bool CompressesRequests = false;
  /// Whether a request that fails or is cancelled becomes "Error making api request", or else passes unchanged.
  bool WrapsSendFailures = true;
  ErrorModel Errors = ErrorModel::OfServices();

  /// On the caller's thread, when the request is complete and before the offline check. What it throws fails the call.
  void (*PrepareRequest)(Http::Client& client, Http::Request& request) = nullptr;
  /// On a pool thread, with the status and the headers, before the status is looked at and the body is read.
  void (*ProcessResponse)(Http::Client& client, const Http::Response& response) = nullptr;
  /// Once, to add converters.
  void (*UpdateJsonSerializerSettings)(Json::Options& settings) = nullptr;
};

/// Calls the endpoints of one service over an HTTP client that it shares with others. Only status 200 succeeds, and
/// every failure comes through the task, which ends on a pool thread once anything has been sent. A call's token stops
/// it only until the answer's headers are in: after that the body is read to its end, which only the HTTP client's
/// time-out bounds, and the call ends with the answer.
///
/// Calls may overlap and come from any thread; the setters are for the time before. A call takes all it needs before it
/// returns its task, so neither the client nor the body has to outlive it.
class RestClient {
 public:
  /// An empty `baseUrl` leaves the address to the HTTP client's base address.
  RestClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient, ClientRules rules = {});

  const std::string& BaseUrl() const { return _baseUrl; }
  void SetBaseUrl(std::string baseUrl) { _baseUrl = std::move(baseUrl); }
  const std::shared_ptr<Http::Client>& HttpClient() const { return _httpClient; }

 protected:
  const Json::Options& JsonSerializerSettings() const { return _settings; }

  // Without a `Reply` the body of a successful answer is ignored.

  template <typename Reply = void>
  Task<Reply> Post(const Endpoint& endpoint, Json::Source body, const CancellationToken& token) const {
    return Call<Reply>({"POST", endpoint, &body, token});
  }
  template <typename Reply = void>
  Task<Reply> Post(const Endpoint& endpoint, const CancellationToken& token) const {
    return Call<Reply>({"POST", endpoint, nullptr, token});
  }
  template <typename Reply = void>
  Task<Reply> Put(const Endpoint& endpoint, const CancellationToken& token) const {
    return Call<Reply>({"PUT", endpoint, nullptr, token});
  }
  template <typename Reply = void>
  Task<Reply> Get(const Endpoint& endpoint, const CancellationToken& token) const {
    return Call<Reply>({"GET", endpoint, nullptr, token});
  }

  ClientRules rules_;

 private:
  class Exchange;

  /// Valid only until the call first waits.
  struct Arguments {
    std::string_view Method;
    const Endpoint& Target;
    const Json::Source* Body;
    const CancellationToken& Token;
  };

  struct ReplySlot {
    Json::Target Value;
    /// A number is never absent: null is malformed, and an answer without content leaves it at zero.
    bool IsNumber;
  };

  template <typename Reply>
  Task<Reply> Call(Arguments arguments) const {
    if constexpr (std::is_void_v<Reply>) {
      co_await Send(arguments, std::nullopt);
    } else {
      Reply reply{};
      co_await Send(arguments, ReplySlot{Json::Target(reply), std::is_arithmetic_v<Reply>});
      co_return std::move(reply);
    }
  }

  Task<> Send(Arguments arguments, std::optional<ReplySlot> reply) const;
  Http::Request BuildRequest(const Arguments& arguments, bool expectsReply) const;

  std::string _baseUrl;
  std::shared_ptr<Http::Client> _httpClient;
  Json::Options _settings;
};

/// A client of one of the maker's services, whose caller chooses whether long requests are compressed.
class ServiceClient : public RestClient {
 public:
  using RestClient::RestClient;

  bool EnableRequestCompression() const { return rules_.CompressesRequests; }
  void SetEnableRequestCompression(bool enable) { rules_.CompressesRequests = enable; }
};

}  // namespace Tavimor::Services::Core::Rest
