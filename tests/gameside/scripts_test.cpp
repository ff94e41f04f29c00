/*
 * Tests the scene scripts: camera data and post effects, moving lights and traps, collider meshes,
 * scattered decoration, drawing order and debug helpers. A test builds nodes from a JSON template,
 * moves time on through the runtime and compares what the scripts left behind, mostly as text.
 * Rendering goes to a recorder that turns each command into a line, so the order of commands is
 * checked along with their content. Random numbers come from a list set beforehand, which has to
 * match the order in which the scripts draw them.
 */
#include <glm/gtc/matrix_access.hpp>
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json/json.h"
#include "base/text.h"
#include "gameside/camera/camera_data.h"
#include "gameside/camera/post_effects.h"
#include "gameside/camera/scene_effects.h"
#include "gameside/debug/debug_scripts.h"
#include "gameside/level/collider_mesh.h"
#include "gameside/level/level_scripts.h"
#include "gameside/level/scater_obj.h"
#include "gameside/register.h"
#include "platform/scene/shared_assets.h"
#include "support/rows.h"
#include "support/scripted_random.h"
#include "support/test_runtime.h"

namespace Tavimor::GameSide {
namespace {

using namespace Render;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::Rows;
using Testing::ScriptRandom;

/// To two decimals, so that a row can say what was worked out by hand.
template <int Size>
std::string Print(const glm::vec<Size, float>& vector) {
  std::vector<std::string> parts;
  // Adding 0 turns a negative zero, which would print as -0, into a plain one.
  for (int i = 0; i < Size; ++i) parts.push_back(fmt::format("{}", std::round(vector[i] * 100) / 100 + 0.0F));
  return "(" + Join(parts, " ") + ")";
}

// Puts a render command into words. Commands and their values are variants, and the overload for
// variants visits with this same printer, so nested ones unfold until a plain overload fits. A new
// alternative needs an overload here.
struct Printer {
  std::string operator()(float value) const { return fmt::format("{:.2f}", value); }
  std::string operator()(int value) const { return std::to_string(value); }
  std::string operator()(const glm::vec4& value) const { return Print(value); }
  // glm keeps matrices by column, so the rows are picked out one by one.
  std::string operator()(const glm::mat4& value) const {
    return Print(row(value, 0)) + Print(row(value, 1)) + Print(row(value, 2)) + Print(row(value, 3));
  }
  std::string operator()(const std::shared_ptr<Texture>& texture) const { return texture ? texture->Name : "none"; }
  std::string operator()(const std::shared_ptr<RenderTarget>& target) const { return target ? "target" : "screen"; }
  std::string operator()(const CurrentTarget&) const { return "current"; }
  std::string operator()(const Temporary& temporary) const { return "temporary " + temporary.Name; }
  template <typename... Types>
  std::string operator()(const std::variant<Types...>& value) const {
    return std::visit(*this, value);
  }

  std::string operator()(const SetValue& set) const {
    return fmt::format("{}.{} = {}", set.Target ? set.Target->Shader() : "global", set.Name, (*this)(set.Value));
  }
  std::string operator()(const SetKeyword& set) const { return (set.Enabled ? "+" : "-") + set.Keyword; }
  std::string operator()(const ReleaseTemporary&) const { return "release"; }
  std::string operator()(const ReserveTemporary& reserve) const {
    const RenderTarget& shape = reserve.Shape;
    return fmt::format("reserve {} {}x{}x{} {} hdr={}", reserve.Target.Name, shape.Width, shape.Height, shape.DepthBits,
                       EnumName(shape.Filter), reserve.HighDynamicRange);
  }
  std::string operator()(const Copy& copy) const {
    return fmt::format("{} > {} > {}", (*this)(copy.Source), copy.Through ? copy.Through->Shader() : "copy",
                       (*this)(copy.Destination));
  }
};

// Commands submitted directly are recorded at once, those in a camera's buffers when that camera
// is drawn, after its draw line. The place of a line therefore tells whether a script acted before
// or after the camera drew.
struct RecordingRenderer final : Renderer {
  void Submit(const Command& command) override { Lines.push_back(Printer()(command)); }
  void ReadPixels(const RenderTarget*, int, int, Picture&) override {}
  void Draw(const Camera& camera) override {
    Lines.push_back("draw on " + Printer()(camera.Target));
    for (const auto& [point, buffer] : camera.CommandBuffers()) {
      Lines.push_back(buffer->Name + " at " + EnumName(point));
      for (const Command& command : buffer->Commands) Submit(command);
    }
  }

  std::vector<std::string> Lines;
};

class Scripts : public testing::Test {
 protected:
  // The renderer member already exists when this body runs, and it is provided before a test
  // builds anything. The name of a material is also its shader here, which is why lines begin with
  // tone or bayer.
  Scripts() {
    RegisterGameSide();
    runtime->Provide<Renderer>(renderer);
    for (const char* name : {"bayer", "palette", "tone", "fringe"}) {
      SharedAssets::Instance().Add<Material>(name, std::make_shared<Material>(name));
    }
  }

  static Ref<Node> Build(std::string_view json) { return Template("test", json).Instantiate(); }
  // Gives the scripts a frame first and then renders. Taking the lines out empties the recorder,
  // so a second call returns only what is new.
  std::vector<std::string> Rendered(const Ref<Node>& camera) {
    runtime.Frame();
    camera->Require<Camera>()->Render();
    return std::exchange(renderer->Lines, {});
  }
  // An exception in a script is logged and does not reach the test, so it has to be looked for
  // here.
  std::vector<std::string> Errors() { return runtime.Log().Lines(LogLevel::Exception); }

  Testing::TestRuntime runtime;
  std::shared_ptr<RecordingRenderer> renderer = std::make_shared<RecordingRenderer>();
};

TEST_F(Scripts, TheFrustumCornersGoToTheShadersBeforeEachRender) {
  // Turned by 90 degrees about y, the camera looks along +x with its right side towards -z. At the
  // near plane of 1, a field of 90 degrees reaches 1 up and down, and the aspect of 2 makes that 2
  // to each side. The corners run from bottom left over the top to bottom right, at x = 11.
  // Directions are normalised: (1, -1, 2) / sqrt(6) = (0.41, -0.41, 0.82).
  const auto node = Build(R"({"position": [10, 0, 0], "rotation": [0, 90, 0], "CameraData": {"frustum": true},
                              "Camera": {"fieldOfView": 90, "nearPlane": 1, "orthographicSize": 3}})");
  node->Require<Camera>()->SetAspect(2);
  EXPECT_THAT(Rendered(node), ElementsAre("global._FrustumWorldOrigin = (11 -1 2 0)(11 1 2 0)(11 1 -2 0)(11 -1 -2 0)",
                                          "global._FrustumWorldDirection = (0.41 -0.41 0.82 0)(0.41 0.41 0.82 0)(0.41 "
                                          "0.41 -0.82 0)(0.41 -0.41 -0.82 0)",
                                          "draw on screen"));
  // Now the half height is the orthographicSize of 3, the half width is 6, and the directions all
  // point straight ahead.
  node->Require<Camera>()->Orthographic = true;
  EXPECT_THAT(Rendered(node),
              ElementsAre("global._FrustumWorldOrigin = (11 -3 6 0)(11 3 6 0)(11 3 -6 0)(11 -3 -6 0)",
                          "global._FrustumWorldDirection = (1 0 0 0)(1 0 0 0)(1 0 0 0)(1 0 0 0)", "draw on screen"));
}

TEST_F(Scripts, TheGrabIsAttachedOnceAndOnlyWhileEnabled) {
  const auto node = Build(R"({"Camera": {}, "CameraData": {"grabScreen": true}})");
  const auto data = node->Require<CameraData>();
  data->cameraEvent = CameraEvent::AfterEverything;
  // Applies the changed event. The buffer must move and not be added again, so it appears once,
  // under the new event.
  data->OnValidate();
  EXPECT_THAT(
      Rendered(node),
      ElementsAre("draw on screen", "Grab screen at AfterEverything", "reserve _GrabTextrue -1x-1x0 Bilinear hdr=true",
                  "current > copy > temporary _GrabTextrue", "global._GrabTextrue = temporary _GrabTextrue"));
  data->SetEnabled(false);
  EXPECT_THAT(Rendered(node), ElementsAre("draw on screen"));
}

TEST_F(Scripts, DepthRequestsForOneKindHoldUntilTheBaseModeChanges) {
  const auto data =
      Build(R"({"Camera": {}, "CameraData": {"depthTextureMode": "DepthNormals"}})")->Require<CameraData>();
  const auto mode = [&] { return static_cast<int>(data->GetCamera()->DepthMode); };
  EXPECT_EQ(mode(), 2);
  // Only a request for a single kind counts. The second a replaces the first and stands for 1, b
  // adds 4, c asks for 1 and 2 together and is passed over, and d is withdrawn below. That leaves
  // 1 | 4 = 5, without the 2 of the base mode.
  for (const auto& [id, bits] : Rows<std::string, int>{{"a", 2}, {"a", 1}, {"b", 4}, {"c", 3}, {"d", 2}}) {
    data->AddDepthRequest(id, static_cast<DepthTextureMode>(bits));
  }
  data->RemoveDepthRequest("d");
  data->UpdateDepthRequest();
  runtime.Frame();
  EXPECT_EQ(mode(), 5);

  // A new base mode overrides the requests, although a and b were not withdrawn.
  data->depthTextureMode = DepthTextureMode::None;
  runtime.Frame();
  EXPECT_EQ(mode(), 0);
}

TEST_F(Scripts, PostEffectsSetTheirMaterialsInOrderAndChainToTheScreen) {
  const auto node = Build(R"({"Camera": {},
    "PostEffect_Dither": {"ditherMat_Bayer": "bayer", "ditherMat_PaletteMixing": "palette", "GCount": 5},
    "PostEffect_Tonemapping": "tone",
    "PostEffect_ChromaticAberration": {"chromaticAberrationMat": "fringe", "Degree": 90}})");
  // With effects present the camera draws into a target, and only the last copy goes to the
  // screen. The aberration sets its keywords and sampling before the draw and the rest just before
  // its copy. A Degree of 90 gives the direction (0, 1).
  node->Require<PostEffect_Dither>()->SetPaletteTexture(std::make_shared<Texture>("colours"), 32, 16);
  EXPECT_THAT(
      Rendered(node),
      ElementsAre("+CHROMATIC_ABERRATION_CUSTOM", "-CHROMATIC_ABERRATION", "-CHROMATIC_ABERRATION_LOW",
                  "fringe._Sample = 3", "fringe._Delta = (0 1 0 0)", "draw on target", "palette._PaletteHeight = 32.00",
                  "palette._PaletteTex = colours", "palette._ColorCount = 16.00", "palette.rcount = 4.00",
                  "palette.gcount = 5.00", "palette.bcount = 4.00", "palette._DitherSize = 8.00",
                  "palette._DitherTex = none", "target > palette > target", "target > tone > target",
                  "fringe._ChromaticAberration_Amount = 0.10", "fringe._ChromaticAberration_SpectralLut = none",
                  "target > fringe > screen"));

  node->Require<PostEffect_Dither>()->mode = PostEffect_Dither::Mode::BayerOrdered;
  // The keywords of the other two types are switched off explicitly, since the earlier one would
  // otherwise stay on.
  node->Require<PostEffect_ChromaticAberration>()->type = PostEffect_ChromaticAberration::ChromaticAberrationType::Fast;
  EXPECT_THAT(Join(Rendered(node), ", "),
              testing::StartsWith("+CHROMATIC_ABERRATION_LOW, -CHROMATIC_ABERRATION_CUSTOM, -CHROMATIC_ABERRATION, "
                                  "draw on target, bayer._ColorCount"));
}

TEST_F(Scripts, AComicSceneRendersSmallAndItsCameraSwaysUntilItIsDestroyed) {
  ScriptRandom({0, 0, 1, 90, 0, 2, 3});
  const auto node =
      Build(R"({"Rect": [100, 50], "Image": {}, "ComicSceneBase": {"renderCam": "Eye", "matInstance": "tone"},
                              "ComicCameraCtrl": "Eye", "/Eye": {"Camera": {}}})");
  const auto camera = node->Require<Camera>("Eye");
  // The target has a third of the rectangle's size, rounded down, but the aspect is that of the
  // rectangle: 100 / 50 = 2, where 33 / 16 would be a little more.
  EXPECT_EQ(fmt::format("{}x{} {}", camera->Target->Width, camera->Target->Height, camera->Aspect()), "33x16 2");
  // The shared material stays untouched, so the scene cannot have set its values there.
  EXPECT_THAT(SharedAssets::Instance().Require<Material>("tone")->Values(), IsEmpty());

  runtime.Advance(8500ms, 500ms);  // the position is halfway through its run, and a quarter of the way back
  EXPECT_EQ(Print(camera->Owner().Position), "(1.5 0 0)");
  runtime.Advance(9500ms, 500ms);
  EXPECT_FLOAT_EQ(camera->FieldOfView, 70);
  node->Destroy();
  // Time goes on after the node is gone, so a sway that was still running would have five seconds
  // to show itself.
  runtime.Advance(5s, 500ms);
  EXPECT_FLOAT_EQ(camera->FieldOfView, 70);
}

TEST_F(Scripts, AFireLightChasesRandomTargetsAndReturnsToItsPlace) {
  ScriptRandom({1, -1, 0.5, -1});
  const auto node =
      Build(R"({"position": [1, 1, 1], "Light": 2, "FireLightFlutter": {}, "FloatingMgr": 3, "VolumeLight2DMgr": {}})");
  // In this single frame the first three scripted numbers move the position by 0.1, -0.1 and 0.05,
  // and the fourth takes the intensity from 2 to 1.9.
  runtime->Frame(500ms);
  EXPECT_EQ(Print(node->Position), "(1.1 0.9 1.05)");
  EXPECT_FLOAT_EQ(node->Require<Light>()->Intensity, 1.9F);

  node->Require<VolumeLight2DMgr>()->depthRT = std::make_shared<RenderTarget>();
  node->Destroy();
  EXPECT_EQ(Print(node->Position), "(1 1 1)");
  EXPECT_THAT(renderer->Lines, ElementsAre("global._FoamHight = 3.00", "release"));
}

TEST_F(Scripts, CollidersBecomeFansAtTheCentreOfTheirBounds) {
  const auto node = Build(R"({"CombineSpritesToMesh": {}, "/Ring": {"CircleCollider2D": 2},
    "/Box": {"position": [5, 0, 0], "rotation": [0, 0, 90], "PolygonCollider2D": [[0, 0], [4, 0], [4, 2], [0, 2]]}})");
  ASSERT_EQ(node->Require("cldRootno_Mesh")->Children().size(), 1U);
  const auto shown = node->Require<MeshHolder>("cldRootno_Mesh/clddd_Mesh");
  EXPECT_THAT(shown->Content.Triangles, ElementsAre(0, 1, 2, 0, 2, 3));
  // Turned by 90 degrees, the box covers x from 3 to 5 and y from 0 to 4, so its mesh sits at (4,
  // 2) and keeps the rotation.
  EXPECT_EQ(Print(shown->Content.Normals[3]) + Print(shown->Owner().Position) + Print(shown->Owner().Rotation),
            "(0 0 1)(4 2 0)(0 0 90)");

  const Mesh ring = CreateColliderMesh(*node->Require<Collider2D>("Ring"));
  // 32 triangles share vertex 0 in the centre, and the rim is numbered 1 to 32 in steps of 11.25
  // degrees, so vertex 8 is at 90 degrees and vertex 32 at 360. The last triangle returns to
  // vertex 1 and closes the ring.
  ASSERT_EQ(ring.Triangles.size(), 96U);
  EXPECT_THAT(std::span(ring.Triangles).last(6), ElementsAre(0, 31, 32, 0, 32, 1));
  EXPECT_EQ(Print(ring.Vertices.at(8)) + Print(ring.Vertices.at(32)), "(0 2 0)(2 0 0)");
}

TEST_F(Scripts, DecorationIsScatteredAlongEachPlatformAndStaysOnIt) {
  // The prefab is found by its name among the package's templates, so the file must exist before
  // the scatter is built.
  CreateFolders(runtime->Folders().Package / "templates");
  ReplaceFile(runtime->Folders().Package / "templates/Bush.json", "{}");
  ScriptRandom({0, 3, -1, 0, 8, 0.5, 0});
  const auto scatter =
      Build(R"({"ScaterObj": {"scaterPrefab": ["Bush"], "scaterCount": 2}, "/Modification": {"position": [1, 1, 1]},
    "/Procedural Generation/Collider Root/Platform": {"/Wide": {"PolygonCollider2D": [[0, 0], [10, 2]]},
                                                      "/Narrow": {"PolygonCollider2D": [[20, 0], [25, 1]]}}})")
          ->Require<ScaterObj>();
  const auto placed = [&] {
    std::vector<std::string> items;
    for (const auto& item : scatter->Require("Modification/Scater Root")->Children()) {
      items.push_back(fmt::format("{} x{}", Print(item->WorldPosition()), item->Scale.x));
    }
    return items;
  };
  // The two bushes of a platform start half its width apart: at 0 and 5, and at 20 and 22.5. The
  // scripted 0.5 shifts the second to 5.5, while the -1 does not push the first over the edge. y
  // is the platform's top, and the parent at (1, 1, 1) does not shift the world positions.
  EXPECT_THAT(placed(), ElementsAre("(0 2 0.15) x3", "(5.5 2 0.15) x8", "(20 1 0.15) x3", "(22.5 1 0.15) x3"));

  // No sprites are set yet, and the failed call must leave the old decoration in place. The later
  // success replaces those four and does not add to them.
  EXPECT_THROW(scatter->ScaterSprite(), InvalidOperationError);
  EXPECT_EQ(placed().size(), 4U);
  scatter->scaterSprits = {"grass"};
  scatter->ScaterSprite();
  EXPECT_THAT(placed(), ElementsAre("(3.5 2 0.15) x3", "(5 2 0.15) x3", "(23.5 1 0.15) x3", "(23.5 1 0.15) x3"));

  scatter->CreateMesh();
  EXPECT_EQ(scatter->Require("Modification")->Children().size(), 2U);
  // The centre of the narrow platform, which comes last.
  EXPECT_EQ(Print(scatter->ct), "(22.5 0.5)");
}

TEST_F(Scripts, TrapPartsSpinAndSwingToTheCentreOneAfterAnother) {
  const auto node = Build(
      R"({"trapRoate": {}, "/Hub": {"trapcenter": {}, "position": [4, 0, 0]}, "/A": {"trappart": {}}, "/B": {"trappart": {}}})");
  // One second brings A halfway to the hub at x = 4 and half a turn round. B is at the same point
  // 0.3 seconds later, which is the delay between the parts.
  runtime.Advance(1s);
  EXPECT_EQ(Print(node->Require("A")->Position) + Print(node->Require("A")->Rotation), "(2 0 0)(0 0 180)");
  runtime.Advance(300ms);
  EXPECT_EQ(Print(node->Require("B")->Position), "(2 0 0)");

  Build(R"({"trapRoate": {}})");
  runtime.Frame();
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no trapcenter")));
}

TEST_F(Scripts, AnExportedDrawingOrderIsAppliedAsFarAsItIsSound) {
  runtime->Get<SortingLayers>().Names = {"Default", "Back", "Front"};
  // The layer is given as a position in the list of names: 2 is Front, while 3 and -1 lie outside
  // it and change nothing. After full success the two helper components are gone and the renderer
  // is left alone. The second row shows that the layer is applied before the order: it ends with
  // Front, but with order 0 and the helpers still there.
  for (const auto& [layer, order, outcome] : Rows<std::string, std::string, std::string>{
           {"2", "5", "Front 5 1"}, {"2", "", "Front 0 3"}, {"3", "5", "Default 0 3"}, {"-1", "5", "Default 0 3"}}) {
    const auto node =
        Build(fmt::format(R"({{"MeshRenderer": {{}}, "GeneratedSetRenderLayer": {{}}, "OutputAttributeStore":
      [{{"name": "layerName", "texts": ["{}"]}}, {{"name": "index", "integers": [{}]}}]}})",
                          layer, order));
    const auto mesh = node->Require<MeshRenderer>();
    EXPECT_EQ(fmt::format("{} {} {}", mesh->SortingLayer, mesh->SortingOrder, node->Components().size()), outcome);
  }
}

TEST_F(Scripts, TheDebugQueueTriesFiveTimesAndThenDropsEverything) {
  ScriptRandom({0});
  const auto bench = Node::Create()->Add<test>();
  bench->SetEnabled(false);  // or its start would stop game time
  bench->DelayTime = 1;
  const Task<> runner = bench->Test3();
  // The first call is still working through the queue, so these two return at once.
  EXPECT_TRUE(bench->Test3().IsDone());
  EXPECT_TRUE(bench->Test().IsDone());

  // Five tries of 1 ms each, with waits of 2, 4, 8 and 16 ms between them, make 35 ms.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return runner.IsDone(); }, 1s, 1ms), 5ms + 2ms + 4ms + 8ms + 16ms);
  EXPECT_THROW(runner.Get(), Error);
  EXPECT_EQ(runtime.Log().Count("Test1 Start"), 5);
  EXPECT_TRUE(runtime.Log().Contains("第3次重连错误"));
  EXPECT_FALSE(runtime.Log().Contains("Test2"));

  // A new call runs again instead of returning at once, so the failure has not left the queue
  // marked as busy.
  const Task<> next = bench->Test();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return next.IsDone(); }), 14s);
}

TEST_F(Scripts, TheDebugScriptKnowsItemIdsAndTimesWithGameTimeStopped) {
  for (const int id : {101, 199, 1000, 1002, 6002, 6007, 8999, 300000, 499999}) EXPECT_TRUE(test::IsIdValid(id)) << id;
  // Values just beyond accepted ones, such as 100 and 200, go in as text, which also lets abc be
  // tried.
  for (const char* id : {"100", "200", "1003", "6004", "299999", "500000", "abc", ""})
    EXPECT_FALSE(test::IsIdValid(id)) << id;

  const auto bench = Node::Create()->Add<test>();
  EXPECT_EQ(Json::Read<std::vector<NetRewardJson>>(bench->str).at(1).extra->level, "6");
  // The script stops game time when it starts, yet its lines still arrive, so its waits cannot
  // depend on game time.
  runtime.Advance(5s, 1s);
  EXPECT_THAT(runtime.Log().Lines(), ElementsAre("0", "1", "1", "2", "2", "4"));
}

TEST_F(Scripts, ClipsPlayOneAfterAnotherUntilTheNodeGoes) {
  SharedAssets::Instance().Add<VideoClip>("intro", std::make_shared<VideoClip>("intro", 2.5));
  const auto node = Build(R"({"VideoPlayer": {}, "videoTest": {"VideoClips": ["intro"], "VideoPlayer": "."}})");
  Build(R"({"videoTest": {}})");
  // The clip lasts 2.5 seconds and the list starts over after its one entry, so it begins at 0,
  // 2.5 and 5. Once the node is destroyed no fourth start is logged.
  runtime.Advance(5s);
  EXPECT_EQ(node->Require<VideoPlayer>()->Status(), VideoPlayer::State::Playing);
  node->Destroy();
  runtime.Advance(5s);
  EXPECT_EQ(runtime.Log().Count("intro"), 3);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no clip")));
}

}  // namespace
}  // namespace Tavimor::GameSide
