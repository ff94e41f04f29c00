/*
 * Imitates a browser by recording what each view is told and asking the host's handlers what comes
 * of it. A load runs from Load through Fetch, which asks PageRequested, to Finish, which raises
 * PageFinished; LoadHtml joins at Finish. Loads and scripts are answered later through CallAfter,
 * whereas Navigate delivers messages and PressClose asks its question at once.
 */
#include "platform/webview/headless_browser.h"

#include "platform/scene/scene.h"

namespace Tavimor::Web {

void HeadlessView::Navigate(std::string address) {
  // A message handler may destroy the view, which must outlast this call.
  const Ref<HeadlessView> keep_alive = *this;
  if (IsDestroyed()) return;
  if (const auto message = Message::Parse(address)) return MessageReceived.Raise(*this, *message);
  Load(std::move(address));
}

bool HeadlessView::PressClose() {
  const Ref<HeadlessView> keep_alive = *this;
  if (!CloseRequested.Raise(*this).value_or(true)) return false;
  state_.Shown = false;
  return true;
}

void HeadlessView::Load(std::string url) {
  state_.Cache.push_back(url);
  loading_ = CallAfter(0, [this, url = std::move(url)] { Fetch(url); });
}

void HeadlessView::LoadHtml(std::string html, std::string base_url) {
  loading_ = CallAfter(0, [this, html = std::move(html), url = std::move(base_url)] {
    state_.Html = html;
    Finish(HeadlessBrowser::Page().Status, url);
  });
}

void HeadlessView::Fetch(std::string url) {
  const auto page = browser_.PageRequested.Raise(url).value_or(HeadlessBrowser::Page());
  // A failed load leaves the address and the HTML of the page before.
  if (page.Error) return LoadFailed.Raise(*this, *page.Error);
  state_.Html.clear();
  Finish(page.Status, page.FinalUrl.empty() ? url : page.FinalUrl);
}

void HeadlessView::Finish(int status, const std::string& url) {
  // Set first, so that a handler that calls Url gets the new address.
  url_ = url;
  PageFinished.Raise(*this, status, url);
}

void HeadlessView::RunScript(std::string script, std::function<void(const ScriptResult&)> done) {
  state_.Scripts.push_back(script);
  CallAfter(0, [this, script = std::move(script), done = std::move(done)] {
    const ScriptResult result = browser_.ScriptRequested.Raise(*this, script).value_or(ScriptResult());
    // Checked after the script's handler has run, as that may destroy the view.
    if (done && !IsDestroyed()) done(result);
  });
}

bool HeadlessView::SetShown(bool shown, Transition transition) {
  // Recorded even when the view is already in the wanted state.
  state_.LastTransition = transition;
  return std::exchange(state_.Shown, shown) != shown;
}

void HeadlessView::Follow(Ref<Ui::Rect> rect) {
  followed_ = std::move(rect);
  RecomputeFrame();
}

void HeadlessView::RecomputeFrame() {
  // Counts each request, even with no rectangle to follow.
  ++state_.FrameUpdates;
  if (!followed_) return;
  const Vec2 size = followed_->Size();
  // With position 50, size 20 and pivot 0.5, the corner is at 40.
  const Vec2 corner = followed_->AnchoredPosition - size * followed_->Pivot;
  state_.Frame = {corner.x, corner.y, size.x, size.y};
}

Ref<View> HeadlessBrowser::AddView(Node& node) { return node.Add<HeadlessView>(*this); }

Ref<HeadlessView> HeadlessBrowser::ShownView() const {
  for (const Ref<HeadlessView>& view : Scene::Instance().All<HeadlessView>()) {
    if (view->Now().Shown) return view;
  }
  return {};
}

}  // namespace Tavimor::Web
