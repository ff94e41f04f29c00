#pragma once

#include "base/date_time.h"
#include "base/guid.h"
#include "core/rest/rest_client.h"

namespace Tavimor::Announcement::V1 {

BOOST_DEFINE_ENUM_CLASS(AnnouncementMultiLangKind, Text, Link, Html)

struct AnnouncementOpenAPIModel {
  Guid Id;
  /// The category by which the bulletin board orders its entries.
  int32_t AnnouncementKind = 0;
  /// Both ends are included; without the second it is shown for ever.
  DateTime AvailableSince;
  std::optional<DateTime> AvailableUntil;
  std::optional<std::string> MinimumGameVersion;
  V1::AnnouncementMultiLangKind AnnouncementMultiLangKind = V1::AnnouncementMultiLangKind::Text;
  std::optional<std::string> Title;
  std::optional<std::string> Payload;

  static constexpr auto JsonFields() {
    using Self = AnnouncementOpenAPIModel;
    return Json::Fields(Json::Field("id", &Self::Id), Json::Field("announcementKind", &Self::AnnouncementKind),
                        Json::Field("availableSince", &Self::AvailableSince),
                        Json::Field("availableUntil", &Self::AvailableUntil).OmitAbsent(),
                        Json::Field("minimumGameVersion", &Self::MinimumGameVersion).OmitAbsent(),
                        Json::Field("announcementMultiLangKind", &Self::AnnouncementMultiLangKind),
                        Json::Field("title", &Self::Title).OmitAbsent(),
                        Json::Field("payload", &Self::Payload).OmitAbsent());
  }
};

/// Fetches the announcements of the build that the default headers name. Usable from any thread.
class AnnouncementClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  /// In the server's order, current or not. A null element is left out.
  Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementsAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::Announcement::V1
