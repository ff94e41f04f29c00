#pragma once

#include <string>

#include "accounts/ui/views/form_view.h"

namespace Tavimor::Services::Accounts::Sdk::UI {

/// Fills the dropdown on its node with the accounts used on this device, most recent first, and records each password
/// sign-in there. Main thread only.
class AccountDropdown : public FormView, public Ui::PointerHandler {
 public:
  /// With the account that was chosen.
  Event<std::string> OnValueChange;
  /// Gets the chosen account when the dropdown is given the focus.
  Ref<Ui::InputField> TargetInputField;

  void InitView() override;
  void ViewLoadAccounts();
  /// Moves the account to the front. An empty one is ignored.
  void AddAccounts(const std::string& account);
  void RemoveAccount(const std::string& account);
  /// Announces the most recent account, if there is one, as chosen.
  void InvokeFirstValue();

  void OnSelected() override;

 private:
  void Release() override { OnValueChange.Clear(); }
  void OnDropdownValueChanged(int index);
  void LoginResult(const AccountGenericResult& result);
  void Store(std::vector<std::string> accounts);

  Ref<Ui::Dropdown> accountsDropdown;
};

/// The remove button of an item in an open list, hidden until the game shows it. It takes the item out of the shown
/// options, but not out of the stored accounts. Main thread only.
class DropDownItemRemove : public FormView {
 public:
  /// The copies in the open list inherit it.
  DropDownItemRemove& SetDropDown(Ref<Ui::Dropdown> dropdown);
  void InitView() override;
  void RemoveDropDownItem();

  void DeclareFields(Fields& fields) override;

 private:
  Ref<Ui::Dropdown> _dropdown;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
