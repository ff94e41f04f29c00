#include "accounts/ui/views/account_dropdown.h"

#include <algorithm>

#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/views/rules.h"
#include "base/json/json.h"
#include "base/text.h"
#include "core/libs/log_helper.h"
#include "core/service/service_core.h"
#include "platform/scene/fields.h"

namespace Tavimor::Services::Accounts::Sdk::UI {
namespace {

constexpr float kRowHeight = 50;
constexpr size_t kRowsWithoutScrolling = 3;
constexpr double kReopenSeconds = 0.2;

Core::Libs::SdkCache& GameCache() { return *Rules::Manager().Core->Cache; }

/// A damaged list counts as empty, or it would keep the login view from opening for good.
std::vector<std::string>& UsedAccounts() {
  try {
    return GameCache().UsedAccounts();
  } catch (const Json::JsonError&) {
    Log::Exception(std::current_exception());
    GameCache().SetUsedAccounts({});
    return GameCache().UsedAccounts();
  }
}

}  // namespace

void AccountDropdown::InitView() {
  accountsDropdown = Require<Ui::Dropdown>();
  Listen(accountsDropdown->Changed.Subscribe(std::bind_front(&AccountDropdown::OnDropdownValueChanged, this)));
  ViewLoadAccounts();
  Listen(SdkEvents::Instance().LoginResultAction.Subscribe(std::bind_front(&AccountDropdown::LoginResult, this)));
  UiUtil::GetOrAddComponent<DropDownItemRemove>(Require("Template")->Require("Viewport/Content/Item/Button"))
      ->SetDropDown(accountsDropdown);
  BaseUIView::InitView();
}

void AccountDropdown::ViewLoadAccounts() {
  accountsDropdown->SetOptions({});  // so that the choice is the first account again
  const std::vector<std::string>& accounts = UsedAccounts();
  if (accounts.empty()) return;
  accountsDropdown->SetOptions(accounts);
  const auto rows = static_cast<float>(std::min(accounts.size(), kRowsWithoutScrolling));
  Ui::Rect::Of(*Require("Template"))->SizeDelta = {0, rows * kRowHeight};
}

void AccountDropdown::AddAccounts(const std::string& account) {
  if (account.empty()) return;
  std::vector<std::string> accounts{account};
  std::ranges::remove_copy(UsedAccounts(), std::back_inserter(accounts), account);
  Store(std::move(accounts));
}

void AccountDropdown::RemoveAccount(const std::string& account) {
  std::vector<std::string> accounts = UsedAccounts();
  std::erase(accounts, account);
  Store(std::move(accounts));
}

void AccountDropdown::Store(std::vector<std::string> accounts) {
  UsedAccounts() = std::move(accounts);
  GameCache().SaveUsedAccounts();
  ViewLoadAccounts();
}

void AccountDropdown::InvokeFirstValue() {
  EnsureInitialized();
  if (accountsDropdown->Options().empty()) return;
  const std::string first = accountsDropdown->Options().front();
  accountsDropdown->Changed.Raise(0);
  Note("InvokeFirstValue:" + first);
  OnValueChange.Raise(first);
}

void AccountDropdown::OnSelected() {
  if (TargetInputField && !accountsDropdown->Options().empty()) TargetInputField->SetValue(accountsDropdown->Chosen());
}

void AccountDropdown::OnDropdownValueChanged(int index) {
  const std::string account = accountsDropdown->Options().at(index);
  Note("OnDropdownValueChanged:" + account);
  OnValueChange.Raise(account);
}

void AccountDropdown::LoginResult(const AccountGenericResult& result) {
  if (result.IsOk()) AddAccounts(Rules::State().View.LastLoginAccount);
}

DropDownItemRemove& DropDownItemRemove::SetDropDown(Ref<Ui::Dropdown> dropdown) {
  _dropdown = std::move(dropdown);
  return *this;
}

void DropDownItemRemove::InitView() {
  Wire(Owner(), &DropDownItemRemove::RemoveDropDownItem);
  Owner().SetActive(false);
  BaseUIView::InitView();
}

void DropDownItemRemove::RemoveDropDownItem() {
  auto& log = Core::Libs::LogHelper::Instance();
  std::vector<std::string> options = _dropdown->Options();
  log.LogError("before remove:" + Join(options, ","));
  const size_t index = Owner().Parent()->SiblingIndex() - 1;  // the hidden original comes first
  if (index < options.size()) options.erase(options.begin() + static_cast<std::ptrdiff_t>(index));
  log.LogError(Join(options, ","));
  _dropdown->SetOptions(std::move(options));

  // Closing the list destroys this button, so the call is the dropdown's.
  _dropdown->CallAfter(kReopenSeconds, [dropdown = _dropdown] { dropdown->Open(); });
  _dropdown->Close();
}

void DropDownItemRemove::DeclareFields(Fields& fields) { fields.Add("dropdown", _dropdown); }

}  // namespace Tavimor::Services::Accounts::Sdk::UI
