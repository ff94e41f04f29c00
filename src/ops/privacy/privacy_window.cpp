/*
 * Finds or builds the one instance of a privacy window, shows it, reads the agreement set into
 * entries and opens an agreement in the web view. A new window stays inactive until Show has
 * placed it and stored its callback. The agreement set and the web view both come from
 * PrivacyViewManager, which must have been given its web view before OpenAgreement is called.
 */
#include "ops/privacy/privacy_window.h"

#include "base/numbers.h"
#include "base/text.h"
#include "ops/privacy/privacy_view_manager.h"
#include "ops/webview/web_view_client.h"

namespace Tavimor::Privacy {

Ref<PrivacyWindow> PrivacyWindow::FindOrCreate(WindowSlot& slot, std::string_view templateName) {
  if (slot.m_instance) return slot.m_instance;
  // The template stays in the slot, so building the window again needs no second lookup. A failed
  // lookup is repeated on the next call.
  if (!slot.Stored) slot.Stored = Template::Find(templateName);
  if (!slot.Stored) {
    Log::Error("path:{}没有找到隐私弹窗的预制体", templateName);
    return {};
  }
  const Ref<Node> node = slot.Stored.Instantiate();
  node->SetActive(false);
  return slot.m_instance = node->Require<PrivacyWindow>();
}

void PrivacyWindow::Show(const Ref<Node>& parent, int sortingOrder, std::function<void()> cb) {
  if (parent) Owner().SetParent(parent);
  if (const auto canvas = Find<Ui::Canvas>()) canvas->SortingOrder = sortingOrder;
  closeCallback = std::move(cb);
  Owner().SetActive(true);
}

void PrivacyWindow::RunCloseCallback() const {
  if (const auto callback = closeCallback) callback();  // a copy, for it may show the window again
}

Json::Value PrivacyWindow::AgreementSet() { return PrivacyViewManager::Instance().GetAssetJObject(); }

std::vector<PrivacyWindow::AgreementEntry> PrivacyWindow::AgreementsOf(const Json::Value& set) {
  std::vector<AgreementEntry> entries;
  if (!set["agreements"].IsArray()) return entries;
  for (const Json::Value& entry : set["agreements"].AsArray()) {
    if (!entry.IsObject()) continue;
    // An isAuthorized that is missing or does not parse as a boolean counts as not authorized.
    entries.push_back({entry["name"].ToString(), entry["url"].ToString(),
                       ParseBool(entry["isAuthorized"].ToString()).value_or(false)});
  }
  return entries;
}

void PrivacyWindow::OpenAgreement(const std::string& url, bool openPdns) {
  const auto& webView = PrivacyViewManager::Instance().GetWebviewClient();
  if (!webView) throw InvalidOperationError("The privacy controller has not been given a web view.");
  if (url.empty()) Log::Info("错误，链接为空");
  // An empty address gets this far, and ShowOrCreateWebview then turns it down without opening a
  // page.
  webView->ShowOrCreateWebview(ReplaceAll(url, "\"", ""),
                               {{.OpenPdns = openPdns, .WebviewOrientation = Webview::WebviewOrientation::Portrait}});
  Log::Info("android url{}", url);
}

}  // namespace Tavimor::Privacy
