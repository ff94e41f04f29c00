/*
 * Sets up the account SDK for tests and signs users in, by password or through an agent. Bootstrap
 * provides the windows and the SDK to the runtime, both at construction and on each Start.
 * RecordingWindows notes what would have been shown and keeps the buttons' actions for a test to
 * press. Both forms of SignIn end in SignedInUser, which checks the state before it returns the
 * user.
 */
#include "support/test_accounts.h"

#include "accounts/sdk/password/password_auth_service.h"

namespace Tavimor::Testing {

using Services::Accounts::IAccountWindows;

Ref<Node> RecordingWindows::GetCloudSaveCanvas() {
  // Created on first use and then reused, so later calls get the same canvas.
  if (!canvas_) canvas_ = Node::Create("AccountsCanvas");
  canvas_->KeepAcrossScenes();
  return canvas_;
}

void RecordingWindows::ShowLoadingWindow(const Ref<Node>&, float destroyTime) {
  Note("loading " + NumberText(destroyTime));
}

void RecordingWindows::ShowDialogWindow(const Ref<Node>&, const std::string& title, const std::string& content,
                                        const Action& onConfirm, const Action& onCancel, Option) {
  Note("dialog " + title + "|" + content);
  // Only the latest dialog's actions are kept; a new dialog replaces them.
  confirm_ = onConfirm;
  cancel_ = onCancel;
}

// Recorded like a plain dialog; the buttons' captions are not noted.
void RecordingWindows::ShowLabelledDialogWindow(const Ref<Node>& parent, const std::string& title,
                                                const std::string& content, const Button& confirm,
                                                const Button& cancel) {
  ShowDialogWindow(parent, title, content, confirm.OnClick, cancel.OnClick, Option::Both);
}

// Taken by value: the action may open another dialog, which overwrites confirm_ and cancel_ while
// it is still running.
void RecordingWindows::Press(Action button) {
  if (button) button();
}

TestAccounts::TestAccounts(TestRuntime& runtime, const std::vector<TestAgent>& agents,
                           ViviRor::Config::GameConfig config)
    : runtime_(runtime), core_(runtime, agents, std::move(config)), service_(core_.Backend()) {
  Bootstrap();
}

void TestAccounts::Start() {
  core_.Start();
  Bootstrap();
}

void TestAccounts::Bootstrap() {
  // Windows that are already provided stay, so a test can put its own in place before Start.
  if (!runtime_->Find<IAccountWindows>()) runtime_->Provide<IAccountWindows>(std::make_shared<RecordingWindows>());
  runtime_->Provide<AccountSdk>(AccountSdk::Bootstrap({core_.Shared(), core_->GameConfig}));
}

TestAccounts::User TestAccounts::SignIn(const std::string& account, const std::string& password) {
  // The account has to exist at the service before the login asks for it. The login's result is
  // not looked at here; a failure shows in SignedInUser.
  service_.AddAccount(account, password);
  // Past the controller, so that the limiter does not count it.
  runtime_.Await(runtime_->Get<Services::Accounts::PasswordAuthService>().BaseLogin(account, password, true));
  return SignedInUser();
}

TestAccounts::User TestAccounts::SignIn(ViviRor::Config::UniversalSdkType type, const std::string& payload) {
  // The agent's reply is set up before Login starts, so it is there when the agent is called. A
  // type without an agent goes straight to Login.
  if (const auto agent = core_.Hub()->GetAccountAgent(type))
    core_.Hub().Reply(agent, "callLogin", "recvLogin", payload);
  runtime_.Await((*this)->Login(type)).Unwrap();
  runtime_.Settle();
  return SignedInUser();
}

TestAccounts::User TestAccounts::SignedInUser() const {
  if (!(*this)->StateManager->HasLoggedIn()) throw InvalidOperationError("The sign-in failed.");
  // The pointer cast gives null for windows of another type, which have no record to take.
  if (auto* recording = dynamic_cast<RecordingWindows*>(&IAccountWindows::Instance())) recording->Take();
  return (*this)->GetUserInfo();
}

// Throws std::bad_cast if the test has provided windows of another type.
RecordingWindows& TestAccounts::Windows() { return dynamic_cast<RecordingWindows&>(IAccountWindows::Instance()); }

}  // namespace Tavimor::Testing
