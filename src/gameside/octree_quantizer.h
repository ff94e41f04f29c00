#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/vectors.h"

namespace Tavimor::GameSide {

/// A node of the quantizer's tree: the sums of the colours that it stands for.
struct OctreeNode {
  /// A place in the quantizer's array. The root's, 0, is nobody's child and so means none.
  using Id = uint32_t;

  /// The bit of each channel that chooses the child at each level.
  static constexpr std::array<uint8_t, 8> Mask{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

  float red = 0;
  float green = 0;
  float blue = 0;
  int pixelCount = 0;
  int paletteIndex = 0;
  std::array<Id, 8> nodes{};

  bool IsLeaf() const { return pixelCount > 0; }
  /// The average of a leaf, opaque.
  Tavimor::Color Color() const;
  void SetPaletteIndex(int index) { paletteIndex = index; }
};

/// Reduces colours to a palette, and maps colours to it: add every colour, get the palette once, then look colours up.
/// Alpha is ignored. One thread uses it at a time.
///
/// Stored art depends on exactly these palettes. So a merged node weighs twice its pixels, one merge happens even when
/// the colours already fit, and the root is merged before its children hold anything.
class OctreeQuantizer {
 public:
  OctreeQuantizer() { Init(); }

  void Init();
  void Clear() { Init(); }

  void AddColor(const Color& color);

  /// Reduces the tree, appends at most `colorCount` colours to `result`, heaviest first, and returns it.
  std::vector<Color>& GetPalette(std::vector<Color>& result, int colorCount);

  /// Counted from the first colour that `GetPalette` appended. Throws `InvalidOperationError` if no colour was added.
  int GetPaletteIndex(const Color& color) const;

 private:
  using Id = OctreeNode::Id;

  Id AddLevelNode(size_t level);
  int64_t ActiveNodesPixelCount(Id id) const;
  void ActiveNodes(Id id, std::vector<Id>& found) const;
  std::vector<Id> Leaves() const;
  std::vector<Id> SortedByWeight(const std::vector<Id>& ids, bool descending) const;
  int RemoveLeaves(Id id);
  void Reduce(int colorCount);

  std::vector<OctreeNode> nodes_;
  /// What may be merged, by the depth of the parent. The root heads the first list.
  std::array<std::vector<Id>, 7> levels_;
};

}  // namespace Tavimor::GameSide
