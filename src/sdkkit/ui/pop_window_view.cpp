/*
 * Runs one pop-up from creation to click. `OnCreate` finds the controls in the prefab and hooks
 * the buttons, `Init` then fills in texts and actions, and `OnStart` lays the buttons out for the
 * chosen type. A click ends in `Answer`, which destroys the window.
 */
#include "sdkkit/ui/pop_window_view.h"

namespace ViviRor {
namespace {

constexpr float kLoneButtonX = -135;

}  // namespace

// Needs `OnCreate` to have run, since the setters write through the controls found there.
void TVPopWindowView::Init(std::string title, std::string content, std::string confirmText, std::string cancelText,
                           PopWindowType windowType, std::function<void()> confirmCallbcak,
                           std::function<void()> cancelCallback) {
  SetTitle(std::move(title));
  SetContent(std::move(content));
  SetButton(std::move(confirmText), std::move(cancelText));
  m_onCancelClick = std::move(cancelCallback);
  m_oncConfirmClick = std::move(confirmCallbcak);
  // `OnStart` reads this once, so a later `Init` can change texts and actions but not the number
  // of buttons.
  type = windowType;
}

void TVPopWindowView::SetTitle(std::string title) { m_titletext->SetValue(std::move(title)); }

void TVPopWindowView::SetContent(std::string content) { m_content->SetValue(std::move(content)); }

void TVPopWindowView::SetButton(std::string confirmText, std::string cancelText) {
  m_confirmText->SetValue(std::move(confirmText));
  m_cancelText->SetValue(std::move(cancelText));
}

void TVPopWindowView::OnCreate() {
  m_titletext = Require<Ui::Text>("title");
  m_content = Require<Ui::Text>("content/Text");

  m_confirmBtn = Require<Ui::Button>("content/confirmButton");
  m_confirmText = m_confirmBtn->Require<Ui::Text>("Text");
  // The handler reads the member at the time of the click, so the action may be set after the hook
  // is made.
  m_confirmBtn->Clicked.Add([this] { Answer(m_oncConfirmClick); });

  m_cancelBtn = Require<Ui::Button>("content/cancelButton");
  m_cancelText = m_cancelBtn->Require<Ui::Text>("Text");
  m_cancelBtn->Clicked.Add([this] { Answer(m_onCancelClick); });
}

void TVPopWindowView::OnStart() {
  if (type != PopWindowType::SingleOption) return;
  m_cancelBtn->Owner().SetActive(false);
  // Moves the button sideways only; its height in the layout stays as the prefab has it.
  Ui::Rect::Of(m_confirmBtn->Owner())->AnchoredPosition.x = kLoneButtonX;
}

void TVPopWindowView::OnDestroy() {
  // Releases whatever the actions have captured. An action that is running is not affected, as
  // `Answer` holds its own copy.
  m_oncConfirmClick = nullptr;
  m_onCancelClick = nullptr;
}

// The action is a copy, because it may destroy this window and with it the stored one.
void TVPopWindowView::Answer(std::function<void()> action) {
  if (action) action();
  Owner().Destroy();
}

}  // namespace ViviRor
