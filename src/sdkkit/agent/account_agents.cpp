/*
 * Carries sign-in requests from the game to the account SDK and its answers back to the game. The
 * "call" methods go out, on Android through `Call` to the linked agent, and the "recv" methods
 * come in and raise the hub's callbacks. Both meet in the hub, which holds the `userInfo` that a
 * logout empties and a confirmed login sends.
 */
#include "sdkkit/agent/account_agents.h"

#include "sdkkit/agent/agent_hub.h"

namespace ViviRor::Agent {

// Makes the handlers reachable by name. The names are plain strings, so renaming a method does not
// change what the other side has to send.
BaseAccountAgent::BaseAccountAgent() {
  Accept("callLogin", &BaseAccountAgent::callLogin);
  Accept("callLoginConfirmSuccess", &BaseAccountAgent::callLoginConfirmSuccess);
  Accept("callLogout", &BaseAccountAgent::callLogout);
  Accept("callSwitchUser", &BaseAccountAgent::callSwitchUser);
  Accept("callVisitorBindAccount", &BaseAccountAgent::callVisitorBindAccount);
  Accept("callShowAccountSetting", &BaseAccountAgent::callShowAccountSetting);
  Accept("recvLogin", &BaseAccountAgent::recvLogin);
  Accept("recvLoginFail", &BaseAccountAgent::recvLoginFail);
  Accept("recvLogout", &BaseAccountAgent::recvLogout);
  Accept("recvSwitchUser", &BaseAccountAgent::recvSwitchUser);
  Accept("recvRealNameResult", &BaseAccountAgent::recvRealNameResult);
  Accept("recvAddition", &BaseAccountAgent::recvAddition);
}

void BaseAccountAgent::recvLogin(const std::string& arg) { Hub().Callback().OnLogin(arg, *this); }

void BaseAccountAgent::recvLoginFail(const std::string& arg) {
  // The answer carries only one text, so a fixed code is put before it.
  Hub().Callback().OnLoginFail({"DefaultError", arg}, *this);
}

// The argument is not used, so a logout looks the same to the game whatever came with it.
void BaseAccountAgent::recvLogout(const std::string&) {
  Hub().userInfo = {};
  Hub().Callback().OnLogout(*this);
}

void BaseAccountAgent::recvSwitchUser(const std::string& arg) { Hub().Callback().OnSwitchUser(arg, *this); }

void AndroidAccountAgent::callLogin(const std::string& extra) { Call("callLogin", extra); }

void AndroidAccountAgent::callLoginConfirmSuccess(const std::string& extra) {
  // Sends `userInfo` as it stands now, so it has to be filled in before this call.
  Call("callLoginConfirmSuccess", Hub().userInfo.ToString(), extra);
  // The pay agent may be missing, and the login is then confirmed without it.
  if (const Ref<BasePayAgent> pay = Hub().Pay()) pay->callConsumeAllOrders();
}

// Only asks: `userInfo` stays filled until `recvLogout` runs.
void AndroidAccountAgent::callLogout(const std::string& extra) { Call("callLogout", extra); }

void AndroidAccountAgent::callSwitchUser(const std::string& extra) { Call("callSwitchUser", extra); }

void AndroidAccountAgent::callVisitorBindAccount(const std::string& extra) { Call("callVisitorBindAccount", extra); }

void AndroidAccountAgent::callShowAccountSetting(const std::string&) { Call("callShowAccountSetting"); }

void AndroidAccountAgent::callRealNameAuth() { Call("callRealNameAuth"); }

void AndroidAccountAgent::callRequestRealName() { Call("callRequestRealName"); }

void AndroidAccountAgent::recvRealNameResult(const std::string& arg) {
  // `uid` is optional and is passed on as it is, even when unset.
  Hub().Callback().OnRealNameResult(arg, uid, *this);
}

void AndroidAccountAgent::recvAddition(const std::string& arg) { Hub().Callback().OnAddition(arg, *this); }

}  // namespace ViviRor::Agent
