#include "realname/login_adapter.h"

#include "accounts/sdk/state/sdk_events.h"
#include "platform/runtime/log.h"
#include "realname/limits/anti_addiction_poller.h"

namespace Tavimor::RealName::Adapter {
namespace {

using namespace Services::Accounts::Sdk;

void SdkEventsOnLoginResultForRealName(const AccountGenericResult& result) {
  if (result.IsOk())
    Log::Info("[MT] LoginResultForRealName Success To Auto Set RealNamePolicy And AntiAddictionPolicy");
}

void SdkEventsOnLogoutAction(bool isSuccess) {
  if (isSuccess) Utils::AntiAddictionPoller::Instance().PausePolling();
}

/// Also where the game hears of no logout: the earlier user's play must not be counted on.
void SdkEventsOnAccountEnded() { Utils::AntiAddictionPoller::Instance().PausePolling(); }

}  // namespace

void LoginAdapter::RegistCallback() {
  login_ = SdkEvents::Instance().LoginResultForRealName.Subscribe(SdkEventsOnLoginResultForRealName);
  logout_ = SdkEvents::Instance().LogoutAction.Subscribe(SdkEventsOnLogoutAction);
  ended_ = SdkEvents::Instance().AccountEnded.Subscribe(SdkEventsOnAccountEnded);
}

}  // namespace Tavimor::RealName::Adapter
