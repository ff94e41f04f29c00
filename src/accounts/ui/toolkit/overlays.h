#pragma once

#include <string>
#include <string_view>

#include "accounts/sdk/hooks/common_ui_util.h"
#include "platform/ui/controls.h"

// What comes and goes over the account canvas: the loading window, dialogs and toasts. Main thread only.
namespace Tavimor::Services::Accounts::Utils::UI {

/// Destroys its node after a while. It arms itself in its first frame.
class AccountServiceAutoDestroy : public Component {
 public:
  /// Seconds of game time from the arming; a negative number means never.
  float d_time = 1;

  /// Arms it, unless it is armed.
  void OnTaken();
  void CancelDestroy() { destruction_.Stop(); }
  void DoDestory() { Owner().Destroy(); }

  void DeclareFields(Fields& fields) override;

 private:
  void OnStart() override { OnTaken(); }

  Routine destruction_;
};

/// A dialog with two buttons, either of which closes it. It stays open if the button's action throws.
class UIWindowDialog : public Component {
 public:
  /// In the title and the content, a written "\n" becomes a line break.
  static Ref<UIWindowDialog> ShowDialog(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                        Action onConfirm, Action onCancel,
                                        CommonUiUtil::DialogOption hideConfirmOrCancel);
  /// A button without a text is hidden.
  static Ref<UIWindowDialog> ShowNewDialog(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                           const CommonUiUtil::DialogButton& agree,
                                           const CommonUiUtil::DialogButton& disagree);

  UIWindowDialog& SetTitleImage(Ui::Sprite sprite, bool imageActive);
  UIWindowDialog& SetBackground(Ui::Sprite sprite);
  UIWindowDialog& SetTitleActive(bool active);
  UIWindowDialog& SetTitleText(std::string text, float lineSpace);
  UIWindowDialog& SetContentText(std::string text, float lineSpace);
  UIWindowDialog& SetContentAnchor(Ui::Alignment anchor);
  UIWindowDialog& SetBgWidth(float width);

  void DeclareFields(Fields& fields) override;

  /// For the game's use with the setters.
  Ui::Sprite ErrSprite;
  Ui::Sprite NormalSprite;

 private:
  void OnCreate() override;
  void CloseAfter(const Action& action);

  Ref<Ui::Image> Background, titleImage;
  Ref<Ui::Text> titleText, contentText;
  Ref<Ui::Button> AgreeBtn, DisAgreeBtn;
  Action on_confirm_, on_cancel_;
};

/// A toast: it slides in from the top edge, stays, slides out and destroys itself. Toasts do not queue.
class UITempMsg : public Component {
 public:
  static void ShowTmpMsg(const Ref<Node>& canvas, std::string msg, float seconds);
  /// The seconds are real ones, whatever the time scale.
  void ShowMsg(std::string msg, float seconds);

  void DeclareFields(Fields& fields) override;

 private:
  Task<> Appear(float seconds, CancellationToken token);

  Ref<Ui::Text> text;
};

namespace UiUtil {

inline constexpr std::string_view uiLoadingPath = "AccountSdkPrefabs/ui_loading";

/// Builds a template of the account SDK's resources as the last child of `parent`. Throws `MissingError` without one.
Ref<Node> InstantiateResource(std::string_view path, const Ref<Node>& parent = {});

/// A parent has at most one loading window: showing it again only restarts its time. Both throw `MissingError` without
/// a parent.
void ShowLoadingWindow(const Ref<Node>& parent, float destroyTime);
void HideLoadingWindow(const Ref<Node>& parent);

Ref<UIWindowDialog> ShowDialogWindow(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                     Action onConfirm, Action onCancel, CommonUiUtil::DialogOption hideConfirmOrCancel);
Ref<UIWindowDialog> ShowDialogWindow(const Ref<Node>& parent, std::string_view title, std::string_view content,
                                     const CommonUiUtil::DialogButton& onConfirm,
                                     const CommonUiUtil::DialogButton& onCancel);

inline void SetInputFieldInvisible(Ui::InputField& field) { field.SetMasked(true); }
inline void SetInputFieldVisible(Ui::InputField& field) { field.SetMasked(false); }
/// Puts at most `length` UTF-16 units of `data` into the field.
void LimitInputFieldLength(Ui::InputField& field, std::string_view data, uint8_t length);

template <typename T>
Ref<T> GetOrAddComponent(const Ref<Node>& node) {
  return node->FindOrAdd<T>();
}

}  // namespace UiUtil
}  // namespace Tavimor::Services::Accounts::Utils::UI
