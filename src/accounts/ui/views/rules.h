#pragma once

#include <optional>

#include "accounts/sdk/state/account_state_manager.h"

/// What the distro and the account state tell the views. An absent rule is false, and an absent profile entry has its
/// default. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI::Rules {

using ViviRor::Config::ProfileField;
using ViviRor::Config::Profiles;
using ProfileEntry = std::optional<ProfileField> Profiles::*;

inline AccountStateManager& Manager() { return AccountStateManager::Instance(); }
inline const SdkState& State() { return *Manager().State; }

ProfileField Profile(ProfileEntry entry);
bool AlwaysEditable(ProfileEntry entry);

bool ShowPrivacyPolicy();
bool UseComplexPasswordCheck();
/// This one alone is true for a distro without additional rules.
bool ShowCloudInfoButton();

/// Whether registration is closed, as it also is without a register block. If so, a toast has told the player.
bool RefuseRegistration();

}  // namespace Tavimor::Services::Accounts::Sdk::UI::Rules
