#pragma once

#include <boost/describe/enum.hpp>

#include "base/event.h"
#include "platform/scene/component.h"

namespace Tavimor::Ui {

BOOST_DEFINE_ENUM_CLASS(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight)

/// The root of a layer of windows. Like every widget it is state for the app to draw, and lives on the main thread.
class Canvas : public Component {
 public:
  /// A canvas covers those of a lower order.
  int SortingOrder = 0;
  /// The screen size that the layout was made for, and whether scaling follows its width (0) or its height (1).
  Vec2 ReferenceResolution{1920, 1080};
  float MatchWidthOrHeight = 0;

  void DeclareFields(Fields& fields) override;
};

/// Fades or locks everything on and below its node.
class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  /// When false, the pointer passes through.
  bool CatchesPointer = true;

  void DeclareFields(Fields& fields) override;
};

/// A node's rectangle within that of its parent.
class Rect : public Component {
 public:
  /// The rectangle of `node`, which gets a default one if it has none.
  static Ref<Rect> Of(Node& node) { return node.FindOrAdd<Rect>(); }

  /// Two corners, as fractions of the parent's rectangle.
  Vec2 AnchorMin{0.5f};
  Vec2 AnchorMax{0.5f};
  /// The point that is placed, as a fraction of this rectangle, and its offset from the anchors.
  Vec2 Pivot{0.5f};
  Vec2 AnchoredPosition{0};
  /// What the size adds to the span of the anchors: the size itself, when they coincide.
  Vec2 SizeDelta{0};

  Vec2 Size() const;
  /// Changes `SizeDelta` so that `Size()` is `size`.
  void SetSize(Vec2 size) { SizeDelta += size - Size(); }
  /// The lower left corner's offset from `AnchorMin`. Setting it leaves the opposite corner where it is.
  Vec2 OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
  void SetOffsetMin(Vec2 offset);

  /// Asks whoever draws this rectangle to arrange its content now.
  void RebuildLayout() { LayoutRequested.Raise(); }
  Event<> LayoutRequested;

  void DeclareFields(Fields& fields) override;

 private:
  void Release() override { LayoutRequested.Clear(); }
};

struct Insets {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;

  bool operator==(const Insets&) const = default;
  void DeclareFields(Fields& fields);
};

BOOST_DEFINE_ENUM_CLASS(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
BOOST_DEFINE_ENUM_CLASS(GridAxis, Horizontal, Vertical)
BOOST_DEFINE_ENUM_CLASS(GridConstraint, Flexible, FixedColumns, FixedRows)

/// Has the children of its node drawn in equal cells.
class GridLayout : public Component {
 public:
  Insets Padding;
  Vec2 CellSize{100};
  Vec2 Spacing{0};
  GridCorner StartCorner = GridCorner::UpperLeft;
  GridAxis StartAxis = GridAxis::Horizontal;
  Alignment ChildAlignment = Alignment::UpperLeft;
  GridConstraint Constraint = GridConstraint::Flexible;
  int ConstraintCount = 2;

  void DeclareFields(Fields& fields) override;
};

/// Lets the player move the content below its node along the allowed axes.
class ScrollArea : public Component {
 public:
  bool Horizontal = true;
  bool Vertical = true;
  /// How far it is scrolled, from 0 at the bottom to 1 at the top.
  float VerticalPosition = 1;

  void DeclareFields(Fields& fields) override;
};

}  // namespace Tavimor::Ui
