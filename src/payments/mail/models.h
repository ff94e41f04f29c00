#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/date_time.h"
#include "base/guid.h"
#include "base/json/fields.h"
#include "base/ordered_map.h"

// The bodies of the mail service, as plain values.
namespace Tavimor::MailService::V1 {

BOOST_DEFINE_ENUM_CLASS(MailErrCode, Ok, PartialOk, Failed)
BOOST_DEFINE_ENUM_CLASS(MailTag, DeleteWhenNotMatchFilterOrExpired, DeleteWhenExpired, DeleteNever)

/// An absent list is left out of a body, and an empty one is sent.
using MailIds = std::optional<std::vector<Guid>>;
using MailArguments = std::optional<OrderedMap<std::string, std::string>>;

struct AttachmentProperties {
  std::optional<std::string> Id;
  std::optional<std::string> Value;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &AttachmentProperties::Id).OmitAbsent(),
                        Json::Field("value", &AttachmentProperties::Value).OmitAbsent());
  }
};

/// An item that comes with a mail.
struct Attachment {
  std::optional<std::string> Id;
  int64_t Count = 0;
  std::optional<std::vector<AttachmentProperties>> Properties;
  std::optional<std::string> Extra;
  std::optional<std::string> MinVersion;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &Attachment::Id).OmitAbsent(), Json::Field("count", &Attachment::Count),
                        Json::Field("properties", &Attachment::Properties).OmitAbsent(),
                        Json::Field("extra", &Attachment::Extra).OmitAbsent(),
                        Json::Field("minVersion", &Attachment::MinVersion).OmitAbsent());
  }
};

/// The content of a mail.
struct ApiMailBoxResponse {
  Guid MailBoxId;
  std::optional<std::string> Title;
  std::optional<std::string> Content;
  std::optional<std::string> Sender;
  DateTime SendTime;
  std::optional<std::vector<Attachment>> Attachments;
  std::optional<DateTime> ExpiredAt;
  std::optional<std::vector<std::string>> Code;

  static constexpr auto JsonFields() {
    using Self = ApiMailBoxResponse;
    return Json::Fields(
        Json::Field("mailBoxId", &Self::MailBoxId), Json::Field("title", &Self::Title).OmitAbsent(),
        Json::Field("content", &Self::Content).OmitAbsent(), Json::Field("sender", &Self::Sender).OmitAbsent(),
        Json::Field("sendTime", &Self::SendTime), Json::Field("attachments", &Self::Attachments).OmitAbsent(),
        Json::Field("expiredAt", &Self::ExpiredAt).OmitAbsent(), Json::Field("code", &Self::Code).OmitAbsent());
  }
};

/// A mail, and what its reader has done with it.
struct ApiMailResponse {
  std::optional<ApiMailBoxResponse> MailBox;
  bool IsRead = false;
  /// Of the attachments.
  bool IsAccepted = false;
  MailTag Tag{};

  static constexpr auto JsonFields() {
    using Self = ApiMailResponse;
    return Json::Fields(Json::Field("mailBox", &Self::MailBox).OmitAbsent(), Json::Field("isRead", &Self::IsRead),
                        Json::Field("isAccepted", &Self::IsAccepted), Json::Field("tag", &Self::Tag));
  }
};

struct GetMailsRequest {
  MailArguments CustomArgs;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("customArgs", &GetMailsRequest::CustomArgs).OmitAbsent());
  }
};

struct GetMailsResponse {
  std::optional<std::vector<ApiMailResponse>> Mails;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("mails", &GetMailsResponse::Mails).OmitAbsent());
  }
};

/// The shape of a request that acts on several mails.
struct MailBatchRequest {
  MailIds MailBoxIds;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("mailBoxIds", &MailBatchRequest::MailBoxIds).OmitAbsent());
  }
};

struct ReadMailsRequest : MailBatchRequest {};
struct AcceptAttachmentsRequest : MailBatchRequest {};
struct DeleteMailsRequest : MailBatchRequest {};
struct UnTagMailsRequest : MailBatchRequest {};

struct TagMailsRequest : MailBatchRequest {
  MailTag Tag{};

  static constexpr auto JsonFields() {
    return Json::Fields(MailBatchRequest::JsonFields(), Json::Field("tag", &TagMailsRequest::Tag));
  }
};

/// The shape of the reply to such a request. A batch that failed is still a successful call.
struct MailBatchResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  MailIds FailedMailBoxIds;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("errCode", &MailBatchResponse::ErrCode),
                        Json::Field("failedMailBoxIds", &MailBatchResponse::FailedMailBoxIds).OmitAbsent());
  }
};

struct ReadMailsResponse : MailBatchResponse {};
struct AcceptAttachmentsResponse : MailBatchResponse {};
struct DeleteMailsResponse : MailBatchResponse {};
struct TagMailsResponse : MailBatchResponse {};
struct UnTagMailsResponse : MailBatchResponse {};

}  // namespace Tavimor::MailService::V1
