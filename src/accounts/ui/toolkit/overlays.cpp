#include "accounts/ui/toolkit/overlays.h"

#include <cmath>

#include "accounts/sdk/utils/resources.h"
#include "base/text.h"
#include "platform/device/device.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"
#include "platform/ui/localized_text.h"

namespace Tavimor::Services::Accounts::Utils::UI {
namespace {

using CommonUiUtil::DialogButton;
using CommonUiUtil::DialogOption;

constexpr const char* kLoadingName = "ui_loading";
constexpr size_t kLongestCentredContent = 28;
constexpr float kSlideSeconds = 0.25f;
constexpr float kSlideStep = 0.07f;

Template LoadResource(std::string_view path) {
  Template found = ResourcesHelper::Instance().Load(path);
  if (!found) throw MissingError(fmt::format("The account SDK's resources have no \"{}\".", path));
  return found;
}

/// Toasts are frequent, so their template is read once.
struct ToastTemplate {
  Template Loaded = LoadResource("AccountSdkPrefabs/temp_message");
};

void Relabel(Ui::Button& button, const std::string& caption) {
  const Ref<Ui::Text> label = button.Label();
  // A change of language would bring the template's caption back.
  if (const auto term = label->Find<Ui::LocalizedText>()) term->Remove();
  label->SetValue(caption);
  button.Owner().SetActive(!caption.empty());
}

/// Where a toast rests: at the top edge, but in portrait clear of a notch.
float RestingHeight() {
  const ScreenInfo screen = Device::Instance().Screen();
  if (screen.Orientation != ScreenOrientation::Portrait) return 0;
  return static_cast<float>(-std::abs(screen.Height - (screen.SafeArea.Y + screen.SafeArea.Height))) * 0.5f;
}

/// Approaches the target by a share of the distance in each frame, and then snaps to it.
Task<> Slide(Ref<Ui::Rect> rect, float target, CancellationToken token) {
  Vec2& position = rect->AnchoredPosition;
  for (float elapsed = 0; elapsed <= kSlideSeconds;) {
    elapsed += Runtime::Current().Time().UnscaledDelta;
    position = {0, position.y + (target - position.y) * kSlideStep};
    co_await NextFrame(token);
  }
  position = {0, target};
}

}  // namespace

// The loading window

void AccountServiceAutoDestroy::OnTaken() {
  if (d_time >= 0 && !destruction_.IsRunning()) destruction_ = CallAfter(d_time, [this] { DoDestory(); });
}

void AccountServiceAutoDestroy::DeclareFields(Fields& fields) { fields.Add("d_time", d_time); }

void UiUtil::ShowLoadingWindow(const Ref<Node>& parent, float destroyTime) {
  Ref<Node> window = parent->Find(kLoadingName);
  if (!window) window = InstantiateResource(uiLoadingPath, parent);
  window->SetName(kLoadingName);
  const auto lifetime = window->Require<AccountServiceAutoDestroy>();
  lifetime->CancelDestroy();
  lifetime->d_time = destroyTime;
  lifetime->OnTaken();
}

void UiUtil::HideLoadingWindow(const Ref<Node>& parent) {
  if (const Ref<Node> window = parent->Find(kLoadingName)) window->Destroy();
}

// Dialogs

Ref<UIWindowDialog> UIWindowDialog::ShowDialog(const Ref<Node>& parent, std::string_view title,
                                               std::string_view content, Action onConfirm, Action onCancel,
                                               DialogOption hideConfirmOrCancel) {
  const Ref<Node> node = UiUtil::InstantiateResource("AccountSdkPrefabs/window_dialog", parent);
  node->Position = Vec3(0);
  node->Scale = Vec3(1);

  const auto dialog = node->Require<UIWindowDialog>();
  dialog->titleText->SetValue(ReplaceAll(title, "\\n", "\n"));
  dialog->contentText->SetValue(ReplaceAll(content, "\\n", "\n"));
  const bool centred = Utf16Length(dialog->contentText->Value()) <= kLongestCentredContent;
  dialog->SetContentAnchor(centred ? Ui::Alignment::MiddleCenter : Ui::Alignment::MiddleLeft);
  dialog->on_confirm_ = std::move(onConfirm);
  dialog->on_cancel_ = std::move(onCancel);
  dialog->AgreeBtn->Owner().SetActive(hideConfirmOrCancel != DialogOption::OnlyDisAgreeBtn);
  dialog->DisAgreeBtn->Owner().SetActive(hideConfirmOrCancel != DialogOption::OnlyAgreeBtn);
  return dialog;
}

Ref<UIWindowDialog> UIWindowDialog::ShowNewDialog(const Ref<Node>& parent, std::string_view title,
                                                  std::string_view content, const DialogButton& agree,
                                                  const DialogButton& disagree) {
  const auto dialog = ShowDialog(parent, title, content, agree.OnClick, disagree.OnClick, DialogOption::Both);
  Relabel(*dialog->AgreeBtn, agree.Text);
  Relabel(*dialog->DisAgreeBtn, disagree.Text);
  return dialog;
}

void UIWindowDialog::OnCreate() {
  Background = Require<Ui::Image>("DialogContent");
  titleText = Require<Ui::Text>("DialogContent/Title");
  titleImage = titleText->Require<Ui::Image>("Image");
  contentText = Require<Ui::Text>("DialogContent/Content");
  AgreeBtn = Require<Ui::Button>("DialogContent/Btns/AgreeBtn");
  DisAgreeBtn = Require<Ui::Button>("DialogContent/Btns/DisAgreeBtn");
  AgreeBtn->Clicked.Add([this] { CloseAfter(on_confirm_); });
  DisAgreeBtn->Clicked.Add([this] { CloseAfter(on_cancel_); });
}

void UIWindowDialog::CloseAfter(const Action& action) {
  if (action) action();
  Owner().Destroy();
}

UIWindowDialog& UIWindowDialog::SetTitleImage(Ui::Sprite sprite, bool imageActive) {
  titleImage->Picture = std::move(sprite);
  titleImage->Owner().SetActive(imageActive);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetBackground(Ui::Sprite sprite) {
  Background->Picture = std::move(sprite);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetTitleActive(bool active) {
  titleText->Owner().SetActive(active);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetTitleText(std::string text, float lineSpace) {
  titleText->SetValue(std::move(text));
  titleText->LineSpacing = lineSpace;
  return *this;
}

UIWindowDialog& UIWindowDialog::SetContentText(std::string text, float lineSpace) {
  contentText->SetValue(std::move(text));
  contentText->LineSpacing = lineSpace;
  return *this;
}

UIWindowDialog& UIWindowDialog::SetContentAnchor(Ui::Alignment anchor) {
  contentText->Align = anchor;
  return *this;
}

UIWindowDialog& UIWindowDialog::SetBgWidth(float width) {
  Ui::Rect::Of(Background->Owner())->SizeDelta.x = width;
  return *this;
}

void UIWindowDialog::DeclareFields(Fields& fields) {
  fields.Add("ErrSprite", ErrSprite).Add("NormalSprite", NormalSprite);
}

Ref<UIWindowDialog> UiUtil::ShowDialogWindow(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                             Action onConfirm, Action onCancel, DialogOption hideConfirmOrCancel) {
  return UIWindowDialog::ShowDialog(parent, title, content, std::move(onConfirm), std::move(onCancel),
                                    hideConfirmOrCancel);
}

Ref<UIWindowDialog> UiUtil::ShowDialogWindow(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                             const DialogButton& onConfirm, const DialogButton& onCancel) {
  return UIWindowDialog::ShowNewDialog(parent, title, content, onConfirm, onCancel);
}

// Toasts

void UITempMsg::ShowTmpMsg(const Ref<Node>& canvas, std::string msg, float seconds) {
  const Ref<Node> toast = Runtime::Current().Get<ToastTemplate>().Loaded.Instantiate(canvas);
  toast->Require<UITempMsg>()->ShowMsg(std::move(msg), seconds);
}

void UITempMsg::ShowMsg(std::string msg, float seconds) {
  text->SetValue(std::move(msg));
  Appear(seconds, WhileAlive());  // also under a hidden canvas, where it would otherwise stay for good
}

Task<> UITempMsg::Appear(float seconds, CancellationToken token) {
  const Ref<Ui::Rect> rect = Ui::Rect::Of(Owner());
  const float hidden = rect->AnchoredPosition.y;
  co_await Slide(rect, RestingHeight(), token);
  co_await WaitUnscaledSeconds(seconds, token);
  co_await Slide(rect, hidden, token);
  Owner().Destroy();
}

void UITempMsg::DeclareFields(Fields& fields) { fields.Add("text", text); }

// Shared with the views

Ref<Node> UiUtil::InstantiateResource(std::string_view path, const Ref<Node>& parent) {
  return LoadResource(path).Instantiate(parent);
}

void UiUtil::LimitInputFieldLength(Ui::InputField& field, std::string_view data, uint8_t length) {
  field.SetValue(std::string(Utf16Prefix(data, length)));
}

}  // namespace Tavimor::Services::Accounts::Utils::UI
