/*
 * Plays the kit's user interface in a test runtime: pop-ups, the loading spinner, singletons and
 * the adapters that change nodes when the device turns. Many nodes are built from JSON templates,
 * which refer to components by name, so the fixture registers the kit first. Turn sets an
 * orientation and runs a frame, in which the adapt manager tells the adapters of the change and
 * then of the layout that applies. Results are read through Player, from the nodes or from the
 * log.
 */
#include <gmock/gmock.h>

#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "platform/ui/controls.h"
#include "sdkkit/adapt/adapters.h"
#include "sdkkit/adapt/screen_adapt_component.h"
#include "sdkkit/register.h"
#include "sdkkit/ui/common_ui.h"
#include "sdkkit/ui/singleton.h"
#include "support/player.h"
#include "support/test_runtime.h"

namespace ViviRor {

// Declared outside the unnamed namespace because a test expects the full name "ViviRor.Compass" in
// the name of the node made for it.
class Compass : public Singleton<Compass> {};

namespace {

using namespace Testing;
using testing::ElementsAre;

class KitScreen : public testing::Test {
 protected:
  KitScreen() { RegisterSdkKit(); }

  static Ref<Node> Build(std::string_view json) { return Template("Root", json).Instantiate(); }
  static void LoadAnotherScene() { Scene::Instance().Load(Template("Next", "{}")); }

  void Turn(ScreenOrientation orientation) {
    runtime.Device().SetOrientation(orientation);
    runtime.Frame();
  }

  // Declared before the runtime so that it is destroyed after it: components in the scene hold a
  // reference to this list.
  std::vector<std::string> heard;
  TestRuntime runtime;
};

TEST_F(KitScreen, APopUpWithOneButtonClosesOnceItsActionHasSucceeded) {
  int clicks = 0;
  // The first click throws, which must leave the window open so that the player can try again.
  CommonUIUtils::ShowWindowOneButton("Notice", "Time is up", "OK", [&] {
    if (++clicks == 1) throw IoError("not now");
  });
  runtime.Frame();
  EXPECT_EQ(Player::Read("title") + ": " + Player::Read("content/Text"), "Notice: Time is up");
  EXPECT_FALSE(Player::Sees("cancelButton"));
  EXPECT_EQ(Player::At("confirmButton")->Require<Ui::Rect>()->AnchoredPosition, Vec2(-135, -130));

  // The event is raised directly here so that the exception reaches the test.
  EXPECT_THROW(Player::At("confirmButton")->Require<Ui::Button>()->Clicked.Raise(), IoError);
  Player::Click("confirmButton");
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(Player::Sees("TV_PopWindow"));
}

TEST_F(KitScreen, PopUpsStackAndEachKeepsItsOwnActions) {
  // The last two arguments are the actions of the confirm and the cancel button; a null action
  // just closes the window.
  CommonUIUtils::ShowWindowTwoButton("First", "", "Yes", "No", nullptr, [&] { heard.emplace_back("first"); });
  CommonUIUtils::ShowWindowTwoButton("Second", "", "Yes", "No", nullptr, [&] { heard.emplace_back("second"); });
  runtime.Frame();
  EXPECT_EQ(Player::Read("cancelButton"), "No");
  // This click closes the second window, which is on top, so the next one reaches the first
  // window.
  Player::Click("confirmButton");
  Player::Click("cancelButton");
  EXPECT_THAT(heard, ElementsAre("first"));
  EXPECT_FALSE(Player::Sees("TV_PopWindow"));
}

TEST_F(KitScreen, TheCanvasOutlivesScenesAndOnlyTheNextOneTakesANewOrder) {
  const Ref<Ui::Canvas> canvas = CommonUIUtils::GetSDKCanvas();
  // A canvas that exists keeps its order, even across a scene change. The 10 is remembered and
  // used once the old canvas is gone and a new one is made.
  CommonUIUtils::SetCanvasSortingOrder(10);
  LoadAnotherScene();
  EXPECT_EQ(CommonUIUtils::GetSDKCanvas()->SortingOrder, 32767);
  canvas->Owner().Destroy();
  EXPECT_EQ(CommonUIUtils::GetSDKCanvas()->SortingOrder, 10);
}

TEST_F(KitScreen, ThereIsOneSpinnerUntilItIsClosed) {
  // Hide does not create a spinner; with none there it returns an empty reference.
  EXPECT_FALSE(LoadingManager::Hide());
  const Ref<LoadingManager> first = LoadingManager::Instance();
  // Hiding keeps the spinner, so Instance and Show go on returning the same one. Only Close makes
  // room for a new one.
  EXPECT_EQ(LoadingManager::Hide(), first);
  EXPECT_FALSE(Player::Sees("Spinner 1"));
  EXPECT_EQ(LoadingManager::Instance()->Show(), first);
  EXPECT_TRUE(Player::Sees("SDKCanvas/Spinner 1"));

  first->Close();
  EXPECT_NE(LoadingManager::Instance(), first);
  EXPECT_EQ(CommonUIUtils::GetSDKCanvas()->Owner().Children().size(), 2U);
}

TEST_F(KitScreen, ASingletonIsTakenFromTheSceneOrElseMadeToLast) {
  Node::Create("Placed")->Add<Compass>();
  // With two in the scene the first is used and the second leads to an error in the log.
  Node::Create("Spare")->Add<Compass>();
  EXPECT_EQ(Compass::Inst().Owner().Name(), "Placed");
  EXPECT_TRUE(runtime.Log().Contains("[Singleton] Something went really wrong  - there should never be more than 1"));

  LoadAnotherScene();
  // Placed and Spare went with their scene, so this one is created, and it stays through the next
  // load.
  const Ref<Compass> made = Compass::Inst();
  EXPECT_EQ(made->Owner().Name(), "(singleton) ViviRor.Compass");
  LoadAnotherScene();
  EXPECT_EQ(Ref<Compass>(Compass::Inst()), made);
}

class Witness : public AdaptBase<ScrollRectConfig, Component> {
 public:
  explicit Witness(std::vector<std::string>& heard) : heard_(heard) {}

  void OnChange() override { heard_.push_back(Owner().Name() + " changes"); }
  void OnPortrait() override {
    heard_.push_back(Owner().Name() + " stands");
    // Leaving in the middle of a round tests that the manager still reaches the adapters that come
    // after this one.
    Owner().Destroy();
  }

 private:
  std::vector<std::string>& heard_;
};

TEST_F(KitScreen, AllAdaptersHearOfAChangeBeforeAnyHearsItsKindAlsoWhenSomeLeave) {
  // This adapter exists before the manager is set up and is also registered by hand, yet it hears
  // the change once.
  const Ref<Witness> early = Node::Create("early")->Add<Witness>(heard);
  AdaptManager::SetUp();
  Node::Create("late")->Add<Witness>(heard);
  AdaptManager::Instance()->Register(*early);
  runtime.Frame();
  EXPECT_THAT(heard, ElementsAre("early changes", "late changes"));

  heard.clear();
  // A square screen counts as portrait. Both witnesses destroy themselves in that round, so no
  // second round is heard, although the device also turns.
  runtime.Device().SetScreen({.Width = 1080, .Height = 1080});
  runtime.Frame();
  Turn(ScreenOrientation::LandscapeLeft);
  EXPECT_THAT(heard, ElementsAre("early changes", "late changes", "early stands", "late stands"));
}

TEST_F(KitScreen, AdaptersApplyTheStoredValuesOfEachOrientation) {
  AdaptManager::SetUp();
  const Ref<Node> root = Build(R"({
    "/Bare": {"CameraAdapt": {"PortraitConfig": 1}},
    "Camera": 5, "CameraAdapt": {"PortraitConfig": 9},
    "Canvas": {}, "CanvasAdapt": {"PortraitConfig": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 1}},
    "GridLayout": {}, "GridLayoutGroupAdapt": {"PortraitConfig": {"constraint": "FixedRows", "constraintCount": 3}},
    "ScrollArea": {}, "ScrollRectAdapt": {"PortraitConfig": {"vertical": true}},
    "Rect": [8, 8], "RectTransformAdapt": {"PortraitConfig": {"sizeDelta": [3, 4], "localPosition": 7, "localScale": 2}},
    "/Side": {"TransformAdapt": {"LandscapeConfig": {"isActive": true, "updateApply": true, "localPosition": 6},
                                 "PortraitConfig": {}}}})");
  const Ref<Node> side = root->Require("Side");
  // With updateApply the stored position is applied again in the next frame, which undoes this
  // move to 0.
  side->Position = Vec3(0);
  runtime.Frame();
  EXPECT_EQ(side->Position, Vec3(6));
  // There is no landscape entry for the camera, so its own value stays.
  EXPECT_EQ(root->Require<Render::Camera>()->OrthographicSize, 5);
  // Stores the current size of 8 by 8 as the landscape values; the turn back at the end of the
  // test relies on it.
  root->Require<RectTransformAdapt>()->Copy2LandscapeConfig();

  Turn(ScreenOrientation::Portrait);
  // An adapter without its component logs an error and does not keep the others from applying
  // theirs.
  EXPECT_TRUE(runtime.Log().Contains("There is no Camera to adapt at \"Root/Bare\"."));
  EXPECT_EQ(root->Require<Render::Camera>()->OrthographicSize, 9);
  EXPECT_EQ(root->Require<Ui::Canvas>()->ReferenceResolution, Vec2(720, 1280));
  EXPECT_EQ(root->Require<Ui::GridLayout>()->ConstraintCount, 3);
  EXPECT_TRUE(root->Require<Ui::ScrollArea>()->Vertical && !root->Require<Ui::ScrollArea>()->Horizontal);
  EXPECT_EQ(root->Require<Ui::Rect>()->SizeDelta, Vec2(3, 4));
  // The stored scale is applied to the root, but its position stays 0 in spite of the stored 7.
  EXPECT_TRUE(root->IsActive() && root->Position == Vec3(0) && root->Scale == Vec3(2));
  // An empty entry is still applied, and isActive is false when it is not given.
  EXPECT_FALSE(side->IsActive());

  Turn(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(root->Require<Ui::Rect>()->SizeDelta, Vec2(8, 8));
  // The node was inactive, so its adapter must go on hearing changes in that state to bring it
  // back.
  EXPECT_TRUE(side->IsActive());
}

TEST_F(KitScreen, AnAnimatorEntryThatCannotBeReadIsLoggedAndTheRestApply) {
  AdaptManager::SetUp();
  // Entries have the form type|name|value, and a trigger has no value. Case does not matter for
  // the type or for TRUE. The four errors are the unknown TEXT, the x that is no number, the bool
  // without a value and the trigger without a name.
  const Ref<Animator> animator = Build(R"({"Animator": {}, "AnimatorAdapt": {"LandscapeConfig": {"animName": "Wide",
    "animParams": ["TEXT|a|b", "INT|Blend|2", "int|Bad|x", "float|Speed|0.5", "bool|Short", "bool|On|TRUE", "trigger",
                   "trigger|Go"]}}})")
                                     ->Require<Animator>();

  // No frame has run since the build, so the landscape entry was applied while the node was being
  // made.
  EXPECT_EQ(animator->Parameters, (decltype(animator->Parameters){{"Blend", 2}, {"Speed", 0.5f}, {"On", true}}));
  EXPECT_THAT(animator->Triggers, ElementsAre("Go"));
  EXPECT_EQ(animator->State, "Wide");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::SizeIs(4));
  EXPECT_TRUE(runtime.Log().Contains("不支持的类型：text"));
}

class Inbox : public Component {
 public:
  // Makes the method known under the name that a template gives as "message".
  Inbox() { Accept("Put", &Inbox::Put); }
  void Put(const std::string& text) { Texts.push_back(text); }

  std::vector<std::string> Texts;
};

TEST_F(KitScreen, ACallbackReachesTheCallsThatItsTemplateWiredAlsoInAClone) {
  ComponentRegistry::Instance().Register<Inbox>();
  AdaptManager::SetUp();
  // A call without an argument of its own receives "param", here "tall"; the other one receives
  // "own".
  const Ref<Node> original = Build(R"({"/Box": {"Inbox": {}}, "CallbackAdapt": {"PortraitConfig": {"param": "tall",
    "changeCallback": [{"target": "Box", "message": "Put"}, {"target": "Box", "message": "Put", "argument": "own"}]}}})");
  const Ref<Node> clone = original->Clone();
  // Added after the cloning and to the original only, so it must hear "tall" once.
  original->Require<CallbackAdapt>()->PortraitConfig->changeCallback.Add([&](auto text) { heard.push_back(text); });

  Turn(ScreenOrientation::Portrait);
  EXPECT_THAT(original->Require<Inbox>("Box")->Texts, ElementsAre("tall", "own"));
  EXPECT_THAT(clone->Require<Inbox>("Box")->Texts, ElementsAre("tall", "own"));
  EXPECT_THAT(heard, ElementsAre("tall"));
}

TEST_F(KitScreen, AScaledNodeFollowsTheReportedOrientationWithoutAManager) {
  Turn(ScreenOrientation::LandscapeRight);
  const Ref<Node> node = Build(R"({"ScreenAdaptComponent": {"scaleOfLandScape": 2, "scaleOfPortrait": 3}})");
  // The listener is added before the first frame, yet it hears nothing of the orientation that the
  // node was built in.
  node->Require<ScreenAdaptComponent>()->onOrientationChange.Add([&](auto now) { heard.push_back(EnumName(now)); });
  runtime.Frame();
  EXPECT_EQ(node->Scale, Vec3(2));

  Turn(ScreenOrientation::PortraitUpsideDown);
  // Turn has already run a frame; a further one must not report the same orientation again.
  runtime.Frame();
  EXPECT_EQ(node->Scale, Vec3(3));
  EXPECT_THAT(heard, ElementsAre("PortraitUpsideDown"));
}

}  // namespace
}  // namespace ViviRor
