/*
 * Gives each account result and ending a guarded raise, so an exception in a handler is logged and
 * the sign-in or logout that raised it goes on. `Instance` takes the one object from the current
 * runtime, so subscribers and raisers must run under the same runtime to meet.
 */
#include "accounts/sdk/state/sdk_events.h"

#include "accounts/sdk/hooks/guarded_raise.h"

namespace Tavimor::Services::Accounts::Sdk {

SdkEvents& SdkEvents::Instance() { return Runtime::Current().Get<SdkEvents>(); }

// The quoted label differs from the member's name here and in some methods below, so search for
// both.
void SdkEvents::OnLoginResultAction(const AccountGenericResult& result) const {
  RaiseGuarded("CloudSavaLoginResultAction", LoginResultAction, result);
}

void SdkEvents::OnRenewResultAction(const AccountGenericResult& result) const {
  RaiseGuarded("RenewResultAction", RenewResultAction, result);
}

void SdkEvents::OnSignUpResultAction(const AccountGenericResult& result) const {
  RaiseGuarded("RegisteResultAction", SignUpResultAction, result);
}

void SdkEvents::OnLoginResultForRealName(const AccountGenericResult& result) const {
  RaiseGuarded("LoginResultForRealName", LoginResultForRealName, result);
}

void SdkEvents::OnLogoutAction(bool success) const { RaiseGuarded("LogOutAction", LogoutAction, success); }

void SdkEvents::OnAccountEnded() const { RaiseGuarded("AccountEnded", AccountEnded); }

void SdkEvents::OnAccountChanged(const LoginGenericResult& result) const {
  RaiseGuarded("OnChangeAccount", OnAccountChange, result);
}

}  // namespace Tavimor::Services::Accounts::Sdk
