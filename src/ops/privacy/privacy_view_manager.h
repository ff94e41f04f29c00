#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/json/value.h"
#include "ops/privacy/privacy_result.h"
#include "platform/android/java_object.h"
#include "platform/scene/component.h"

namespace Tavimor::Agreement::V1 {
class AgreementClient;
}
namespace Tavimor::Webview {
class WebViewClient;
}

namespace Tavimor::Privacy {

/// The consent controller's link to the Android side, which owns the consent screen. Main thread only.
class PrivacyNativeBridge : public Component {
 public:
  /// The one beside the controller.
  static PrivacyNativeBridge& Instance();

  /// The agreement set. A failure is logged, and gives the empty text.
  std::string GetPrivacyJson();
  void ShowAndroidPrivacyWindow();
  std::string GetLocaleIdentifier() const { return {}; }

 private:
  const Android::JavaObject& engineActivity();
  void OnDestroy() override { activity_ = {}; }

  Android::JavaObject activity_;
};

/// The privacy consent controller. If the distro asks for consent, it fetches the agreement set from the Android side
/// and holds it for the privacy windows; it also keeps the player's answer in a file. Main thread only.
class PrivacyViewManager : public Component {
 public:
  /// Created on first use, on a node that outlives scenes.
  static PrivacyViewManager& Instance();

  /// The start-up of the boot. A configuration that cannot be read shows a window whose only way out is to quit.
  Task<PrivacyResult> InitWithCommonHttpClient();
  /// The same without that window, whose error fails the task instead, and without the HTTPDNS look-up.
  Task<PrivacyResult> Init();

  /// Whether the Android side has been asked, whatever it answered. Before that the next three only log an error.
  bool HasReady() const { return has_ready_; }
  /// The Android side's consent window, to which neither argument applies.
  void ShowPopWindow(int sortingOrder = 0, const std::function<void()>& cb = {}) const;
  /// The summary of the agreements. `cb` runs when it closes.
  void ShowPrivacyPage(int sortingOrder, std::function<void()> cb);
  /// The agreement set; nothing when the Android side gave none that parses.
  std::optional<Json::Value> GetAssetJObject() const;

  void SetHyperLinkColor(Color color);
  void SetRetryTimes(int times, std::function<void()> cb);
  void IsNeedLoading(bool isNeedLoading) { _isNeedLoading = isNeedLoading; }
  void SetCommonHttpClient(std::shared_ptr<Agreement::V1::AgreementClient> client) {
    agreementClient = std::move(client);
  }
  void SetWebClient(std::shared_ptr<Webview::WebViewClient> client) { _webViewClient = std::move(client); }
  const std::shared_ptr<Webview::WebViewClient>& GetWebviewClient() const { return _webViewClient; }

  /// The agreement set as an earlier version of the app stored it, if one did.
  std::optional<std::string> GetCachePrivacy() const;
  std::string GetLocalArea() const;
  void Close() {}

  /// A file that is missing or unreadable is no consent.
  bool GetLocalGrantState() const;
  /// Both store the answer; a failure to do so is logged, and changes nothing else. Refusing quits the app.
  void OnAgreeBtnClick();
  void OnRefuseBtnClick();
  /// The outcome of the last start-up, or the player's answer since.
  const PrivacyResult& LastResult() const { return m_privacyResult; }

  static std::filesystem::path PRIVACY_DIRECTORY();
  static std::filesystem::path PRIVACY_CACHE_PATH() { return PRIVACY_DIRECTORY() / "cache.txt"; }
  static std::filesystem::path GRANT_STATE_PATH() { return PRIVACY_DIRECTORY() / "grant_state.txt"; }

  std::shared_ptr<Agreement::V1::AgreementClient> agreementClient;
  /// The back-end's addresses, which the boot looks up ahead where the build uses HTTPDNS. Otherwise an empty task.
  Task<std::optional<std::vector<std::string>>> pdnsIP;

  /// What the game asked for. The one fetch from the Android side is never repeated, so neither has an effect.
  int retryTimes = 1;
  Event<> onRetryFinish;

  /// Reserved.
  static constexpr bool Inited = false;

 private:
  bool IsReadyFor(std::string_view action) const;
  PrivacyResult TryFetchData();
  void FetchDataSyncAndroid();
  PrivacyResult StayOff(bool isOK, std::string extra);
  PrivacyResult CompleteGrantTask(bool isagree, std::string extra);
  void StoreAnswer(bool agreed);
  void OnDestroy() override;

  std::shared_ptr<Webview::WebViewClient> _webViewClient;
  bool _isNeedLoading = true;
  bool has_ready_ = false;
  PrivacyResult m_privacyResult;
  std::optional<Json::Value> m_privacyJObject;
};

}  // namespace Tavimor::Privacy
