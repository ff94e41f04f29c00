#pragma once

#include <string>
#include <vector>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/hooks/account_windows.h"
#include "backend/account_service.h"
#include "support/test_core.h"

namespace Tavimor::Testing {

/// Account windows that only write down what they are asked, a line each: "loading 15", "loaded", "toast <text>",
/// "dialog <title>|<content>", and for the account window the name of the operation.
class RecordingWindows final : public Services::Accounts::IAccountWindows {
 public:
  using Action = Services::Accounts::Action;
  using Button = Services::Accounts::CommonUiUtil::DialogButton;
  using Option = Services::Accounts::CommonUiUtil::DialogOption;

  /// Adds a line of the test's own, to see where an event falls among the others.
  void Note(std::string line) { lines_.push_back(std::move(line)); }
  /// The lines since the last call.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

  /// Press a button of the last dialog.
  void Confirm() const { Press(confirm_); }
  void Cancel() const { Press(cancel_); }

  Ref<Node> GetCloudSaveCanvas() override;
  void SetCanvasSortingOrder(int order) override { Note("SetCanvasSortingOrder " + std::to_string(order)); }
  void ShowView() override { Note("ShowView"); }
  void HideView() override { Note("HideView"); }
  void ShowPasswordLoginUI() override { Note("ShowPasswordLoginUI"); }
  void ClickDataBtn() override { Note("ClickDataBtn"); }
  void ClickInfoBtn() override { Note("ClickInfoBtn"); }
  void ShowRightBottom() override { Note("ShowRightBottom"); }
  void HideRightBottom() override { Note("HideRightBottom"); }
  void SetAccountInformationBtnActive(bool active) override {
    Note(active ? "ShowAccountButton" : "HideAccountButton");
  }
  void ShowLoadingWindow(const Ref<Node>&, float destroyTime) override;
  void HideLoadingWindow(const Ref<Node>&) override { Note("loaded"); }
  void ShowDialogWindow(const Ref<Node>&, const std::string& title, const std::string& content, const Action& onConfirm,
                        const Action& onCancel, Option) override;
  void ShowLabelledDialogWindow(const Ref<Node>& parent, const std::string& title, const std::string& content,
                                const Button& confirm, const Button& cancel) override;
  void ShowTmpMsg(const Ref<Node>&, const std::string& message, float) override { Note("toast " + message); }

 private:
  static void Press(Action button);

  std::vector<std::string> lines_;
  Ref<Node> canvas_;
  Action confirm_, cancel_;
};

/// A bootstrapped account SDK, on a `TestCore` whose back-end has the sandbox's account service:
///
///     TestAccounts accounts(runtime);
///     const int64_t userId = accounts.SignIn().Id;
///
/// It shows its windows on `RecordingWindows`, unless the runtime was given others before. The runtime owns the SDK;
/// after a restart, `Start` makes the next one over the same accounts.
class TestAccounts {
 public:
  using AccountSdk = Services::Accounts::AccountSdk;
  using User = Services::Accounts::Sdk::User;

  static constexpr const char* kEmail = "player@example.test";
  static constexpr const char* kPassword = "orchid-42-Lamp";

  /// `agents` and `config` are as for `TestHub`.
  explicit TestAccounts(TestRuntime& runtime, const std::vector<TestAgent>& agents = {},
                        ViviRor::Config::GameConfig config = DefaultGameConfig());

  void Start();

  /// Each throws unless the sign-in succeeds, and forgets what the recording windows showed. The first makes the
  /// account; the second is for guests, and for channels, whose agent then answers with `payload`.
  User SignIn(const std::string& account = kEmail, const std::string& password = kPassword);
  User SignIn(ViviRor::Config::UniversalSdkType type, const std::string& payload = R"({"uid":"channel-user"})");

  AccountSdk* operator->() const { return runtime_->Find<AccountSdk>(); }
  TestCore& Core() { return core_; }
  /// A route that a test adds here takes precedence over the account service's.
  TestBackend& Backend() { return core_.Backend(); }
  const Sandbox::AccountService& Service() const { return service_; }
  /// Throws `std::bad_cast` over other windows.
  static RecordingWindows& Windows();

 private:
  void Bootstrap();
  User SignedInUser() const;

  TestRuntime& runtime_;
  TestCore core_;
  Sandbox::AccountService service_;
};

}  // namespace Tavimor::Testing
