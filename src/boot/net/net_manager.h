#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "boot/service/tavimor_service.h"
#include "boot/ui/common_loading.h"

namespace Zell::Net {

/// Runs network actions one at a time behind the loading window, and retries those that fail. It outlives the
/// launcher's scene. Main thread only.
class NetManagerAOT : public Component {
 public:
  using Service = Generated::TavimorSdkClient::TavimorService;
  using ServiceCore = Services::Core::TavimorServiceCore;
  /// Held by pointer, so that the queue can tell whether it has an action already.
  using Action = std::shared_ptr<const std::function<Task<>()>>;

  static constexpr int retryCount = 5;

  void SetSdk(std::shared_ptr<Service> sdk) { _sdk = std::move(sdk); }

  /// Those that are valid at the server's time. Empty when the server refuses, and when the queue is busy.
  Task<ServiceCore::Announcements> GetAllAnnouncements();

  /// One try, past the queue. It records the server's time in the game clock.
  Task<ServiceCore::FetchAnnouncementsResult> GetBulletin();

  /// Queues `action`, unless it is there with the same reason. Only the caller who finds the queue idle waits, until it
  /// is empty again; an action's fifth failure drops the rest, and is that caller's.
  Task<> Excute(Action action, std::string reason, bool isShowLoading = true);

  void ConnectError(std::function<void()> OnClickReConnect, std::optional<std::string> error = std::nullopt);

  void DeclareFields(Fields& fields) override;

  Ref<Game::UICommonLoading> ReconnectWindow;

 private:
  struct Entry {
    Action Start;
    std::string Reason;

    bool operator==(const Entry&) const = default;
  };

  Task<> FetchQueueAsync();
  Task<> RunWithRetries(Entry entry);
  Task<> FetchInto(std::shared_ptr<ServiceCore::Announcements> announcements);

  std::deque<Entry> ExcuteQueue;
  bool isLoading = false;
  std::shared_ptr<Service> _sdk;
};

}  // namespace Zell::Net
