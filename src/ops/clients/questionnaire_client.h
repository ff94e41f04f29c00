#pragma once

#include "core/rest/rest_client.h"

namespace Tavimor::Questionnaire::V1 {

struct QuestionnaireRequest {
  /// The page whose questionnaire is meant.
  std::optional<std::string> Url;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("url", &QuestionnaireRequest::Url).OmitAbsent());
  }
};

struct QuestionnaireInfo {
  /// The questionnaire's own address.
  std::optional<std::string> Url;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("url", &QuestionnaireInfo::Url).OmitAbsent()); }
};

struct AnswerStatusReply {
  bool Answered = false;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("answered", &AnswerStatusReply::Answered)); }
};

/// Finds a page's questionnaire, and whether the signed-in user has answered it. Usable from any thread.
class QuestionnaireClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<QuestionnaireInfo> GetByUrlAsync(const QuestionnaireRequest& body, CancellationToken token = {}) const;
  Task<AnswerStatusReply> AnswerStatusAsync(const QuestionnaireRequest& body, CancellationToken token = {}) const;
};

/// The questionnaire service's own access token. Usable from any thread.
class AccessTokenClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<> RefreshAsync(CancellationToken token = {}) const;
  Task<std::string> GetAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::Questionnaire::V1
