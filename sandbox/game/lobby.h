#pragma once

#include <string>
#include <vector>

#include "base/async/observable.h"
#include "payments/client/models.h"
#include "platform/scene/component.h"

namespace SampleGame {

using namespace Tavimor;

/// Where the player signs in, sees their coins and mail, and shops. It lives on the main thread.
class Lobby : public Component {
  void OnStart() override;
  void AddServices();

  void SignIn();
  Task<> Enter();
  Task<> Buy(Payment::V1::SKU sku);
  Task<> Deliver(Payment::V1::Order order);
  Task<> ShowPlayer();
  Task<> ShowShop();
  Task<> ShowMail();
  void Leave(const std::string& why);

  /// Awaits `work` on the main thread. A logout meanwhile ends the flow, so that nothing of one player reaches the
  /// next.
  template <typename T>
  Task<T> Step(Task<T> work) const;
  template <typename T>
  Task<T> Step(const Observable<T>& work) const;
  /// Runs a flow, and tells the player if it fails.
  Task<> Attempt(Task<> flow);
  void Show(std::string_view label, std::string text) const;

  CancellationSource session_;
  Subscription login_window_;
  std::vector<Subscription> listening_;
};

}  // namespace SampleGame
