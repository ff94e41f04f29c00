// The endpoints of the operations services. Each is one statement, so they share a source.

#include "base/json/json.h"
#include "ops/clients/agreement_client.h"
#include "ops/clients/announcement_client.h"
#include "ops/clients/configurator_client.h"
#include "ops/clients/gift_code_client.h"
#include "ops/clients/questionnaire_client.h"
#include "ops/clients/time_client.h"

namespace Tavimor::ServerTime::V1 {

// The usual shape here: no coroutine, but the task of the inherited call handed straight on, so
// the caller waits on that task itself.
Task<UtcNowResponse> TimeClient::UtcNowAsync(CancellationToken token) const {
  return Get<UtcNowResponse>("/Time/UtcNow", token);
}

}  // namespace Tavimor::ServerTime::V1

namespace Tavimor::Questionnaire::V1 {

Task<QuestionnaireInfo> QuestionnaireClient::GetByUrlAsync(const QuestionnaireRequest& body,
                                                           CancellationToken token) const {
  return Post<QuestionnaireInfo>("/Questionnaire/GetByUrl", body, token);
}

Task<AnswerStatusReply> QuestionnaireClient::AnswerStatusAsync(const QuestionnaireRequest& body,
                                                               CancellationToken token) const {
  return Post<AnswerStatusReply>("/Questionnaire/AnswerStatus", body, token);
}

// `Put` without a type argument gives no value back, so the caller learns only that the refresh is
// done; the token itself comes from `GetAsync`.
Task<> AccessTokenClient::RefreshAsync(CancellationToken token) const { return Put("/AccessToken/Refresh", token); }

Task<std::string> AccessTokenClient::GetAsync(CancellationToken token) const {
  return Get<std::string>("/AccessToken/Get", token);
}

}  // namespace Tavimor::Questionnaire::V1

namespace Tavimor::Configurator::V1 {

Task<ConfigurationInfo> ConfiguratorClient::ConfigurationsAsync(CancellationToken token) const {
  // A POST without a body: the default headers tell the server which build is asked for.
  return Post<ConfigurationInfo>("/Configurator/Configurations", token);
}

}  // namespace Tavimor::Configurator::V1

namespace Tavimor::Announcement::V1 {

Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementClient::AnnouncementsAsync(CancellationToken token) const {
  // The elements are read as optionals so that a null in the array has a place to go. A reply of
  // A, null, B gives A, B in the same order, and an empty array gives an empty vector.
  auto elements =
      co_await Get<std::vector<std::optional<AnnouncementOpenAPIModel>>>("/Announcement/Announcements", token);
  std::vector<AnnouncementOpenAPIModel> announcements;
  for (auto& element : elements) {
    if (element) announcements.push_back(std::move(*element));
  }
  co_return announcements;
}

}  // namespace Tavimor::Announcement::V1

namespace Tavimor::GiftCode::V1 {

using Services::Core::Rest::Endpoint;
using Services::Core::Rest::OfflineCheck;

Task<ExchangeReply> GiftCodeClient::ExchangeAsync(const ExchangeRequest& body, CancellationToken token) const {
  // The one call here that sets an `OfflineCheck`; the others pass a bare path.
  return Post<ExchangeReply>(Endpoint("/v1/GiftCode/Exchange").With(OfflineCheck::AfterFailedSend), body, token);
}

// This and the next method send the same path with different verbs. Neither has a body or a
// result, so a completed task is the whole answer.
Task<> ScheduleClient::RefreshStockInfoPostAsync(CancellationToken token) const {
  return Post("/v1/Schedule/RefreshStockInfo", token);
}

Task<> ScheduleClient::RefreshStockInfoGetAsync(CancellationToken token) const {
  return Get("/v1/Schedule/RefreshStockInfo", token);
}

}  // namespace Tavimor::GiftCode::V1

namespace Tavimor::Agreement::V1 {

// Differs from the POST below in the verb alone; both read the same type.
Task<AgreementInfo> AgreementClient::AgreementsGetAsync(CancellationToken token) const {
  return Get<AgreementInfo>("/Agreement/Agreements", token);
}

Task<AgreementInfo> AgreementClient::AgreementsPostAsync(CancellationToken token) const {
  return Post<AgreementInfo>("/Agreement/Agreements", token);
}

}  // namespace Tavimor::Agreement::V1
