/*
 * Runs network actions one after another from a queue and retries each one that fails, with longer
 * and longer waits. The caller who finds the queue idle drives the whole run; a caller who comes
 * during it only adds an entry and returns at once. Announcements take the same path: their action
 * writes into a shared object, which is read when the queue call returns. However a run ends, the
 * queue is emptied and the busy flag falls.
 */
#include "boot/net/net_manager.h"

#include <algorithm>

#include "base/async/waits.h"
#include "base/scope_exit.h"
#include "boot/localization/localization_text.h"
#include "boot/zell_time.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/log.h"
#include "platform/scene/fields.h"

namespace Zell::Net {
namespace {

constexpr double kFirstWaitSeconds = 2;

/// Null after a success.
Task<std::exception_ptr> TryOnce(NetManagerAOT::Action action) {
  try {
    co_await ObserveOnMainThread((*action)());
    co_return nullptr;
  } catch (const std::exception&) {
    // Handed back as a value, because C++ allows no co_await inside a catch handler and the retry
    // loop has to wait. What is not a std::exception passes through and ends the run without a
    // retry.
    co_return std::current_exception();
  }
}

}  // namespace

auto NetManagerAOT::GetAllAnnouncements() -> Task<ServiceCore::Announcements> {
  // Shared with the queued action, which may still write here after this method has returned from
  // a busy queue.
  const auto announcements = std::make_shared<ServiceCore::Announcements>();
  const auto fetch = [this, announcements] { return FetchInto(announcements); };
  co_await Excute(std::make_shared<Action::element_type>(fetch), "获取所有公告");
  co_return *announcements;
}

Task<> NetManagerAOT::FetchInto(std::shared_ptr<ServiceCore::Announcements> announcements) {
  *announcements = (co_await GetBulletin()).UnwrapOr({});
}

auto NetManagerAOT::GetBulletin() -> Task<ServiceCore::FetchAnnouncementsResult> {
  if (!_sdk) throw InvalidOperationError("The request queue has no service facade.");
  const DateTime now = co_await ObserveOnMainThread(_sdk->Core->GetUtcDateTimeFromRemoteServer().Start());
  Framework::ZellTime::SetTimeStamp(now.ToUnixMilliseconds());
  co_return co_await ObserveOnMainThread(_sdk->Core->FetchAnnouncements(now).Start());
}

Task<> NetManagerAOT::Excute(Action action, std::string reason, bool isShowLoading) {
  if (!action) throw ArgumentError("There is no action to queue.");
  const Entry entry{std::move(action), std::move(reason)};
  // The running entry stays at the front until it is done, so a repeat of it is dropped too.
  if (std::ranges::count(ExcuteQueue, entry) > 0) co_return;

  ExcuteQueue.push_back(entry);
  Log::Info("添加到拉取队列：{}", entry.Reason);
  if (isShowLoading) ReconnectWindow->ShowNetLoadingInfo(entry.Reason);
  co_await FetchQueueAsync();
}

Task<> NetManagerAOT::FetchQueueAsync() {
  if (std::exchange(isLoading, true)) co_return;
  {
    const ScopeExit end_run([this] {
      ExcuteQueue.clear();
      isLoading = false;
    });
    while (!ExcuteQueue.empty()) {
      // A copy, since the reason is logged after the entry has been popped.
      const Entry head = ExcuteQueue.front();
      co_await RunWithRetries(head);
      ExcuteQueue.pop_front();
      Log::Info("----连接结束----{}", head.Reason);
    }
  }
  // After the run has ended, so that what is queued as the window hides starts a run of its own.
  ReconnectWindow->Owner().SetActive(false);
}

Task<> NetManagerAOT::RunWithRetries(Entry entry) {
  double wait = kFirstWaitSeconds;
  // With a retryCount of 5, the waits after the first four failures are 2, 4, 8 and 16 seconds, 30
  // in all. The fifth is thrown without a wait.
  for (int attempt = 0;; ++attempt, wait *= 2) {
    const std::exception_ptr error = co_await TryOnce(entry.Start);
    if (!error) co_return;
    if (attempt == retryCount - 1) {
      Log::Error(Describe(error));
      std::rethrow_exception(error);
    }
    co_await WaitUnscaledSeconds(wait, WhileAlive());
    Log::Error("{0},第{1}次重连{2}", entry.Reason, attempt, MessageOf(error));
  }
}

void NetManagerAOT::ConnectError(std::function<void()> OnClickReConnect, std::optional<std::string> error) {
  if (!error) error = Boot::GetLocalization_AOT(Boot::Localization_AOTID::Other_ConnectError2);
  Log::Error(*error);
  ReconnectWindow->SetErrorInfo(std::move(OnClickReConnect), std::move(error));
}

void NetManagerAOT::DeclareFields(Fields& fields) { fields.Add("ReconnectWindow", ReconnectWindow); }

}  // namespace Zell::Net
