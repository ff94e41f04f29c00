/*
 * Works out a rectangle's size and offsets anew at each call from its anchors, pivot and
 * ancestors, and gives the fields of the layout components their names.
 */
#include "platform/ui/layout.h"

#include "platform/scene/fields.h"

namespace Tavimor::Ui {

void Canvas::DeclareFields(Fields& fields) {
  fields.Add("order", SortingOrder).Add("resolution", ReferenceResolution).Add("match", MatchWidthOrHeight);
}

void CanvasGroup::DeclareFields(Fields& fields) {
  fields.Add("alpha", Alpha).Add("interactable", Interactable).Add("catchesPointer", CatchesPointer);
}

Vec2 Rect::Size() const {
  const Ref<Rect> outer = Find<Rect>("..");
  // Climbs until a parent has no Rect, where the delta alone counts. Under a parent 200 wide,
  // anchors 0 and 1 with a delta of -20 give 180.
  return outer ? SizeDelta + outer->Size() * (AnchorMax - AnchorMin) : SizeDelta;
}

void Rect::SetOffsetMin(Vec2 offset) {
  // Taken before either field changes, since OffsetMin reads both. With pivot 0.5, position 0 and
  // size 100, moving the offset from -50 to -30 gives size 80 and position 10, so the far edge
  // stays at 50.
  const Vec2 shift = offset - OffsetMin();
  SizeDelta -= shift;
  AnchoredPosition += shift * (1.f - Pivot);
}

void Rect::DeclareFields(Fields& fields) {
  fields.Add("size", SizeDelta).Add("position", AnchoredPosition).Add("pivot", Pivot);
  fields.Add("anchorMin", AnchorMin).Add("anchorMax", AnchorMax);
}

void Insets::DeclareFields(Fields& fields) {
  fields.Add("left", Left).Add("right", Right).Add("top", Top).Add("bottom", Bottom);
}

void GridLayout::DeclareFields(Fields& fields) {
  fields.Add("cellSize", CellSize).Add("spacing", Spacing).Add("padding", Padding);
  fields.Add("startCorner", StartCorner).Add("startAxis", StartAxis).Add("childAlignment", ChildAlignment);
  fields.Add("constraint", Constraint).Add("constraintCount", ConstraintCount);
}

void ScrollArea::DeclareFields(Fields& fields) { fields.Add("horizontal", Horizontal).Add("vertical", Vertical); }

}  // namespace Tavimor::Ui
