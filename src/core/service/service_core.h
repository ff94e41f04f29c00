#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/async/observable.h"
#include "core/error_kinds.h"
#include "core/libs/sdk_cache.h"
#include "core/sdk_context.h"
#include "core/service/models.h"
#include "ops/clients/announcement_client.h"
#include "ops/clients/configurator_client.h"
#include "ops/clients/gift_code_client.h"
#include "ops/clients/questionnaire_client.h"
#include "ops/clients/time_client.h"
#include "ops/webview/web_view_client.h"
#include "sdkkit/config/game_config.h"

namespace Tavimor::Services::Core {

class AgentAdaptor;
class TavimorSdkHttpClient;

using FetchAnnouncementsResult =
    Result<std::vector<Announcement::V1::AnnouncementOpenAPIModel>, Failure<FetchAnnouncementsErrorKind>>;
using ExchangeGiftCodeResult = Result<GiftInfo, ExchangeGiftCodeError>;

/// A REST client that is made on first use, once, whichever threads ask.
template <typename T>
class LazyClient {
 public:
  /// Null before the first use.
  std::shared_ptr<T> Get() const {
    const std::lock_guard lock(mutex_);
    return client_;
  }

  void Set(std::shared_ptr<T> client) {
    const std::lock_guard lock(mutex_);
    client_ = std::move(client);
  }

  std::shared_ptr<T> GetOrCreate(std::shared_ptr<Http::Client> http) {
    const std::lock_guard lock(mutex_);
    if (!client_) client_ = std::make_shared<T>("", std::move(http));
    return client_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> client_;
};

/// What every feature of the SDK stands on: the request context, the shared HTTP client, the game's cache, the web view
/// and the operations services. The game's facade makes one, on the main thread, and holds it by `shared_ptr`.
///
/// The operations may be called from any thread and never throw. They deliver on a pool thread unless they say
/// otherwise, and dropping a subscription never cancels a request.
class TavimorServiceCore : public std::enable_shared_from_this<TavimorServiceCore> {
 public:
  using FetchAnnouncementsResult = Core::FetchAnnouncementsResult;
  using Announcements = FetchAnnouncementsResult::DataType;

  /// Also installs the agents of the log, JSON and storage facades. It sends nothing, and leaves it to its owner to
  /// bind `Context` to `HttpClient()` and to set that client's time-out. Throws `ArgumentError` without a
  /// configuration.
  TavimorServiceCore(std::string endpoint, std::string language, std::shared_ptr<ViviRor::Config::GameConfig> config);

  /// Waits for the agent hub, and goes on without it if it never gets ready; then settles a blend distro's id. Main
  /// thread only.
  Task<> EnsureInitialized();

  /// The one HTTP client that all REST clients share.
  std::shared_ptr<Http::Client> HttpClient() const;

  std::shared_ptr<Tavimor::Announcement::V1::AnnouncementClient> GetAnnouncementClient();
  std::shared_ptr<Tavimor::Configurator::V1::ConfiguratorClient> GetConfiguratorClient();
  std::shared_ptr<Tavimor::GiftCode::V1::GiftCodeClient> GetGiftCodeClient();
  std::shared_ptr<Tavimor::Questionnaire::V1::QuestionnaireClient> GetQuestionnaireClient();
  std::shared_ptr<ServerTime::V1::TimeClient> GetTimeClient();

  /// Any error gives the defaults, which let everybody in. Absent when the server answers null.
  Task<std::optional<DistroSetting>> SyncDistroSetting() const;

  // Each subscription to these sends its own request.

  /// The build's dynamic configuration as a `T`. The caller's source includes "base/json/json.h".
  template <typename T>
  Observable<FetchConfigurationsResult<T>> FetchServerDynamicConfig() {
    return Observable<FetchConfigurationsResult<T>>(
        [client = GetConfiguratorClient()](const auto&) { return ReadAs<T>(client->ConfigurationsAsync()); });
  }
  /// Those that are available at `serverTime`, in the server's order.
  Observable<FetchAnnouncementsResult> FetchAnnouncements(DateTime serverTime);
  /// Ends with the error where the second form gives a failure.
  Observable<DateTime> GetUtcDateTimeFromRemoteServer();
  Observable<GetUtcDateTimeResult> GetUtcDateTimeFromRemoteServerV2();
  /// The address of a page's questionnaire; empty when the server names none.
  Observable<std::string> GetQuestionnaire(std::string url);

  // These send one request at once, whose outcome every subscriber gets.

  Task<Tavimor::Questionnaire::V1::QuestionnaireInfo> GetQuestionnaireAsync(std::string url);
  Observable<ExchangeGiftCodeResult> ExchangeAsync(std::string giftCode);
  /// False on any error. A yes is remembered for the session. The server's answer is delivered on the main thread.
  Observable<bool> IsAnswered(std::string url);

  // These read each value's own calendar and clock, whatever its offset.

  static bool HasPassedOneDay(const DateTime& utcTime1, const DateTime& utcTime2);
  static bool IsAfterAndSameDay(const DateTime& utcTime1, const DateTime& utcTime2);
  /// Weeks run from Monday to Sunday.
  static bool IsInSameWeek(const DateTime& utcTime1, const DateTime& utcTime2);

  /// Closes the web view when its page asks for that.
  static void OnJsMessageReceived(Webview::WebViewClient& webView, const Webview::WebViewClient::JSMessage& message);

  // Never null. Replace one only before other threads use the core.
  std::string Endpoint;
  std::shared_ptr<ViviRor::Config::GameConfig> GameConfig;
  std::shared_ptr<SdkContext> Context;
  std::shared_ptr<Core::AgentAdaptor> AgentAdaptor;
  std::shared_ptr<Libs::SdkCache> Cache;
  std::shared_ptr<Webview::WebViewClient> WebViewClient;
  std::shared_ptr<TavimorSdkHttpClient> Client;

  LazyClient<Tavimor::Configurator::V1::ConfiguratorClient> Configurator;
  LazyClient<Tavimor::GiftCode::V1::GiftCodeClient> GiftCode;
  LazyClient<Tavimor::Questionnaire::V1::QuestionnaireClient> Questionnaire;
  LazyClient<ServerTime::V1::TimeClient> Time;

 private:
  using ConfigurationsRequest = Task<Tavimor::Configurator::V1::ConfigurationInfo>;
  using ConfigurationsFailure = std::optional<Failure<FetchConfigurationsErrorKind>>;

  static Task<ConfigurationsFailure> ReadInto(ConfigurationsRequest request, Json::Target document);

  template <typename T>
  static Task<FetchConfigurationsResult<T>> ReadAs(ConfigurationsRequest request) {
    using Outcome = FetchConfigurationsResult<T>;
    T document{};
    const ConfigurationsFailure failure = co_await ReadInto(std::move(request), Json::Target(document));
    co_return failure ? Outcome::Err(*failure) : Outcome::Ok(std::move(document));
  }

  LazyClient<Tavimor::Announcement::V1::AnnouncementClient> Announcement;
};

}  // namespace Tavimor::Services::Core
