/*
 * Moves values between the orientation records and the components that they describe. For each
 * adapter, `ApplyConfig` writes a record to the component or its node, and `CopyProperty`, where
 * there is one, reads the present state back into a record. `DeclareFields` ties each member of a
 * record to a name. A new member therefore has to be added to the struct, to `DeclareFields` and
 * to both directions of the copy, or it is silently left behind in one of them.
 */
#include "sdkkit/adapt/adapters.h"

#include "base/numbers.h"
#include "base/text.h"
#include "platform/runtime/log.h"

namespace ViviRor {
namespace {

// Treats every type other than int and float as bool, so the caller has to reject unknown types
// first. An empty result means that the text could not be read.
std::optional<Animator::Parameter> ParseParameter(std::string_view type, std::string_view text) {
  if (type == "int") return ParseInteger(text);
  if (type == "float") return ParseFloat(text);
  return ParseBool(text);
}

// Splits an entry at the bars: "int|Blend|0" gives the type "int", the name "Blend" and the text
// "0", and sets `Blend` to the integer 0. A trigger needs only two parts, as in "trigger|Jump",
// and any third is ignored. Nothing is changed when an entry is rejected.
void SetParameter(Animator& animator, const std::string& entry) {
  const std::vector<std::string> parts = Split(entry, "|");
  // Only the type is lowered, so "Int" works, while the parameter's name keeps its case.
  const std::string type = ToLower(parts[0]);
  if (type != "int" && type != "float" && type != "bool" && type != "trigger") {
    Log::Error("不支持的类型：{}", type);
  } else if (type == "trigger" && parts.size() >= 2) {
    animator.Triggers.insert(parts[1]);
  } else if (const auto value = parts.size() >= 3 ? ParseParameter(type, parts[2]) : std::nullopt) {
    animator.Parameters[parts[1]] = *value;
  } else {
    // Reached when a part is missing, and also when the value does not parse, as in "int|Blend|x".
    Log::Error("The animator parameter \"{}\" is malformed.", entry);
  }
}

}  // namespace

void AnimatorAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("animParams", animParams).Add("animName", animName);
}

// Only adds to or overwrites what the animator holds: a parameter that the record does not name
// keeps its value from the other orientation. An empty `animName` leaves the state alone.
void AnimatorAdapt::ApplyConfig(const AnimatorAdaptConfig& config) {
  Animator& animator = Adapted();
  for (const std::string& entry : config.animParams) SetParameter(animator, entry);
  if (!config.animName.empty()) animator.State = config.animName;
}

void CallbackAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("param", param).Add("changeCallback", changeCallback);
}

void CameraAdaptConfig::DeclareFields(Fields& fields) { fields.Add("orthographicSize", orthographicSize); }

void CameraAdapt::ApplyConfig(const CameraAdaptConfig& config) { Adapted().OrthographicSize = config.orthographicSize; }

// The reverse of `ApplyConfig`: a record filled here and applied again gives the same size.
void CameraAdapt::CopyProperty(CameraAdaptConfig& config) { config.orthographicSize = Adapted().OrthographicSize; }

void CanvasAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("referenceResolution", referenceResolution).Add("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasAdapt::ApplyConfig(const CanvasAdaptConfig& config) {
  Ui::Canvas& canvas = Adapted();
  canvas.ReferenceResolution = config.referenceResolution;
  canvas.MatchWidthOrHeight = config.matchWidthOrHeight;
}

void CanvasAdapt::CopyProperty(CanvasAdaptConfig& config) {
  const Ui::Canvas& canvas = Adapted();
  // Filled by position, so the order here has to follow the order of the members in the struct.
  config = {canvas.ReferenceResolution, canvas.MatchWidthOrHeight};
}

void GridLayoutGroupAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("padding", padding).Add("cellSize", cellSize).Add("spacing", spacing);
  fields.Add("startCorner", startCorner).Add("startAxis", startAxis).Add("childAlignment", childAlignment);
  fields.Add("constraint", constraint).Add("constraintCount", constraintCount);
}

void GridLayoutGroupAdapt::ApplyConfig(const GridLayoutGroupAdaptConfig& config) {
  Ui::GridLayout& grid = Adapted();
  grid.Padding = config.padding;
  grid.CellSize = config.cellSize;
  grid.Spacing = config.spacing;
  grid.StartCorner = config.startCorner;
  grid.StartAxis = config.startAxis;
  grid.ChildAlignment = config.childAlignment;
  grid.Constraint = config.constraint;
  grid.ConstraintCount = config.constraintCount;
}

void GridLayoutGroupAdapt::CopyProperty(GridLayoutGroupAdaptConfig& config) {
  const Ui::GridLayout& grid = Adapted();
  // Eight values by position, in the order of the struct's members. Swapping two of the same type,
  // such as `CellSize` and `Spacing`, would still compile.
  config = {grid.Padding,   grid.CellSize,       grid.Spacing,    grid.StartCorner,
            grid.StartAxis, grid.ChildAlignment, grid.Constraint, grid.ConstraintCount};
}

void RectTransformAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("useIsActive", useIsActive).Add("isActive", isActive);
  fields.Add("anchorMin", anchorMin).Add("anchorMax", anchorMax).Add("sizeDelta", sizeDelta);
  fields.Add("localPosition", localPosition).Add("anchoredPosition", anchoredPosition);
  fields.Add("localEulerAngles", localEulerAngles).Add("localScale", localScale).Add("pivot", pivot);
}

void RectTransformAdapt::ApplyConfig(const RectTransformAdaptConfig& config) {
  Ui::Rect& rect = Adapted();
  // Without `useIsActive` the node stays switched on or off as it is, whatever `isActive` holds.
  if (config.useIsActive) Owner().SetActive(config.isActive);
  rect.AnchorMin = config.anchorMin;
  rect.AnchorMax = config.anchorMax;
  rect.SizeDelta = config.sizeDelta;
  // The record keeps three components and the rectangle two, so z is dropped here and comes back
  // as 0 in `CopyProperty`.
  rect.AnchoredPosition = Vec2(config.anchoredPosition);
  // Rotation and scale belong to the node, not to the rectangle, hence the switch to `Owner()`.
  Owner().Rotation = config.localEulerAngles;
  Owner().Scale = config.localScale;
  rect.Pivot = config.pivot;
}

void RectTransformAdapt::CopyProperty(RectTransformAdaptConfig& config) {
  const Ui::Rect& rect = Adapted();
  // `useIsActive` is a choice of the record that no component holds, so it is carried over. The
  // new record is complete before it is assigned, which is why the old one can still be read here.
  config = {.useIsActive = config.useIsActive,
            .isActive = Owner().IsActive(),
            .anchorMin = rect.AnchorMin,
            .anchorMax = rect.AnchorMax,
            .sizeDelta = rect.SizeDelta,
            .localPosition = Owner().Position,
            .anchoredPosition = Vec3(rect.AnchoredPosition, 0),
            .localEulerAngles = Owner().Rotation,
            .localScale = Owner().Scale,
            .pivot = rect.Pivot};
}

void ScrollRectConfig::DeclareFields(Fields& fields) { fields.Add("vertical", vertical).Add("horizontal", horizontal); }

void ScrollRectAdapt::ApplyConfig(const ScrollRectConfig& config) {
  Ui::ScrollArea& area = Adapted();
  area.Vertical = config.vertical;
  area.Horizontal = config.horizontal;
}

void ScrollRectAdapt::CopyProperty(ScrollRectConfig& config) {
  const Ui::ScrollArea& area = Adapted();
  config = {area.Vertical, area.Horizontal};
}

void TransformAdaptConfig::DeclareFields(Fields& fields) {
  fields.Add("updateApply", updateApply).Add("isActive", isActive);
  fields.Add("localPosition", localPosition).Add("localEulerAngles", localEulerAngles).Add("localScale", localScale);
}

void TransformAdapt::ApplyConfig(const TransformAdaptConfig& config) {
  Node& node = Owner();
  // Unlike in `RectTransformAdapt`, the active state is applied every time, with no flag to hold
  // it back.
  node.SetActive(config.isActive);
  node.Position = config.localPosition;
  node.Rotation = config.localEulerAngles;
  node.Scale = config.localScale;
}

void TransformAdapt::CopyProperty(TransformAdaptConfig& config) {
  const Node& node = Owner();
  // As a setting of the record, `updateApply` has no counterpart on the node and is kept as it
  // was.
  config = {config.updateApply, node.IsActive(), node.Position, node.Rotation, node.Scale};
}

void TransformAdapt::OnLateFrame() {
  // Nothing happens without a current record. With one, the whole record is applied, so the active
  // state is enforced each time along with the placement.
  if (const auto& config = CurrentConfig(); config && config->updateApply) ApplyConfig(*config);
}

}  // namespace ViviRor
