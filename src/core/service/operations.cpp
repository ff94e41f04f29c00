// The service core's calls to the operations services. The coroutines here hold a request and not the core, so the core
// is never let go of on a pool thread.

#include "base/async/waits.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json/json.h"
#include "core/service/service_core.h"
#include "platform/http/client.h"
#include "platform/http/status.h"

namespace Tavimor::Services::Core {
namespace {

using Announcement::V1::AnnouncementOpenAPIModel;
using Questionnaire::V1::AnswerStatusReply;
using Questionnaire::V1::QuestionnaireInfo;
using ServerTime::V1::UtcNowResponse;
using Announcements = TavimorServiceCore::Announcements;

constexpr int kOk = 200;
constexpr int kUnknownExchangeError = 300;
constexpr int kCertificateRefused = 510;

/// A failed request is an `InternalError`; a cancelled one, and a reply that `convert` refuses, an `UnknownError`.
template <typename Outcome, typename Reply, typename Convert>
Task<Outcome> ToResult(Task<Reply> request, Convert convert) {
  using Kind = decltype(Outcome::ErrorType::Error);
  co_await WhenDone(request);
  const std::exception_ptr error = request.Exception();
  if (ErrorAs<CancelledError>(error)) {
    Log::Error("Canceled");
    co_return Outcome::Err({.Error = Kind::UnknownError});
  }
  if (error) co_return Outcome::Err({.Error = Kind::InternalError, .Exception = error});
  try {
    co_return Outcome::Ok(convert(std::move(request).Get()));
  } catch (const std::exception&) {
    co_return Outcome::Err({.Error = Kind::UnknownError, .Exception = std::current_exception()});
  }
}

Announcements AvailableAt(DateTime time, Announcements announcements) {
  std::erase_if(announcements, [&](const AnnouncementOpenAPIModel& announcement) {
    return time < announcement.AvailableSince || time > announcement.AvailableUntil.value_or(time);
  });
  return announcements;
}

DateTime InstantOf(const UtcNowResponse& reply) {
  const std::optional<int64_t> milliseconds = ParseInteger<int64_t>(reply.Time.value_or(""));
  if (!milliseconds) throw FormatError("The server's time is not a number of milliseconds.");
  return DateTime::FromUnixMilliseconds(*milliseconds);
}

Task<DateTime> ReadInstant(Task<UtcNowResponse> request) { co_return InstantOf(co_await request); }

Task<std::string> ReadAddress(Task<QuestionnaireInfo> request) { co_return (co_await request).Url.value_or(""); }

ExchangeGiftCodeError ExchangeErrorOf(const std::exception_ptr& error) {
  const auto* refusal = ErrorAs<Errors::ApiException>(error);
  if (!refusal) return {"Unknown Error", kUnknownExchangeError};
  if (Http::FailureOf(error) == Http::Failure::TlsTrust) {
    return {"Certificate AuthenticationException", kCertificateRefused};
  }
  if (refusal->HasServerBody()) return {refusal->Result().Msg.value_or(""), refusal->Result().Error};
  return {refusal->what(), refusal->StatusCode()};
}

Task<ExchangeGiftCodeResult> ReadGift(Task<GiftCode::V1::ExchangeReply> request) {
  co_await WhenDone(request);
  if (!request.Exception()) {
    const auto [id, content] = request.Get();
    if (content && !content->empty()) co_return ExchangeGiftCodeResult::Ok({id, *content});
  }
  co_return ExchangeGiftCodeResult::Err(ExchangeErrorOf(request.Exception()));
}

/// Holds a digest of the session, for the token itself must not show in a key.
std::string AnsweredTag(const std::string& url, const std::string& sessionToken) {
  return "questionnaire_" + url + "_" + (sessionToken.empty() ? "" : ToHex(Sha256(sessionToken)));
}

Task<bool> AskIfAnswered(std::shared_ptr<Questionnaire::V1::QuestionnaireClient> client,
                         std::shared_ptr<Libs::SdkCache> cache, std::string url, std::string sessionToken) {
  if (url.empty()) co_return false;
  const std::string tag = AnsweredTag(url, sessionToken);
  try {
    if (!cache->GetString(tag).empty()) co_return true;
    const AnswerStatusReply reply = co_await ObserveOnMainThread(client->AnswerStatusAsync({.Url = url}));
    if (reply.Answered) cache->SetString(tag, "1");
    co_return reply.Answered;
  } catch (const std::exception& error) {
    Log::Error(Describe(error));
    co_return false;
  }
}

Task<std::optional<DistroSetting>> FetchDistroSetting(std::shared_ptr<Http::Client> http) {
  Http::Request request{.Method = "POST", .Url = "Distro/Setting"};
  request.Headers.Set("Content-Type", "text/plain; charset=utf-8");
  try {
    const Http::Response response = co_await http->Send(std::move(request));
    if (response.Status == kOk) {
      Log::Info("SyncDistroSetting completed: {0}", Http::StatusName(response.Status));
      co_return Json::Read<std::optional<DistroSetting>>(DecodeText(response.Body));
    }
    Log::Warning("SyncDistroSetting failed: {0}", Http::StatusName(response.Status));
  } catch (const std::exception& error) {
    Log::Warning(Describe(error));
  }
  co_return DistroSetting();
}

/// Day 0, the first of year 1, is a Monday.
int64_t DayNumber(const DateTime& time) {
  return std::chrono::floor<std::chrono::days>(TimeSpan(time.Ticks())).count();
}

}  // namespace

Task<std::optional<DistroSetting>> TavimorServiceCore::SyncDistroSetting() const {
  return FetchDistroSetting(HttpClient());
}

auto TavimorServiceCore::ReadInto(ConfigurationsRequest request, Json::Target document) -> Task<ConfigurationsFailure> {
  using enum FetchConfigurationsErrorKind;
  try {
    const std::optional<std::string> text = (co_await request).Configurations;
    if (!text) throw FormatError("The reply holds no configurations.");
    document.Read(*text);
    co_return std::nullopt;
  } catch (const std::exception&) {
    const std::exception_ptr error = std::current_exception();
    const auto kind = ErrorAs<Json::MappingError>(error) ? JsonSerializationError : UnknownError;
    co_return Failure<FetchConfigurationsErrorKind>{.Error = kind, .Exception = error};
  }
}

auto TavimorServiceCore::FetchAnnouncements(DateTime serverTime) -> Observable<FetchAnnouncementsResult> {
  return Observable<FetchAnnouncementsResult>([client = GetAnnouncementClient(), serverTime](const auto&) {
    return ToResult<FetchAnnouncementsResult>(client->AnnouncementsAsync(), std::bind_front(AvailableAt, serverTime));
  });
}

Observable<DateTime> TavimorServiceCore::GetUtcDateTimeFromRemoteServer() {
  return Observable<DateTime>([client = GetTimeClient()](const auto&) { return ReadInstant(client->UtcNowAsync()); });
}

Observable<GetUtcDateTimeResult> TavimorServiceCore::GetUtcDateTimeFromRemoteServerV2() {
  return Observable<GetUtcDateTimeResult>([client = GetTimeClient()](const auto&) {
    return ToResult<GetUtcDateTimeResult>(client->UtcNowAsync(), InstantOf);
  });
}

Observable<std::string> TavimorServiceCore::GetQuestionnaire(std::string url) {
  return Observable<std::string>([client = GetQuestionnaireClient(), url = std::move(url)](const auto&) {
    return ReadAddress(client->GetByUrlAsync({.Url = url}));
  });
}

Task<QuestionnaireInfo> TavimorServiceCore::GetQuestionnaireAsync(std::string url) {
  return GetQuestionnaireClient()->GetByUrlAsync({.Url = std::move(url)});
}

Observable<ExchangeGiftCodeResult> TavimorServiceCore::ExchangeAsync(std::string giftCode) {
  return Observable<ExchangeGiftCodeResult>::FromTask(
      ReadGift(GetGiftCodeClient()->ExchangeAsync({std::move(giftCode)})));
}

Observable<bool> TavimorServiceCore::IsAnswered(std::string url) {
  return Observable<bool>::FromTask(AskIfAnswered(GetQuestionnaireClient(), Cache, std::move(url), Context->Token()));
}

bool TavimorServiceCore::HasPassedOneDay(const DateTime& utcTime1, const DateTime& utcTime2) {
  return TimeSpan(utcTime2.Ticks() - utcTime1.Ticks()) >= std::chrono::days(1);
}

bool TavimorServiceCore::IsAfterAndSameDay(const DateTime& utcTime1, const DateTime& utcTime2) {
  return DayNumber(utcTime1) == DayNumber(utcTime2) && utcTime1.Ticks() > utcTime2.Ticks();
}

bool TavimorServiceCore::IsInSameWeek(const DateTime& utcTime1, const DateTime& utcTime2) {
  constexpr int kDaysInWeek = 7;
  return DayNumber(utcTime1) / kDaysInWeek == DayNumber(utcTime2) / kDaysInWeek;
}

}  // namespace Tavimor::Services::Core
