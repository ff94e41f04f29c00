/*
 * Exercises the scene: the life of nodes and components, messages, routines, tweens, and templates
 * read from JSON. Probe records its hooks as words and can run an action inside one, which lets
 * tests destroy, throw or load at awkward moments; Card records what its label showed at creation,
 * and so whether references were set in time. The fixture supplies a runtime with a controllable
 * clock and writes template files into its package folder. Hooks such as start need a frame to
 * run, so tests advance the runtime before they read the notes.
 */
#include "platform/scene/scene.h"

#include <thread>

#include <glm/geometric.hpp>
#include <gmock/gmock.h>

#include "base/files.h"
#include "platform/runtime/frame_waits.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/tween.h"
#include "platform/ui/controls.h"
#include "support/allocations.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// Notes each hook, and then runs what the test set for it.
class Probe : public Component {
 public:
  Probe() {
    Accept("recvText", &Probe::Note);
    // A message without a text reaches a handler without parameters; it shows in the notes as
    // "start".
    Accept("recvPlain", &Probe::OnStart);
  }

  std::string Take() { return std::exchange(notes_, {}); }

  Task<> Count(int from, CancellationToken token) {
    for (int n = from;; ++n) {
      // The first number is noted as soon as the routine starts, so a count from 1 that runs for
      // 1.5 s notes 1 and 2.
      Note(std::to_string(n));
      co_await WaitSeconds(1, token);
    }
  }

  Task<> NameAfter(Task<> wait) {
    co_await wait;
    // The owner may have been destroyed during the wait, so this must work on a dead node too.
    Owner().SetName("late");
  }

  std::map<std::string, std::function<void()>> Then;

 private:
  void Note(const std::string& what) {
    // The note comes before the action, so a hook that throws or removes its component is still on
    // record.
    notes_ += what + " ";
    if (Then.contains(what)) Then[what]();
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
  void OnQuit() override { Note("quit"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  std::string notes_;
};

class Ticker : public Component {
 public:
  int Ticks = 0;  // one decimal digit for each hook of the last frame

 private:
  // Assigning rather than appending starts the digits afresh, so a frame with one step ends at 123
  // and a hook out of order changes the number.
  void OnFixedStep() override { Ticks = 1; }
  void OnFrame() override { Ticks = Ticks * 10 + 2; }
  void OnLateFrame() override { Ticks = Ticks * 10 + 3; }
};

struct Slot {
  Ref<Node> Target;
  Ui::Alignment Align = Ui::Alignment::UpperLeft;

  void DeclareFields(Fields& fields) { fields.Add("target", Target).Add("align", Align); }
};

class Card : public Component {
 public:
  void DeclareFields(Fields& fields) override {
    // The label comes first: a template that gives Card a bare string instead of an object sets
    // this field.
    fields.Add("label", Label).Add("slots", Slots).Add("row", Row).Add("tint", Tint);
  }

  Ref<Ui::Text> Label;
  std::vector<Slot> Slots;
  Template Row;
  std::optional<Color> Tint;
  std::string LabelAtCreation;

 private:
  // Copied here because a look at the label after instantiation could not tell whether it was set
  // before the hook ran.
  void OnCreate() override { LabelAtCreation = Label ? Label->Value() : ""; }
};

class SceneTest : public testing::Test {
 protected:
  // Templates name components by type, so those used in JSON are registered; Ticker is added from
  // code alone and needs no entry.
  SceneTest() { ComponentRegistry::Instance().Register<Probe, Card>(); }

  void Pack(const std::string& name, std::string_view json) {
    const auto file = runtime->Folders().Package / (name + ".json");
    CreateFolders(file.parent_path());
    ReplaceFile(file, json);
  }

  Ref<Probe> StartedProbe(std::string name = "probe", const Ref<Node>& parent = {}) {
    Ref<Probe> probe = Node::Create(std::move(name), parent)->Add<Probe>();
    runtime.Frame();
    // Drops "create enable start " so that a test sees just what follows.
    probe->Take();
    return probe;
  }

  TestRuntime runtime;
  Scene& scene = Scene::Instance();
};

TEST_F(SceneTest, HooksFollowTheLifeOfAComponent) {
  const auto parent = Node::Create("parent");
  parent->SetActive(false);
  const auto probe = Node::Create("child", parent)->Add<Probe>();
  runtime.Frame();
  // Creation does not wait for the parent to become active, but enable and start do.
  EXPECT_EQ(probe->Take(), "create ");

  parent->SetActive(true);
  runtime.Frame();
  runtime.Frame();
  runtime->SetFocus(false);
  // Two frames passed, yet start came once.
  EXPECT_EQ(probe->Take(), "enable start blur ");

  probe->SetEnabled(false);
  runtime->SetFocus(true);
  probe->SetEnabled(true);
  runtime.Frame();
  // The focus gained while disabled goes unheard, and enabling again brings no second start.
  EXPECT_EQ(probe->Take(), "disable enable ");

  runtime.Shutdown();
  // A Ref still reaches its component after destruction, although it then tests as false.
  EXPECT_EQ(probe->Take(), "quit disable destroy ");
}

TEST_F(SceneTest, AFrameRunsItsHooksInOrderAndAllocatesNothing) {
  const auto ticker = Node::Create()->Add<Ticker>();
  TweenTo(*ticker, ticker->Owner().Position, Vec3(1), {.Seconds = 1, .Loop = Repeat::Restart});
  ticker->CallAfter(100, [] {});
  // Lets the first frames make their one-off allocations, so that the count below covers a settled
  // frame with a tween running and a call pending.
  runtime.Advance(100ms);

  EXPECT_EQ(CountAllocations([&] { runtime->Frame(20ms); }), 0);
  EXPECT_EQ(ticker->Ticks, 123);
  // Shows that the counter does notice allocations, without which the zero above would prove
  // nothing.
  EXPECT_GT(CountAllocations([] { Node::Create(); }), 0);
}

TEST_F(SceneTest, DestructionIsImmediateAndHooksStillFindTheirChildren) {
  const auto window = StartedProbe("window");
  const auto child = StartedProbe("child", window->Owner());
  window->Then["destroy"] = [&] { window->Require<Probe>("child")->Owner().SetName("found"); };
  // Destroys the window again from inside its own destruction; the notes below show that no hook
  // runs twice.
  child->Then["disable"] = [&] { window->Owner().Destroy(); };

  window->Owner().Destroy();

  EXPECT_FALSE(window || child || scene.Find("window"));
  EXPECT_EQ(window->Take() + child->Take(), "disable destroy disable destroy ");
  EXPECT_EQ(child->Owner().Name(), "found");
  EXPECT_THROW(Node::Create("late", window->Owner()), InvalidOperationError);
  EXPECT_THROW(window->Owner().Add<Probe>(), InvalidOperationError);
}

TEST_F(SceneTest, AHookThatFailsOrRemovesItsComponentStopsNoOther) {
  const auto node = Node::Create();
  Probe* leaving = &*node->Add<Probe>();
  leaving->Then["start"] = [leaving] {
    // Remove runs the disable and destroy hooks before it returns, so the message lists them. The
    // component has to outlast this call, since the running lambda is stored in it.
    leaving->Remove();
    throw Error("after " + leaving->Take());
  };
  const auto staying = node->Add<Probe>();
  runtime.Frame();

  EXPECT_EQ(staying->Take(), "create enable start ");
  EXPECT_EQ(node->Components().size(), 1u);
  EXPECT_EQ(runtime.Log().Count("after create enable start disable destroy"), 1);
}

TEST_F(SceneTest, NodesKnowTheirPathOrderAndPlacement) {
  const auto top = Node::Create("top");
  const auto first = Node::Create("first", top);
  const auto second = Node::Create("second");
  top->Position = {10, 0, 0};
  top->Rotation = {0, 0, 90};
  top->Scale = Vec3(2);
  first->Position = {1, 0, 0};
  // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to
  // (0, 2, 0) and moves to (10, 2, 0).
  EXPECT_LT(distance(first->WorldPosition(), Vec3(10, 2, 0)), 1e-4);

  second->SetParent(top, Keep::WorldPlacement);
  // The same steps undone for the world origin: (-10, 0, 0) turned by -90 degrees is (0, 10, 0),
  // and halved (0, 5, 0).
  EXPECT_LT(distance(second->Position, Vec3(0, 5, 0)), 1e-4);
  EXPECT_LT(distance(second->Rotation, Vec3(0, 0, -90)), 1e-3);
  EXPECT_EQ(second->Scale, Vec3(0.5f));

  second->SetSiblingIndex(0);
  EXPECT_EQ(first->SiblingIndex(), 1u);
  EXPECT_EQ(first->Require("../second")->Path(), "top/second");
  EXPECT_FALSE(top->Parent() || top->Find("first/none"));
  // A node cannot go under its own descendant, which would close a loop.
  EXPECT_THROW(top->SetParent(first), ArgumentError);
  EXPECT_THAT([&] { top->Require<Card>("first"); }, ThrowsMessage<MissingError>(HasSubstr("Card on \"top/first\"")));
}

TEST_F(SceneTest, MessagesFromAnyThreadArriveInTheNextFrame) {
  const auto probe = StartedProbe("agent", Node::Create("hub"));
  probe->Then["bad"] = [] { throw Error("handler failed"); };
  std::thread([] {
    Scene::Post("hub/agent", "recvText", "bad");
    Scene::Post("hub/agent", "recvUnknown", "secret");
    Scene::Post("hub/nobody", "recvText", "secret");
    Scene::Post("hub/agent", "recvPlain");
  }).join();
  // The thread has ended, so the messages are already queued, but handlers wait for the frame on
  // the main thread.
  EXPECT_EQ(probe->Take(), "");

  runtime.Frame();
  EXPECT_EQ(probe->Take(), "bad start ");
  EXPECT_EQ(runtime.Log().Count("handler failed"), 1);
  // An unknown message and an unknown node are both reported, without the text they carried, which
  // may be private.
  EXPECT_EQ(runtime.Log().Count("Nothing at"), 2);
  EXPECT_FALSE(runtime.Log().Contains("secret"));
}

TEST_F(SceneTest, ARoutineRestartsByAssignmentAndEndsWithItsNode) {
  const auto probe = StartedProbe();
  Routine counting = probe->Run(&Probe::Count, 1);
  runtime.Advance(1500ms);
  // Assignment stops the old count 0.5 s before its 3 was due, and the new one notes 10 at once.
  counting = probe->Run(&Probe::Count, 10);
  runtime.Advance(1s);
  EXPECT_EQ(probe->Take(), "1 2 10 11 ");

  probe->Owner().SetActive(false);
  // Hiding ends the routine for good, and a routine started on a hidden node does not even reach
  // its first note.
  EXPECT_FALSE(counting.IsRunning() || probe->Run(&Probe::Count, 20).IsRunning());
  probe->Owner().SetActive(true);
  runtime.Advance(2s);
  EXPECT_EQ(probe->Take(), "disable enable ");
  // Being stopped is no failure, so nothing is logged.
  EXPECT_EQ(runtime.Log().Text(), "");

  probe->Then["31"] = [] { throw Error("routine failed"); };
  counting = probe->Run(&Probe::Count, 30);
  runtime.Advance(1s);
  EXPECT_EQ(runtime.Log().Count("routine failed"), 1);
}

TEST_F(SceneTest, ACoroutineMayResumeAfterItsNodeWasDestroyed) {
  const CompletionSource<> reply;
  // The Ref is a temporary that goes with this statement, so the test itself holds nothing that
  // keeps the component alive for the resumption.
  const Task<> flow = StartedProbe()->NameAfter(reply.GetTask());
  scene.Find("probe")->Destroy();
  runtime.Frame();
  reply.TrySetResult();
  EXPECT_NO_THROW(flow.Get());
}

TEST_F(SceneTest, ADelayedCallOutlastsHidingButNotDestruction) {
  const auto probe = StartedProbe();
  std::string calls;
  Routine call = probe->CallAfter(1, [&] { calls += "replaced "; });
  // By the time its action runs, a call no longer counts as running, so it may be asked about or
  // replaced from within.
  call = probe->CallAfter(1, [&] { calls += call.IsRunning() ? "running " : "due "; });
  probe->CallAfter(2, [&] { calls += "destroyed "; });
  probe->Owner().SetActive(false);
  runtime.Advance(980ms);
  EXPECT_EQ(calls, "");
  runtime.Advance(20ms);
  probe->Owner().Destroy();
  runtime.Advance(2s);
  EXPECT_EQ(calls, "due ");
}

TEST_F(SceneTest, TweensFollowTheirTiming) {
  const auto probe = StartedProbe();
  runtime->SetTimeScale(0.5f);
  // Two real seconds are one second of game time. Halfway through two seconds the default curve
  // gives 1 - 0.5² = 0.75, hence 7.5; a loop of 0.8 s is 0.2 s into its second round, a quarter of
  // the way, hence 2.5, or 7.5 on the way back.
  for (auto [timing, expected] : Rows<TweenTiming, float>{
           {{.Seconds = 2}, 7.5f},
           {{.Seconds = 1}, 10},
           {{.Seconds = 2, .Unscaled = true}, 10},
           {{.Seconds = 2, .Delay = 0.5, .Curve = Ease::Linear}, 2.5f},
           {{.Seconds = 4, .Curve = Ease::InOutCirc}, 0.67f},
           {{.Seconds = 0.8, .Curve = Ease::Linear, .Loop = Repeat::Restart}, 2.5f},
           {{.Seconds = 0.8, .Curve = Ease::Linear, .Loop = Repeat::BackAndForth}, 7.5f},
       }) {
    float value = 0;
    Routine tween = TweenTo(*probe, value, 10, timing);
    runtime.Advance(2s);
    tween.Stop();
    // A stopped tween must leave the value where it was. It writes to a local by reference, so it
    // may not outlive this pass.
    runtime.Advance(100ms);
    EXPECT_NEAR(value, expected, 0.01);
  }
}

TEST_F(SceneTest, ATemplateSetsFieldsAndReferencesBeforeAnyHook) {
  // A leading slash in a reference counts from the root of the template it is written in, so this
  // label is still found when the row is used under another node.
  Pack("templates/Parts/Row", R"({"Card": "/Name", "/Name": {"Text": {"text": "row", "fontSize": 20}}})");
  const auto window = Template("Windows/Board", R"({
    "Card": {"label": "Body/Title", "row": "Parts/Row", "tint": "#ff000000",
             "slots": [{"target": "First", "align": "LowerRight"}, {"align": 1}]},
    "/Body/Title": {"Text": "hello", "position": [1, 2, 3], "scale": 2},
    "/First": {"/Name": {"Text": "changed"}, "use": "Parts/Row", "active": false}
  })")
                          .Instantiate();

  const auto card = window->Require<Card>();
  EXPECT_EQ(card->Label->Owner().Path(), "Board/Body/Title");
  // The title's node is described after the card that refers to it, so the whole tree exists and
  // has its fields before the first create hook.
  EXPECT_EQ(card->LabelAtCreation, "hello");
  EXPECT_EQ(card->Label->Owner().Position * card->Label->Owner().Scale, Vec3(2, 4, 6));
  EXPECT_EQ(card->Tint, (Color{1, 0, 0, 0}));
  EXPECT_EQ(card->Slots.at(0).Align, Ui::Alignment::LowerRight);
  // A choice may be given by name or by number.
  EXPECT_EQ(card->Slots.at(1).Align, Ui::Alignment::UpperCenter);
  EXPECT_EQ(card->Row.Instantiate(window)->Path(), "Board/Row");

  const auto first = card->Slots.at(0).Target->Require<Card>();
  EXPECT_FALSE(first->IsLive());
  // The text set where the template is used wins over the template's own, while the font size it
  // leaves alone stays 20. Being inactive did not hold back the create hook.
  EXPECT_EQ(first->LabelAtCreation, "changed");
  EXPECT_EQ(first->Label->FontSize, 20);
}

TEST_F(SceneTest, ACloneRefersToItsOwnNodesAndKeepsOutsideReferences) {
  const auto list = Template("list", R"({
    "/row": {"Card": {"label": "name", "slots": [{"target": "name"}, {"target": ".."}]}, "/name": {"Text": "a"}}
  })")
                        .Instantiate();
  list->Require<Ui::Text>("row/name")->SetValue("b");
  list->Require("row")->Add<Probe>();

  const auto copy = list->Require("row")->Clone(list);

  const auto card = copy->Require<Card>();
  EXPECT_EQ(card->Label, copy->Require<Ui::Text>("name"));
  EXPECT_EQ(card->LabelAtCreation, "b");
  EXPECT_EQ(card->Slots.at(0).Target, copy->Require("name"));
  // The list lies outside the cloned row, so the copy refers to the same node, whereas the label
  // is redirected to its own child.
  EXPECT_EQ(card->Slots.at(1).Target, list);
  // The copy starts with no notes of the original's and goes through its own hooks.
  EXPECT_EQ(copy->Require<Probe>()->Take(), "create enable ");
}

TEST_F(SceneTest, ABadTemplateNamesTheFaultAndLeavesNothingBehind) {
  for (auto [json, fault] : Rows<std::string, std::string>{
           {R"({"/a": )", "In \"bad\""},
           {"[]", "expected an object"},
           {R"({"/a": {"Txet": {}}})", "at \"bad/a\", Txet: No component"},
           {R"({"/a": 5})", "/a: "},
           {R"({"Text": {"colour": 1}})", "Text: colour: There is no such field"},
           {R"({"Text": {"color": "#12345g"}})", "#rrggbb"},
           {R"({"Text": {"align": "Up"}})", "\"Up\" is not a choice"},
           {R"({"Card": {"label": "gone"}})", "label: There is no node \"gone\""},
           {R"({"Card": "."})", "There is no Text"},
           {R"({"Card": {"row": "none"}})", "no template \"none\""},
           {R"({"position": [1, 2]})", "3 numbers"},
           {R"({"/a": {"use": "bad"}})", "uses itself"},
       }) {
    // Each row overwrites the same file, so what was read for one must not be reused for the next.
    Pack("templates/bad", json);
    EXPECT_THAT([] { Instantiate("bad"); }, ThrowsMessage<TemplateError>(HasSubstr(fault))) << json;
  }
  // This file exists one folder above the templates, so the lookup fails because of the path and
  // not for want of a file.
  Pack("outside", "{}");
  EXPECT_FALSE(Template::Find("../outside"));
  EXPECT_THAT([] { Instantiate("A/b"); }, ThrowsMessage<MissingError>(HasSubstr("\"A/b\"")));
  // Several faults show up after nodes have been made, and those must be gone again.
  EXPECT_TRUE(scene.TopLevel().empty());
}

TEST_F(SceneTest, LoadingReplacesAllButKeptNodesAndAFailureReplacesNothing) {
  Pack("scenes", R"(["One", "Two"])");
  Pack("scenes/One", R"({"/kept": {"keep": true}, "/gone": {"Probe": {}}})");
  Pack("scenes/Two", R"({"/card": {"Card": "/label"}, "/label": {"Text": "two"}})");
  Pack("scenes/Bad", R"({"/a": {"Card": "none"}})");
  scene.Load("One");
  const auto gone = scene.First<Probe>();

  EXPECT_THROW(scene.Load("Bad"), TemplateError);
  EXPECT_THROW(scene.Load("None"), MissingError);
  EXPECT_THROW(scene.Load(2), MissingError);
  // The new scene has to be built successfully before the old one is given up.
  EXPECT_TRUE(gone);

  // Loads from inside a hook of a component that the load itself destroys. Index 1 is "Two", as
  // the list counts from 0.
  gone->Then["start"] = [&] { scene.Load(1); };
  runtime.Frame();
  EXPECT_EQ(scene.Name(), "Two");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(scene.Find("kept"));
  EXPECT_EQ(scene.Find("card")->Require<Card>()->LabelAtCreation, "two");
}

}  // namespace
}  // namespace Tavimor::Testing
