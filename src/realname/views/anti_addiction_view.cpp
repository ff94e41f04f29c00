/*
 * Drives a single dialog whose mode decides which buttons are active. The buttons are wired once,
 * on creation, and each refresh sets the labels and switches the buttons on or off, so an open
 * dialog can change mode in place. A refresh also follows a change of language.
 */
#include "realname/views/anti_addiction_view.h"

#include "base/text.h"
#include "realname/account_link.h"

namespace Tavimor::RealName::UI {
namespace {

constexpr const char* kQuitButton = "content/buttonGroup/quitButton";
constexpr const char* kChangeAccountButton = "content/buttonGroup/changeAccountButton";
constexpr const char* kConfirmButton = "content/buttonGroup/confirmButton";

}  // namespace

Ref<AntiAddictionView> AntiAddictionView::Show(std::string desc, bool justShowNotice) {
  const Ref<AntiAddictionView> view = OverlayView::Show();
  // Showing the window may already have refreshed it with the former mode, so the new mode is
  // stored first and `RefreshView` is then called again.
  view->_justShowNotice = justShowNotice;
  view->RefreshDesc(std::move(desc));
  view->RefreshView();
  return view;
}

// `RefreshView` leaves this text alone, so after a change of language it stays as the caller
// passed it until the next `Show` or `RefreshDesc`.
void AntiAddictionView::RefreshDesc(std::string desc) { LabelOf("content/description")->SetValue(std::move(desc)); }

void AntiAddictionView::RefreshView() {
  DoLocalize(*LabelOf("title"), "realname/tips");
  RefreshButton(kQuitButton, "realname/exit_game", !_justShowNotice);
  RefreshButton(kChangeAccountButton, "cloudsave/logout", !_justShowNotice);
  RefreshButton(kConfirmButton, "realname/known", _justShowNotice);
}

void AntiAddictionView::DoLocalize(Ui::Text& label, std::string_view term, std::string_view term2) {
  // The blank test keeps the default, empty `term2` from being looked up as a key.
  Relabel(label, Term{term}.Localized() + (IsBlank(term2) ? "" : Term{term2}.Localized()));
}

void AntiAddictionView::RefreshButton(const std::string& path, std::string_view term, bool shown) {
  // A hidden button is labelled too; only its activity depends on the mode.
  DoLocalize(*LabelOf(path), term);
  Require(path)->SetActive(shown);
}

void AntiAddictionView::OnQuitClick() { Runtime::Current().RequestQuit(); }

void AntiAddictionView::OnChangeAccountClick() {
  Destroy();
  SignOut();
}

void AntiAddictionView::OnCreate() {
  OnClick(kQuitButton, &AntiAddictionView::OnQuitClick);
  OnClick(kChangeAccountButton, &AntiAddictionView::OnChangeAccountClick);
  OnClick(kConfirmButton, &AntiAddictionView::OnConfirmClick);
}

}  // namespace Tavimor::RealName::UI
