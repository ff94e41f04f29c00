#pragma once

#include <any>
#include <memory>
#include <vector>

#include "accounts/sdk/common.h"
#include "platform/scene/component.h"

namespace Tavimor::Services::Accounts::Utils::UI {

enum class NavigationEvent { Back, Home, Click, Left, Right, Up, Down };

/// What one view understands of them is its own matter. A text is passed as a `std::string`.
using ViewArguments = std::vector<std::any>;

/// A panel that can be shown and hidden, and that may consume navigation events. Main thread only.
class IView {
 public:
  virtual ~IView() = default;

  virtual bool Active() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void ShowView(const ViewArguments& objects = {}) = 0;
  virtual void HideView(const ViewArguments& objects = {}) = 0;
  /// Tells whether the event was consumed.
  virtual bool OnEvent(NavigationEvent event) = 0;
};

/// A view that is shown by switching its node on, and is on the view stack meanwhile. It initialises once, whether it
/// is first created, shown or hidden.
class BaseUIView : public Component, public IView {
 public:
  bool Active() const override { return active_; }
  void SetActive(bool active) override { active_ = active; }

  /// An override finds and wires its widgets, and ends by calling this one.
  virtual void InitView() { hasInitView = true; }
  void ShowView(const ViewArguments& objects = {}) override;
  void HideView(const ViewArguments& objects = {}) override;
  /// Consumes every event, and hides the view on `Back`.
  bool OnEvent(NavigationEvent event) override;

 protected:
  void OnCreate() override { EnsureInitialized(); }
  void EnsureInitialized();

 private:
  std::shared_ptr<IView> AsView() { return {shared_from_this(), this}; }

  bool active_ = false;
  bool hasInitView = false;
};

/// The process's stack of showing views, and the views that get navigation events even while hidden. Main thread only.
namespace ViewManager {

/// A view that is pushed twice is on the stack twice.
void PushView(std::shared_ptr<IView> view);
/// Both throw `InvalidOperationError` when the stack is empty.
std::shared_ptr<IView> PopView();
std::shared_ptr<IView> PeekView();
/// Removes every occurrence.
void RemoveView(const std::shared_ptr<IView>& view);
bool IsViewStackEmpty();

bool ExistPersistView(const std::shared_ptr<IView>& view);
void AddPersistView(std::shared_ptr<IView> view);
void RemovePersistView(const std::shared_ptr<IView>& view);

/// Offers the event to the stack from its top, then to the persistent views, until one consumes it. A view that throws
/// is logged and passed over.
bool RunNavigationEvent(NavigationEvent event);

}  // namespace ViewManager
}  // namespace Tavimor::Services::Accounts::Utils::UI
