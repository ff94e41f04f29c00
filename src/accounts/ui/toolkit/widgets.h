#pragma once

#include <string>
#include <vector>

#include "accounts/sdk/common.h"
#include "platform/scene/wired_event.h"
#include "platform/ui/controls.h"
#include "sdkkit/ui/singleton.h"

// Small components for templates, which set their public fields under the same names. Main thread only.
namespace Tavimor::Services::Accounts::Utils::UI {

/// A confirmation panel whose agree button works only after a countdown. Each of its widgets may be absent.
class DelayConfirm : public Component {
 public:
  bool NeedDealyTime = true;
  /// In real seconds.
  int DelayTime = 0;
  std::string DefaultAgreeBtnString = "是";
  std::string DefaultDisAgreeBtnString = "不是";
  Ref<Ui::Text> ContentText, ConfirmText;
  Ref<Ui::Button> AgreeButton, DisagreeButton;
  WiredEvent<> afterAgreeClick, afterDisagreeClick;

  /// Fills the panel and opens it. The two actions replace those of an earlier call.
  void ShowDelayConfirm(std::string desc, std::string confirmContent, Action agreeAction, Action disagreeAction,
                        int delaySeconds, std::string agreeBtnString, std::string disagreeBtnString);
  void OnClickAgree();
  void OnClickDisagree();

  void DeclareFields(Fields& fields) override;

 private:
  void OnStart() override;
  void OnEnable() override { countdown_ = Run(&DelayConfirm::ReadTimeReducing); }
  void Release() override;
  Task<> ReadTimeReducing(CancellationToken token);
  void UpdateTimeText();

  int _checkTime = 0;
  Routine countdown_;
  Subscription agree_action_, disagree_action_;
};

/// Tells when a press on its node becomes long (true), and when such a press ends (false).
class LongTouch : public Component, public Ui::PointerHandler {
 public:
  Event<bool> onLongTouch;
  /// In real seconds.
  float longTouchTime = 0;

  void OnPointerDown(Vec2) override { touching = Run(&LongTouch::Touching); }
  void OnPointerUp(Vec2) override;

  void DeclareFields(Fields& fields) override;

 private:
  void Release() override { onLongTouch.Clear(); }
  Task<> Touching(CancellationToken token);

  bool longTouched = false;
  Routine touching;
};

/// Shows its sprites in turn on an image, for as long as it is enabled.
class SimpleAnimator : public Component {
 public:
  std::vector<Ui::Sprite> sprites;
  Ref<Ui::Image> image;
  bool isRepeat = true;
  /// In seconds of game time.
  float interval = 0.1f;

  void DeclareFields(Fields& fields) override;

 private:
  void OnEnable() override { Run(&SimpleAnimator::Animator); }
  Task<> Animator(CancellationToken token);
};

/// A button with two states, which reveals password fields while `Clicked`. It masks them again when it is disabled.
class UITrick : public Component {
 public:
  enum class State { Unclick, Clicked };

  Ui::Sprite UnClickSprite, ClickSprite;
  /// Is shown while `Clicked`.
  Ref<Node> ShowOrHideGa;
  std::vector<Ref<Ui::InputField>> ClearOrCipherInputField;
  /// Unless they are set: the button on this node, and the image on the button's.
  Ref<Ui::Button> button;
  Ref<Ui::Image> SpriteImage;

  State MyState() const { return _state; }
  void SetMyState(State state);

  void DeclareFields(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnDisable() override { SetMyState(State::Unclick); }
  void OnDestroy() override { clicks_.Reset(); }
  void HandleTrick() { SetMyState(_state == State::Clicked ? State::Unclick : State::Clicked); }

  State _state = State::Unclick;
  Subscription clicks_;
};

}  // namespace Tavimor::Services::Accounts::Utils::UI

namespace ViviRor::Util::UI {

/// A process-wide component, on whose node the game may keep its input handling.
class InputManager : public Singleton<InputManager> {};

}  // namespace ViviRor::Util::UI
