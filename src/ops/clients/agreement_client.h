#pragma once

#include <functional>

#include "base/json/value.h"
#include "core/rest/rest_client.h"
#include "ops/privacy/privacy_result.h"
#include "platform/scene/vectors.h"

namespace Tavimor::Agreement::V1 {

struct Agreement {
  std::optional<std::string> Name;
  std::optional<std::string> Url;
  /// Whether the general consent covers it.
  bool IsAuthorized = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("name", &Agreement::Name).OmitAbsent(),
                        Json::Field("url", &Agreement::Url).OmitAbsent(),
                        Json::Field("isAuthorized", &Agreement::IsAuthorized));
  }
};

/// A set of agreements.
struct AgreementInfo {
  std::optional<std::string> Id;
  std::optional<std::string> GameVersion;
  std::optional<std::vector<Agreement>> Agreements;
  /// The consent window's texts and switches.
  Json::Value ModalConfig;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &AgreementInfo::Id).OmitAbsent(),
                        Json::Field("gameVersion", &AgreementInfo::GameVersion).OmitAbsent(),
                        Json::Field("agreements", &AgreementInfo::Agreements).OmitAbsent(),
                        Json::Field("modalConfig", &AgreementInfo::ModalConfig).OmitAbsent());
  }
};

/// The client of the agreements service, and the game's way to the privacy consent.
class AgreementClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  // Usable from any thread.
  Task<AgreementInfo> AgreementsGetAsync(CancellationToken token = {}) const;
  Task<AgreementInfo> AgreementsPostAsync(CancellationToken token = {}) const;

  // These forward to `PrivacyViewManager`, on the main thread.

  /// Starts the consent up. It never fails: an error is logged, and its text is the outcome's `extra`.
  static Task<Privacy::PrivacyResult> Setup();
  static void ShowPopWindow(int sortingOrder, std::function<void()> cb);
  static void ShowPrivacyPage(int sortingOrder, std::function<void()> cb);
  static void SetHyperLinkColor(Color color);
  static void SetRetryTimes(int times, std::function<void()> cb);
  static std::optional<Json::Value> GetPrivacyJson();
  static void IsNeedLoading(bool isNeedLoading);
};

}  // namespace Tavimor::Agreement::V1
