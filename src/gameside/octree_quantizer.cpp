/*
 * Builds a colour palette with an octree and maps colours to it. AddColor follows one bit of each
 * channel per level and sums the colour into a leaf eight levels down. GetPalette has Reduce merge
 * children into their parents, from the deepest level up and the lightest parents first, then
 * numbers the remaining leaves by weight. GetPaletteIndex walks the same path until it meets a
 * leaf. Nodes refer to each other by index, because the array that holds them can move as it
 * grows.
 */
#include "gameside/octree_quantizer.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"

namespace Tavimor::GameSide {
namespace {

constexpr OctreeNode::Id kRoot = 0;

/// The low eight bits of the channel as an integer, with halves rounded to even. A channel outside 0 to 1 is not
/// clamped; one that no 32-bit integer can hold counts as 0.
uint8_t ChannelBits(float channel) {
  const double rounded = std::nearbyint(static_cast<double>(channel * 255.0F));
  return rounded >= INT32_MIN && rounded <= INT32_MAX ? static_cast<uint8_t>(static_cast<int32_t>(rounded)) : 0;
}

class ColorBits {
 public:
  explicit ColorBits(const Color& color)
      : red_(ChannelBits(color.R)), green_(ChannelBits(color.G)), blue_(ChannelBits(color.B)) {}

  // Red 200 (11001000), green 100 (01100100) and blue 50 (00110010) give 4 at level 0, where only
  // red has the bit, and 4 + 2 = 6 at level 1.
  size_t GetColorIndexAtLevel(size_t level) const {
    const uint8_t mask = OctreeNode::Mask[level];
    return (red_ & mask ? 4 : 0) + (green_ & mask ? 2 : 0) + (blue_ & mask ? 1 : 0);
  }

 private:
  uint8_t red_, green_, blue_;
};

}  // namespace

Color OctreeNode::Color() const {
  const auto count = static_cast<float>(pixelCount);
  return {red / count, green / count, blue / count, 1};
}

void OctreeQuantizer::Init() {
  nodes_.clear();
  levels_ = {};
  AddLevelNode(0);
}

OctreeQuantizer::Id OctreeQuantizer::AddLevelNode(size_t level) {
  const auto id = static_cast<Id>(nodes_.size());
  nodes_.emplace_back();
  // Levels 0 to 6 are listed for merging. Nodes made at level 7 are the deepest leaves, with no
  // children to merge.
  if (level < levels_.size()) levels_[level].push_back(id);
  return id;
}

void OctreeQuantizer::AddColor(const Color& color) {
  const ColorBits bits(color);
  Id id = kRoot;
  for (size_t level = 0; level < OctreeNode::Mask.size(); ++level) {
    const size_t slot = bits.GetColorIndexAtLevel(level);
    // The right side of an assignment is evaluated first, so nodes_[id] is looked up after
    // AddLevelNode may have moved the array. A reference taken before the call could dangle.
    if (nodes_[id].nodes[slot] == kRoot) nodes_[id].nodes[slot] = AddLevelNode(level);
    id = nodes_[id].nodes[slot];
  }
  OctreeNode& leaf = nodes_[id];
  leaf.red += color.R;
  leaf.green += color.G;
  leaf.blue += color.B;
  ++leaf.pixelCount;
}

std::vector<Color>& OctreeQuantizer::GetPalette(std::vector<Color>& result, int colorCount) {
  Reduce(colorCount);
  int index = 0;
  for (const Id id : SortedByWeight(Leaves(), /*descending=*/true)) {
    if (index >= colorCount) break;
    result.push_back(nodes_[id].Color());
    nodes_[id].SetPaletteIndex(index++);
  }
  return result;
}

int OctreeQuantizer::GetPaletteIndex(const Color& color) const {
  const ColorBits bits(color);
  const OctreeNode* node = &nodes_[kRoot];
  for (size_t level = 0; !node->IsLeaf(); ++level) {
    Id child = node->nodes[bits.GetColorIndexAtLevel(level)];
    // A colour that was never added may lead to an empty slot; the first child in slot order then
    // stands in.
    for (size_t slot = 0; child == kRoot && slot < node->nodes.size(); ++slot) child = node->nodes[slot];
    if (child == kRoot) throw InvalidOperationError("The quantizer holds no colour.");
    node = &nodes_[child];
  }
  return node->paletteIndex;
}

void OctreeQuantizer::Reduce(int colorCount) {
  int64_t leaf_count = std::ssize(Leaves());
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    for (const Id id : SortedByWeight(*level, /*descending=*/false)) {
      leaf_count -= RemoveLeaves(id);
      if (leaf_count <= colorCount) break;
    }
    if (leaf_count <= colorCount) return;
    // This level is fully merged and must not be merged again. The level where the loop stops
    // keeps its list, so a second reduction would add its children's sums twice.
    level->clear();
  }
}

/// Merges the children's sums into the node, and returns by how many the leaves are taken to have become fewer.
int OctreeQuantizer::RemoveLeaves(Id id) {
  OctreeNode& node = nodes_[id];
  int children = 0;
  for (const Id child_id : node.nodes) {
    if (child_id == kRoot) continue;
    const OctreeNode& child = nodes_[child_id];
    node.red += child.red;
    node.green += child.green;
    node.blue += child.blue;
    node.pixelCount += child.pixelCount;
    ++children;
  }
  // Three leaves become one, so two fewer; a lone child changes nothing.
  return children - 1;
}

int64_t OctreeQuantizer::ActiveNodesPixelCount(Id id) const {
  int64_t count = nodes_[id].pixelCount;
  for (const Id child : nodes_[id].nodes) count += child == kRoot ? 0 : nodes_[child].pixelCount;
  return count;
}

void OctreeQuantizer::ActiveNodes(Id id, std::vector<Id>& found) const {
  for (const Id child : nodes_[id].nodes) {
    // Stops at a leaf, so the children of a merged node, though still linked, are not found.
    if (child != kRoot) nodes_[child].IsLeaf() ? found.push_back(child) : ActiveNodes(child, found);
  }
}

std::vector<OctreeQuantizer::Id> OctreeQuantizer::Leaves() const {
  std::vector<Id> leaves;
  ActiveNodes(kRoot, leaves);
  return leaves;
}

/// By the weights as they are now; equal ones keep their order.
std::vector<OctreeQuantizer::Id> OctreeQuantizer::SortedByWeight(const std::vector<Id>& ids, bool descending) const {
  std::vector<std::pair<int64_t, size_t>> keyed;
  keyed.reserve(ids.size());
  // The place breaks ties. Weights 5, 9, 5 in descending order give the keys (-5, 0), (-9, 1),
  // (-5, 2), and so the places 1, 0, 2.
  for (const Id id : ids) keyed.emplace_back(ActiveNodesPixelCount(id) * (descending ? -1 : 1), keyed.size());
  std::ranges::sort(keyed);

  std::vector<Id> sorted;
  sorted.reserve(ids.size());
  for (const auto& [weight, place] : keyed) sorted.push_back(ids[place]);
  return sorted;
}

}  // namespace Tavimor::GameSide
