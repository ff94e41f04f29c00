#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "support/rows.h"
#include "support/test_accounts.h"

namespace Tavimor::Services::Accounts {

using namespace Testing;
using enum UniversalSdkType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

inline constexpr const char* kEmail = TestAccounts::kEmail;
inline constexpr const char* kPassword = TestAccounts::kPassword;
inline constexpr const char* kPhone = "13800138000";
inline constexpr const char* kLoginPath = "/UserAuth/Login";
inline constexpr const char* kProfilePath = "/UserProfile/GetUserProfile";

/// An SDK with agents for four channels, whose events are written down among its windows. Every test ends by checking
/// that no secret which reached the back-end is in the log.
class AccountTest : public testing::Test {
 protected:
  AccountTest();
  ~AccountTest() override;

  void Restart();
  static Reply Refuse(int code, const std::string& details = "{}");
  static Lines Shown() { return TestAccounts::Windows().Take(); }
  static AccountStateManager& Manager() { return AccountStateManager::Instance(); }
  static SdkState& State() { return *Manager().State; }
  static ViviRor::Config::DistroInfo& Distro() { return Manager().Config->Distro; }
  static std::string Token() { return Manager().Core->Context->Token(); }
  TestHub& Hub() { return accounts.Core().Hub(); }
  TestHub::Agent AgentOf(UniversalSdkType type) { return Hub()->GetAccountAgent(type); }

  TestRuntime runtime;
  TestAccounts accounts;
  TestBackend& backend = accounts.Backend();
};

}  // namespace Tavimor::Services::Accounts
