/*
 * Builds one sign-in form from a text template and drives it the way a player would, by pressing,
 * typing and choosing through node paths. Control runs from the player helper to the controls and
 * on to handlers that the tests add, which note what they receive in a string or a counter.
 * Comparing the whole string checks the order and the number of reports at once. Other checks read
 * back what the screen shows, or the reason given when a control cannot be reached.
 */
#include <gmock/gmock.h>

#include "platform/scene/template.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A key that starts with a slash makes a child node, and the other keys describe the node itself.
// Names and texts here are repeated in the expectations below, so a change to the form has to be
// carried into them, above all into the full screen listing of the last test.
constexpr std::string_view kForm = R"({
  "Canvas": 5, "CanvasGroup": {}, "Rect": [800, 600],
  "/Title": {"Text": "Sign in", "Rect": {"anchorMin": [0, 1], "anchorMax": 1, "size": [-20, 50]}},
  "/Code": {"InputField": {}, "/Text": {"Text": ""}, "/Placeholder": {"Text": "Your code"}},
  "/Agree": {"Toggle": false},
  "/Account": {"Dropdown": ["ann", "bob"], "/Label": {"Text": ""},
               "/Template": {"active": false, "/Viewport/Content/Item/Name": {"Text": ""}}},
  "/Ok": {"Button": {}, "/Text": {"Text": "OK"}}
})";

class PointerLog : public Component, public Ui::PointerHandler {
 public:
  std::string Notes;

  void OnSelected() override { Notes += "selected "; }
  void OnPointerDown(Vec2) override { Notes += "down "; }
  void OnPointerUp(Vec2) override { Notes += "up "; }
  void OnPointerClick(Vec2 point) override { Notes += fmt::format("click@{} ", point.x); }
};

class UiTest : public testing::Test {
 protected:
  // Declared before the form, so it is built first and destroyed last: the form never outlives the
  // runtime.
  TestRuntime runtime;
  Ref<Node> form = Template("Form", kForm).Instantiate();
};

TEST_F(UiTest, AClickReachesOnlyWhatAPlayerCouldReach) {
  // Each row instantiates its own form, so the fixture's one goes first.
  form->Destroy();
  // The lambdas capture the fixture and look `form` up when they run, so each acts on the form
  // that its row has just made.
  for (auto [block, reason] : Rows<std::function<void()>, std::string>{
           {[&] { form->SetActive(false); }, "not visible"},
           {[&] { form->Require<Ui::CanvasGroup>()->Alpha = 0; }, "not visible"},
           {[&] { form->Require<Ui::Canvas>()->SetEnabled(false); }, "not visible"},
           {[&] { form->Require<Ui::CanvasGroup>()->Interactable = false; }, "locked by a group"},
           {[&] { form->Require<Ui::CanvasGroup>()->CatchesPointer = false; }, "locked by a group"},
           {[&] { form->Require<Ui::Button>("Ok")->Interactable = false; }, "not interactable"},
           {[&] { form->Require<Ui::Button>("Ok")->SetEnabled(false); }, "takes no input"},
       }) {
    form = Template("Form", kForm).Instantiate();
    int clicks = 0;
    form->Require<Ui::Button>("Ok")->Clicked.Add([&] { ++clicks; });
    // This click lands on the label inside the button and counts one. It shows that the button
    // could be reached before the block, and the count must still be one after the refused click.
    Player::Click("Ok/Text");
    block();
    EXPECT_THAT([&] { Ui::Click(*form->Require("Ok")); }, ThrowsMessage<Ui::UnreachableError>(HasSubstr(reason)));
    EXPECT_EQ(clicks, 1);
    form->Destroy();
  }
}

TEST_F(UiTest, AButtonMayDestroyItsOwnWindowOrFail) {
  // Empties the fixture's reference, so that it does not hold on to the window that the handler
  // destroys.
  Node* window = &*std::exchange(form, {});
  window->Require<Ui::Toggle>("Agree")->Changed.Add([](bool) { throw Error("handler failed"); });
  const auto button = window->Require<Ui::Button>("Ok");
  button->Clicked.Add([window, button] {  // holds its own button, which must not leak
    window->Destroy();
    Log::Info(window->Name() + " closed");
  });

  // The handler's exception must not come out of the click: the test goes on to the next line, and
  // the message is looked for in the log.
  Player::Click("Agree");
  Player::Click("Ok");
  runtime.Frame();

  EXPECT_EQ(Player::Screen(), "");
  EXPECT_TRUE(runtime.Log().Contains("handler failed") && runtime.Log().Contains("Form closed"));
}

TEST_F(UiTest, PointerEventsReachEveryHandlerOfTheNode) {
  const auto log = form->Require("Ok")->Add<PointerLog>();
  Player::Press("Ok");
  Player::Release("Ok");
  Player::Click("Ok", {3, 0});
  // Press and release as two calls give "selected down up " and no click; only the third call adds
  // one, with the x of its point.
  EXPECT_EQ(log->Notes, "selected down up selected down up click@3 ");
}

TEST_F(UiTest, AFieldReportsEachRealChange) {
  const auto field = form->Require<Ui::InputField>("Code");
  std::string changes;
  field->Changed.Add([&](const std::string& text) {
    changes += text + "|";
    // The limit is in bytes, and 中 takes three in UTF-8: "a中bc" has six and is cut to the five of
    // "a中b". The handler is called again from within itself for the cut text, and stops there
    // because five is not above the limit.
    if (text.size() > 5) field->SetValue(text.substr(0, 5));
  });
  field->EditEnded.Add([&](const std::string& text) { changes += "end " + text; });
  EXPECT_TRUE(Player::SeesText("Your code"));

  field->SetValue("x");
  field->SetValue("x");
  Player::Type("Code", "a中bc");
  // The second "x" is not reported. Typing first clears the field, which gives the empty entry,
  // and then reports after each character.
  EXPECT_EQ(changes, "x||a|a中|a中b|a中bc|a中b|end a中b");
  EXPECT_FALSE(Player::SeesText("Your code"));

  field->SetMasked(true);
  // The mask has one star for each character, three here, and not one for each of the five bytes.
  EXPECT_EQ(Player::Read("Code/Text"), "***");
  EXPECT_EQ(field->Value(), "a中b");
}

TEST_F(UiTest, TogglesAndDropdownsReportOnlyChanges) {
  std::string changes;
  const auto dropdown = form->Require<Ui::Dropdown>("Account");
  form->Require<Ui::Toggle>("Agree")->Changed.Add([&](bool on) { changes += on ? "on " : "off "; });
  dropdown->Changed.Add([&](int index) { changes += std::to_string(index) + " "; });

  Player::SetToggle("Agree", true);
  Player::SetToggle("Agree", true);
  Player::Choose("Account", "ann");
  Player::Click("Account");
  // One more than the number in its name, so the items of the open list are not its first sibling.
  EXPECT_EQ(Player::At("Item 1")->SiblingIndex(), 2u);
  EXPECT_EQ(Player::Read("Item 1"), "bob");
  Player::Click("Item 1");
  EXPECT_EQ(Player::Read("Account/Label"), "bob");
  EXPECT_FALSE(Player::Sees("List"));
  EXPECT_THROW(Player::Choose("Account", "eve"), Ui::UnreachableError);

  dropdown->SetOptions({"cy"});
  EXPECT_EQ(Player::Read("Account"), "cy");
  // Setting the toggle to on again and choosing "ann", which was already chosen, add nothing.
  // Neither does replacing the options, although the choice shown moves from "bob" to "cy".
  EXPECT_EQ(changes, "on 1 ");
}

TEST_F(UiTest, ARectangleStretchesWithItsParent) {
  const auto title = form->Require<Ui::Rect>("Title");
  // The anchors span the parent's full width, so the width is 800 - 20 = 780. Vertically they
  // coincide, and the height is the plain 50. Setting a width of 700 turns this round: 700 - 800 =
  // -100.
  EXPECT_EQ(title->Size(), Vec2(780, 50));
  title->SetSize({700, 50});
  EXPECT_EQ(title->SizeDelta, Vec2(-100, 50));
}

TEST_F(UiTest, TheScreenReadsFromBackToFrontAndComesWithEveryRefusal) {
  // Made after the form, yet listed before it, as the form's canvas is in front. Its inactive
  // child must not be listed.
  Template("Back", R"({"/Title": {"Text": "Behind"}, "/Hidden": {"Text": "no", "active": false}})").Instantiate();
  form->Require<Ui::InputField>("Code")->SetMasked(true);
  Player::Type("Code", "1234");
  form->Require("Ok")->Clone(form)->Require<Ui::Button>()->Interactable = false;

  EXPECT_EQ(Player::Screen(), R"(Back/Title: "Behind"
Form/Title: "Sign in"
Form/Code: field "****"
Form/Agree: toggle off ""
Form/Account: dropdown "ann"
Form/Ok: button "OK"
Form/Ok[1]: button "OK" (locked)
)");
  // Both windows have a node of this name, and the one in front is read.
  EXPECT_EQ(Player::Read("Title"), "Sign in");
  EXPECT_THAT([] { Player::Click("Ok[1]"); },
              ThrowsMessage<Ui::UnreachableError>(AllOf(HasSubstr("not interactable"), HasSubstr("Behind"))));
}

}  // namespace
}  // namespace Tavimor::Testing
