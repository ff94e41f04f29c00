#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "accounts/sdk/utils/resources.h"
#include "accounts/ui/register.h"
#include "accounts/ui/toolkit/easing.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/toolkit/view.h"
#include "accounts/ui/toolkit/widgets.h"
#include "support/player.h"
#include "support/test_runtime.h"

namespace Tavimor::Services::Accounts::Utils::UI {
namespace {

using namespace Testing::Player;

class AccountToolkitTest : public testing::Test {
 protected:
  AccountToolkitTest() {
    RegisterAccountUi();
    ResourcesHelper::Instance().Inject(std::make_shared<ConcreteResources>());
  }
  Ref<Node> Build(std::string_view json) const { return Template("Panel", json).Instantiate(canvas); }

  Testing::TestRuntime runtime;
  Ref<Node> canvas = Node::Create("Canvas");
};

TEST_F(AccountToolkitTest, BackHidesTheTopViewAndPassesOverOneThatThrows) {
  struct Broken : BaseUIView {
    bool OnEvent(NavigationEvent) override { throw InvalidOperationError("broken view"); }
  };
  const auto lower = Node::Create()->Add<BaseUIView>(), upper = Node::Create()->Add<BaseUIView>();
  const auto broken = Node::Create()->Add<Broken>();
  for (const Ref<BaseUIView>& view : {lower, upper, upper, Ref<BaseUIView>(broken)}) view->ShowView();

  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  EXPECT_TRUE(lower->Active() && !upper->IsLive());
  EXPECT_TRUE(runtime.Log().Contains("broken view"));
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  EXPECT_FALSE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  ViewManager::AddPersistView(lower.Shared());
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Home));
  EXPECT_EQ(ViewManager::PopView(), broken.Shared());
  EXPECT_THROW(ViewManager::PeekView(), InvalidOperationError);
}

TEST_F(AccountToolkitTest, ThereIsOneLoadingWindowWhoseTimeRestarts) {
  UiUtil::ShowLoadingWindow(canvas, -1);
  UiUtil::HideLoadingWindow(canvas);
  UiUtil::ShowLoadingWindow(canvas, 1);
  runtime.Advance(900ms);
  UiUtil::ShowLoadingWindow(canvas, 2);
  EXPECT_EQ(canvas->Children().size(), 1u);
  EXPECT_NEAR(ToSeconds(runtime.AdvanceUntil([] { return !Sees("ui_loading"); })), 2, 0.05);
}

TEST_F(AccountToolkitTest, ADialogStaysOpenWhileItsActionThrows) {
  int clicks = 0;
  const Action failsOnce = [&] {
    if (++clicks == 1) throw InvalidOperationError("not yet");
  };
  UiUtil::ShowDialogWindow(canvas, "a\\nb", std::string(29, 'x'), {"Go", failsOnce}, {});
  EXPECT_EQ(Read("Title"), "a\nb");
  EXPECT_EQ(At("Content")->Require<Ui::Text>()->Align, Ui::Alignment::MiddleLeft);
  EXPECT_FALSE(Sees("DisAgreeBtn"));
  Click("AgreeBtn");
  EXPECT_EQ(Read("AgreeBtn"), "Go");
  Click("AgreeBtn");
  EXPECT_EQ(Screen(), "");
}

TEST_F(AccountToolkitTest, AToastRestsBelowTheNotchAndLeaves) {
  runtime.Device().SetScreen({1080, 1920, ScreenOrientation::Portrait, {0, 0, 1080, 1832}});
  UITempMsg::ShowTmpMsg(canvas, "Hello", 1);
  runtime.Advance(500ms);
  EXPECT_EQ(Ui::Rect::Of(*At("temp_message"))->AnchoredPosition, Vec2(0, -44));
  EXPECT_NEAR(ToSeconds(runtime.AdvanceUntil([] { return !Sees("temp_message"); })), 1, 0.1);
}

TEST_F(AccountToolkitTest, AgreeingWaitsForTheCountdownButNotForOneThatWasCutShort) {
  const auto panel = Build(R"({"DelayConfirm": {"AgreeButton": "Yes", "DisagreeButton": "No"},
      "/Yes": {"Button": {}, "Text": ""}, "/No": {"Button": {}, "Text": ""}})")
                         ->Require<DelayConfirm>();
  std::string agreed;
  panel->ShowDelayConfirm("", "", [&] { agreed += "first"; }, {}, 3, "Go", "Stop");
  runtime.Advance(1100ms);
  Click("Yes");
  EXPECT_EQ(Read("Yes"), "Go(2)");
  Click("No");
  panel->ShowDelayConfirm("", "", [&] { agreed += "second"; }, {}, 0, "Go", "Stop");
  Click("Yes");
  EXPECT_EQ(agreed, "second");
}

TEST_F(AccountToolkitTest, SmallWidgetsWorkFromATemplate) {
  const Ref<Node> panel = Build(R"({"/Field": {"InputField": "abc"}, "/Hold": {"LongTouch": 0.5},
      "/Eye": {"Button": {}, "UITrick": ["../Field"]},
      "/Spin": {"Image": "", "SimpleAnimator": {"image": ".", "sprites": ["1", "2", "3"], "isRepeat": false}}})");
  std::vector<bool> touches;
  panel->Require<LongTouch>("Hold")->onLongTouch.Add([&](bool held) { touches.push_back(held); });
  for (const Duration held : {400ms, 400ms, 900ms}) {
    Press("Hold");
    runtime.Advance(held);
    Release("Hold");
  }
  EXPECT_EQ(touches, (std::vector{true, false}));
  EXPECT_EQ(panel->Require<Ui::Image>("Spin")->Picture, "3");

  Click("Eye");
  EXPECT_EQ(Read("Field"), "abc");
  At("Eye")->SetActive(false);
  EXPECT_EQ(Read("Field"), "***");
}

using namespace Sdk::UI::Tween::EaseMethods;
using Sdk::UI::Tween::EaseStyle;

TEST(Easing, EveryStyleHasItsEndsAndItsShape) {
  // The share of the way at a quarter and at three quarters of the time, in the order of the styles.
  const Vec2 shares[] = {
      // clang-format off
      {0.25, 0.75},  // Linear
      {0.25, 0.75}, {0.25, 0.75}, {0.25, 0.75},  // Linear
      {-0.06414, 0.18259}, {0.81741, 1.06414}, {-0.09968, 1.09968},  // Back
      {0.02734, 0.52734}, {0.47266, 0.97266}, {0.11719, 0.88281},  // Bounce
      {0.03175, 0.33856}, {0.66144, 0.96825}, {0.06699, 0.93301},  // Circle
      {0.01562, 0.42188}, {0.57812, 0.98438}, {0.0625, 0.9375},  // Cubic
      {-0.00552, 0.08839}, {0.91161, 1.00552}, {0.01197, 0.98803},  // Elastic
      {0.00452, 0.17578}, {0.82322, 0.99448}, {0.01562, 0.98438},  // Expo
      {0.0625, 0.5625}, {0.4375, 0.9375}, {0.125, 0.875},  // Quad
      {0.00391, 0.31641}, {0.68359, 0.99609}, {0.03125, 0.96875},  // Quart
      {0.00098, 0.2373}, {0.7627, 0.99902}, {0.01562, 0.98438},  // Quint
      {0.07612, 0.61732}, {0.38268, 0.92388}, {0.14645, 0.85355},  // Sine
      {0.00098, 0.2373}, {0.7627, 0.99902}, {0.01562, 0.98438},  // Strong
      // clang-format on
  };
  for (int style = 0; style < std::ssize(shares); ++style) {
    const auto ease = GetEase(EaseStyle(style));
    EXPECT_NEAR(ease(0, 2, 10, 4), 2, 1e-4) << style;
    EXPECT_NEAR(ease(1, 2, 10, 4), 2 + 10 * shares[style].x, 1e-3) << style;
    EXPECT_NEAR(ease(3, 2, 10, 4), 2 + 10 * shares[style].y, 1e-3) << style;
    EXPECT_NEAR(ease(4, 2, 10, 4), EaseStyle(style) == EaseStyle::ExpoEaseIn ? 11.99 : 12, 1e-4) << style;
  }
  EXPECT_FALSE(GetEase(EaseStyle(std::size(shares))));
}

TEST(Easing, VectorsOvershootAndRotationsDoNot) {
  EXPECT_NEAR(EaseVector2(BackEaseOut, Vec2(0), Vec2(1), 0.6f, 1).x, 1.0994, 1e-4);
  const glm::quat turned = glm::angleAxis(1.f, Vec3(0, 0, 1));
  EXPECT_NEAR(glm::angle(EaseQuaternion(BackEaseOut, glm::quat(1, 0, 0, 0), turned, 0.6f, 1)), 1, 1e-4);
  EXPECT_EQ(EasedLerp(QuadEaseIn, 2, 6, 0.5f), 3);
  EXPECT_EQ(FromScalingAnimationCurve([](float time) { return time; })(1, 2, 6, 0), 6);
  EXPECT_EQ(CubicBezier(0, 0, 1, 1)(1, 2, 6, 2), 5);
}

}  // namespace
}  // namespace Tavimor::Services::Accounts::Utils::UI
