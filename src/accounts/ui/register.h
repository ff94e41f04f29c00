#pragma once

namespace Tavimor::Services::Accounts {

/// Gives the current runtime its `IAccountWindows`, and makes the components of their templates known. Call it before
/// `AccountSdk::Bootstrap`; nothing is built until the SDK asks for it.
void RegisterAccountUi();

}  // namespace Tavimor::Services::Accounts
