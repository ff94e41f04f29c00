/*
 * Times the reading of JSON and the reduction of a picture to a palette, on inputs made up here.
 * The JSON is a player record, read into typed models and set against Boost.JSON's plain parse or
 * against a record a tenth the size. The quantizer is set against itself on a tenth of the pixels.
 * In the growth figures, linear work comes out near 10 and quadratic work near 100.
 */
#include <cmath>
#include <random>

#include <boost/json/parse.hpp>

#include "base/json/json.h"
#include "bench.h"
#include "gameapi/models.h"
#include "gameside/octree_quantizer.h"

namespace Tavimor::Bench {
namespace {

using namespace Marrowglen::Game::V1;

constexpr size_t kMegabyte = 1'000'000;

/// A player who has collected this much JSON in actors, levels, items and tasks.
std::string PlayerRecord(size_t bytes) {
  const auto with_entries = [](int entries) {
    ApiPlayerData data;
    auto& actors = data.ActorDatas.emplace();
    auto& levels = data.ClearLevel.emplace();
    auto& tasks = data.DelayTaskProgress.emplace();
    auto& bag = data.InventoryItems.emplace().BagItems.emplace();
    for (int id = 100'000; id < 100'000 + entries; ++id) {
      const std::vector<int32_t> ids{id, 12, 345, 6, 7890};
      actors[id] = ActorData{id, CurTalentID{1, 2, 3, ids}, ids, ids, 4};
      levels[id] = LevelData{LevelState::UnLocked, id, ids, 3};
      tasks[fmt::format("task-{}", id)] = TaskProgress{ids, "KillEnemy", ids, 17, {{{1, true}, {2, false}}}};
      bag.emplace_back(InventoryItemID{fmt::format("5f0c2a7e-{}", id), ItemCount{id, 1, 6, id}});
    }
    return Json::Write(data);
  };
  constexpr int kSample = 100;
  // Sizes the record by a trial of 100 entries: if they took 50,000 bytes, a megabyte would need
  // 1,000,000 * 100 / 50,000 = 2,000 entries. The result is close to the size asked for, not
  // exact.
  return with_entries(static_cast<int>(bytes * kSample / with_entries(kSample).size()));
}

void ReadRecord(const std::string& text) {
  Require(!Json::Read<ApiPlayerData>(text).ActorDatas->empty(), "it has actors");
}

/// One picture at any resolution: smooth shading with grain, as in a photograph, in 8-bit colours.
std::vector<Color> Photograph(int width, int height) {
  // Seeded by default, so each run gets the same grain.
  std::minstd_rand grain;
  const auto channel = [&](float shade) {
    // A shade from 0 to 1 gives whole steps from 20 to 228 before the division, so nothing is
    // clipped.
    return std::round(20 + shade * 200 + static_cast<float>(grain() % 9)) / 255;
  };
  std::vector<Color> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(width);
      const float v = static_cast<float>(y) / static_cast<float>(height);
      pixels.push_back({channel(u), channel(v), channel(0.5F + 0.5F * std::sin(6 * u * v))});
    }
  }
  return pixels;
}

void Quantize(const std::vector<Color>& pixels) {
  GameSide::OctreeQuantizer quantizer;
  for (const Color& pixel : pixels) quantizer.AddColor(pixel);
  std::vector<Color> palette;
  quantizer.GetPalette(palette, 256);
  int highest = 0;
  for (const Color& pixel : pixels) highest = std::max(highest, quantizer.GetPaletteIndex(pixel));
  // Indices count from 0, so a palette of 256 colours has to reach index 255.
  Require(highest + 1 == std::ssize(palette), "the whole palette is used");
}

}  // namespace

Outcome JsonRead() {
  const std::string text = PlayerRecord(kMegabyte);
  return Compare([&] { ReadRecord(text); }, [&] { Require(boost::json::parse(text).is_object(), "it is an object"); });
}

Outcome JsonGrowth() {
  const std::string large = PlayerRecord(10 * kMegabyte);
  const std::string small = PlayerRecord(kMegabyte);
  return Compare([&] { ReadRecord(large); }, [&] { ReadRecord(small); });
}

Outcome QuantizerGrowth() {
  const std::vector<Color> large = Photograph(2000, 1000);
  // 632 * 316 is 199,712 pixels, a tenth of the 2,000,000 above.
  const std::vector<Color> small = Photograph(632, 316);
  return Compare([&] { Quantize(large); }, [&] { Quantize(small); });
}

}  // namespace Tavimor::Bench
