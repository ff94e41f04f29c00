#pragma once

#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "sdkkit/common.h"

namespace ViviRor {

enum class PopWindowType { SingleOption, DoubleOption };

/// The SDK's pop-up: a title, a text and one or two buttons. A click runs the button's action and then closes the
/// window, so an action that throws leaves it open. Main thread only.
class TVPopWindowView : public Component {
 public:
  /// Read once, before the first frame.
  PopWindowType type = PopWindowType::SingleOption;

  void Init(std::string title, std::string content, std::string confirmText, std::string cancelText,
            PopWindowType windowType, std::function<void()> confirmCallbcak, std::function<void()> cancelCallback);
  void SetTitle(std::string title);
  void SetContent(std::string content);
  void SetButton(std::string confirmText, std::string cancelText);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Answer(std::function<void()> action);

  Ref<Ui::Text> m_titletext;
  Ref<Ui::Text> m_content;
  Ref<Ui::Button> m_confirmBtn;
  Ref<Ui::Text> m_confirmText;
  Ref<Ui::Button> m_cancelBtn;
  Ref<Ui::Text> m_cancelText;
  std::function<void()> m_oncConfirmClick;
  std::function<void()> m_onCancelClick;
};

}  // namespace ViviRor
