#include "accounts/ui/toolkit/view.h"

#include <algorithm>

#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Accounts::Utils::UI {
namespace {

using ViewList = std::vector<std::shared_ptr<IView>>;

struct Views {
  static Views& Instance() { return Runtime::Current().Get<Views>(); }

  ViewList ShowingViews;  // the top is last
  ViewList PersistViews;
};

/// Takes a copy, for a view may show or hide others.
bool Offer(ViewList views, NavigationEvent event) {
  for (const auto& view : views) {
    try {
      if (view->OnEvent(event)) return true;
    } catch (...) {
      Log::Error(Describe(std::current_exception()));
    }
  }
  return false;
}

}  // namespace

void BaseUIView::EnsureInitialized() {
  if (!hasInitView) InitView();
}

void BaseUIView::ShowView(const ViewArguments&) {
  SetActive(true);
  EnsureInitialized();
  ViewManager::PushView(AsView());
  Owner().SetActive(true);
}

void BaseUIView::HideView(const ViewArguments&) {
  SetActive(false);
  EnsureInitialized();
  ViewManager::RemoveView(AsView());
  Owner().SetActive(false);
}

bool BaseUIView::OnEvent(NavigationEvent event) {
  if (event == NavigationEvent::Back) HideView();
  return true;
}

namespace ViewManager {

void PushView(std::shared_ptr<IView> view) { Views::Instance().ShowingViews.push_back(std::move(view)); }

std::shared_ptr<IView> PopView() {
  std::shared_ptr<IView> top = PeekView();
  Views::Instance().ShowingViews.pop_back();
  return top;
}

std::shared_ptr<IView> PeekView() {
  if (IsViewStackEmpty()) throw InvalidOperationError("The view stack is empty.");
  return Views::Instance().ShowingViews.back();
}

void RemoveView(const std::shared_ptr<IView>& view) { std::erase(Views::Instance().ShowingViews, view); }

bool IsViewStackEmpty() { return Views::Instance().ShowingViews.empty(); }

bool ExistPersistView(const std::shared_ptr<IView>& view) {
  return std::ranges::count(Views::Instance().PersistViews, view) > 0;
}

void AddPersistView(std::shared_ptr<IView> view) {
  if (!ExistPersistView(view)) Views::Instance().PersistViews.push_back(std::move(view));
}

void RemovePersistView(const std::shared_ptr<IView>& view) { std::erase(Views::Instance().PersistViews, view); }

bool RunNavigationEvent(NavigationEvent event) {
  const Views& views = Views::Instance();
  return Offer({views.ShowingViews.rbegin(), views.ShowingViews.rend()}, event) || Offer(views.PersistViews, event);
}

}  // namespace ViewManager
}  // namespace Tavimor::Services::Accounts::Utils::UI
