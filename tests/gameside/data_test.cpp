/*
 * Tests two pieces of game data handling: a quantizer that reduces pixel colours to a palette
 * through a tree, and attributes that are either stored or computed by formulas. The quantizer
 * tests add all colours, take the palette and then look up indexes, in that order. The attribute
 * tests build components from JSON templates, change them, and clone their nodes to see what was
 * stored and read back. Formulas are shared assets that a template refers to by name.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "gameside/attributes/attribute_system.h"
#include "gameside/octree_quantizer.h"
#include "gameside/register.h"
#include "platform/scene/component_registry.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor::GameSide {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Testing::Rows;
using testing::ThrowsMessage;

constexpr Color kBlack{0, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kRed{1, 0, 0};

// Adds each colour as often as its count says and then takes the palette. The quantizer stays
// reachable, because an index only makes sense with the palette of the same instance.
struct Quantized {
  Quantized(const Rows<Color, int>& pixels, int color_count) {
    for (const auto& [color, count] : pixels) {
      for (int i = 0; i < count; ++i) Quantizer.AddColor(color);
    }
    Quantizer.GetPalette(Palette, color_count);
  }

  OctreeQuantizer Quantizer;
  std::vector<Color> Palette;
};

TEST(OctreeQuantizer, TheLightestColourIsMergedAnywayAndThenWeighsDouble) {
  // Thirty pixels count as sixty, and a tie goes to the colour that comes first in the tree: blue, green, red.
  EXPECT_THAT(Quantized({{kRed, 100}, {kGreen, 60}, {kBlue, 30}}, 16).Palette, ElementsAre(kRed, kBlue, kGreen));
  EXPECT_THAT(Quantized({{kRed, 100}, {kBlue, 60}, {kGreen, 30}}, 16).Palette, ElementsAre(kRed, kBlue, kGreen));
  EXPECT_THAT(Quantized({{kRed, 100}, {kGreen, 61}, {kBlue, 30}}, 16).Palette, ElementsAre(kRed, kGreen, kBlue));
}

TEST(OctreeQuantizer, NeighboursMergeIntoTheirAverage) {
  // 0.25 is 64 and 0.375 is 96, so they part at the third bit. Merged they weigh 8, and blue 6.
  const Quantized image({{{0.25F, 0, 0, 0}, 3}, {{0.375F, 0, 0}, 1}, {kBlue, 3}}, 2);
  // The average is taken from the colours as they were added: (3 * 0.25 + 0.375) / 4 = 0.28125.
  // The rounded 64 and 96 would give 72 / 255 instead.
  EXPECT_THAT(image.Palette, ElementsAre(Color{0.28125F, 0, 0}, kBlue));
  // Half blue becomes 128 and shares only the top bit with blue, which is enough to reach it;
  // green has no branch and gets 0.
  for (const auto& [color, index] : Rows<Color, int>{{{0.375F, 0, 0}, 0}, {kBlue, 1}, {{0, 0, 0.5F}, 1}, {kGreen, 0}}) {
    EXPECT_EQ(image.Quantizer.GetPaletteIndex(color), index) << color.R << ' ' << color.G << ' ' << color.B;
  }
}

TEST(OctreeQuantizer, TheRootsEmptyMergeLeavesColoursOutOfThePalette) {
  // The three colours differ in their highest bit and so meet only at the root. To get down to
  // two, red is dropped and not averaged in, and its lookup falls back to 0, the index of green.
  const Quantized image({{kRed, 1}, {kGreen, 3}, {kBlue, 2}}, 2);
  EXPECT_THAT(image.Palette, ElementsAre(kGreen, kBlue));
  EXPECT_EQ(image.Quantizer.GetPaletteIndex(kRed), 0);
  EXPECT_THAT(Quantized({{kRed, 1}}, -1).Palette, IsEmpty());
  // With no pixel added there is an error, not the 0 that a merely missing colour gets.
  EXPECT_THROW(Quantized({}, 4).Quantizer.GetPaletteIndex(kRed), InvalidOperationError);
}

TEST(OctreeQuantizer, AChannelRoundsHalvesToEvenAndAnImpossibleOneCountsAsZero) {
  // Falling counts fix the indexes: black is 0, and the reds of 1, 128 and 50 are 1, 2 and 3. Blue
  // is the lightest and takes the forced merge, so the doubling does not disturb that order.
  const Quantized image(
      {{kBlack, 9}, {{1 / 255.0F, 0, 0}, 8}, {{128 / 255.0F, 0, 0}, 7}, {{50 / 255.0F, 0, 0}, 6}, {kBlue, 1}}, 16);
  // 0.5 goes to the even 0 and 127.5 to 128. 1.2 gives 306, whose low byte is 50, hence index 3.
  // Values that no integer can hold count as 0 and find black.
  for (const auto& [red, index] :
       Rows<float, int>{{0.5F / 255, 0}, {0.5F, 2}, {1.2F, 3}, {NAN, 0}, {1e30F, 0}, {-INFINITY, 0}}) {
    EXPECT_EQ(image.Quantizer.GetPaletteIndex({red, 0, 0}), index) << red;
  }
}

TEST(OctreeQuantizer, TwoMegapixelsGoThrough) {
  const auto pixel = [](int x, int y) {
    return Color{static_cast<float>(x) / 2000, static_cast<float>(y) / 1000, 0.25F};
  };
  OctreeQuantizer quantizer;
  for (int i = 0; i < 2'000'000; ++i) quantizer.AddColor(pixel(i % 2000, i / 2000));
  std::vector<Color> palette;
  ASSERT_EQ(quantizer.GetPalette(palette, 256).size(), 256U);

  const Color mapped = palette[quantizer.GetPaletteIndex(pixel(700, 900))];
  // Blue is fixed, so the 256 colours share a plane of red and green; 16 by 16 even cells would
  // each be 1/16 wide.
  EXPECT_NEAR(mapped.R, 0.35, 1.0 / 16);
  EXPECT_NEAR(mapped.G, 0.9, 1.0 / 16);
}

class Attributes : public testing::Test {
 protected:
  // Declaring the field lets a template fill it and a clone carry it.
  struct Holder : Component {
    void DeclareFields(Fields& fields) override { fields.Add("values", Values); }
    FixedValueDict Values;
  };

  // A formula whose body the test supplies; the other getters return fixed values.
  struct Computed final : Formula {
    float Evaluate(AttributeSystem& attr) override { return Body(attr); }
    bool GetBool() override { return false; }
    float GetFloat() override { return 0; }
    int32_t GetInt(IntRounding) override { return 0; }
    std::string GetFormat() override { return {}; }
    std::function<float(AttributeSystem&)> Body;
  };

  Attributes() {
    RegisterGameSide();
    ComponentRegistry::Instance().Register<Holder>();
  }

  static Ref<Holder> Load(std::string_view stored) {
    return Template("stored", fmt::format(R"({{"Holder": {{"values": {{{}}}}}}})", stored))
        .Instantiate()
        ->Require<Holder>();
  }
  static void Define(const std::string& name, std::function<float(AttributeSystem&)> body) {
    const auto formula = std::make_shared<Computed>();
    formula->Body = std::move(body);
    SharedAssets::Instance().Add<Formula>(name, formula);
  }

  Testing::TestRuntime runtime;
};

TEST_F(Attributes, ALoadRejectsRepeatedAndNullKeysAndAStoreKeepsThem) {
  // Each position of a repeated key is rejected, the first included, and errors go key by key: a
  // at 0 and 2, then b at 1 and 3. Two null keys are listed twice over, as 0, 2, 0, 2.
  for (const auto& [stored, keys, errors] : Rows<std::string, std::vector<std::string>, std::vector<int>>{
           {R"("_key": ["a", "b", "a", "b", "c"], "_val": [1, 2, 3, 4, 5])", {"c"}, {0, 2, 1, 3}},
           {R"("_key": ["a", null, "b"], "_val": [1, 2, 3])", {"a", "b"}, {1}},
           {R"("_key": [null, "x", null], "_val": [1, 2, 3])", {"x"}, {0, 2, 0, 2}}}) {
    const Ref<Holder> loaded = Load(stored);
    EXPECT_EQ(loaded->Values.Keys(), keys);
    // After a load with errors the lists are stored as they were loaded, so this key is gone after
    // the clone and the same errors come up again.
    loaded->Values.Add("new", FixedValue(1));

    const Ref<Holder> reloaded = loaded->Owner().Clone()->Require<Holder>();
    EXPECT_EQ(reloaded->Values.Keys(), keys);
    EXPECT_EQ(reloaded->Values.ErrorList(), errors);
  }
}

TEST_F(Attributes, UnequalListsOrAResetDiscardEverythingAndLaterChangesAreStored) {
  for (const char* stored : {R"("_key": ["a", "b"], "_val": [1])", R"("_key": ["a"], "_val": [1], "reset": true)"}) {
    const Ref<Holder> loaded = Load(stored);
    EXPECT_EQ(loaded->Values.Count(), 0);
    EXPECT_THROW(loaded->Values.Contains({"a", FixedValue(1)}), KeyNotFoundError);
    // With the lists discarded no errors are left, so here an added key is stored.
    loaded->Values.Add("new", FixedValue(true));
    EXPECT_THROW(loaded->Values.Add("new", FixedValue(2)), ArgumentError);
    EXPECT_TRUE(loaded->Owner().Clone()->Require<Holder>()->Values.Contains({"new", FixedValue(1, ValueType::Bool)}));
  }
}

template <typename T>
constexpr bool kCanBeSet = requires(AttributeSystem& attributes, T value) { attributes.Set("key", value); };
// The language itself converts a string literal to a bool, so it would be stored as true if Set
// did not refuse it.
static_assert(kCanBeSet<bool> && !kCanBeSet<const char*>);

TEST_F(Attributes, AFixedValueComesFirstAndAFailedFormulaFallsBackToTheDefault) {
  Define("Twice", [](AttributeSystem& attr) {
    for (int i = 0; i < 20; ++i) attr.Set("scratch" + std::to_string(i), i);  // moves the table that is being read
    return 2 * attr.Get("lvl");
  });
  Define("Circular", [](AttributeSystem& attr) { return attr.Get("dmg"); });
  const auto attributes = Template("actor", R"({"AttributeSystem": {
    "FixedValues": {"_key": ["hp", "lvl"], "_val": [10, {"val": 3, "type": "Int"}]},
    "Formulas": {"_key": ["hp", "power", "dmg", "unset"], "_val": ["Twice", "Twice", "Circular", null]}
  }})")
                              .Instantiate()
                              ->Require<AttributeSystem>();

  // hp has a formula as well, which would give 6.
  EXPECT_EQ(attributes->Get("hp"), 10);
  EXPECT_EQ(attributes->Get("power"), 6);
  EXPECT_THAT([&] { attributes->GetFixed("power"); }, ThrowsMessage<Error>("key does not exist"));
  EXPECT_THAT([&] { attributes->Get("HP"); }, ThrowsMessage<Error>("key does not exist"));
  EXPECT_THROW(attributes->Get("unset"), MissingError);
  EXPECT_THROW(attributes->Get("dmg"), InvalidOperationError);
  // The default is also kept: the clone below holds dmg as a fixed value of 2.
  EXPECT_EQ(attributes->Get("dmg", 2), 2);
  // A float cannot hold 2^24 + 1, so the value comes back as 2^24 although its type is Int, and
  // power doubles that to 2^25.
  attributes->Set("lvl", (1 << 24) + 1);

  const auto reloaded = attributes->Owner().Clone()->Require<AttributeSystem>();
  EXPECT_EQ(reloaded->GetFixed("dmg"), FixedValue(2, ValueType::Float));
  EXPECT_EQ(reloaded->GetFixed("lvl"), FixedValue(1 << 24, ValueType::Int));
  EXPECT_EQ(reloaded->Get("power"), 1 << 25);
}

}  // namespace
}  // namespace Tavimor::GameSide
