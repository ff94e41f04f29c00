#pragma once

#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/animator.h"
#include "platform/scene/wired_event.h"
#include "platform/ui/layout.h"
#include "sdkkit/adapt/adapt_base.h"

// The adapters that templates can name, each with the record that holds one orientation's values.
namespace ViviRor {

struct AnimatorAdaptConfig {
  /// Type, name and value of each parameter, as in "int|Blend|0". The types are int, float, bool and trigger.
  std::vector<std::string> animParams;
  /// The state to play afterwards, if any.
  std::string animName;

  void DeclareFields(Fields& fields);
};

/// Sets an animator's parameters. An entry that it cannot read is logged, and the others still apply.
class AnimatorAdapt : public AdaptBase<AnimatorAdaptConfig, Animator> {
 public:
  void ApplyConfig(const AnimatorAdaptConfig& config) override;
};

using EngineEventString = WiredEvent<std::string>;

struct CallbackAdaptConfig {
  std::string param;
  EngineEventString changeCallback;

  void DeclareFields(Fields& fields);
};

/// Raises an event, for what no other adapter covers.
class CallbackAdapt : public AdaptBase<CallbackAdaptConfig, Component> {
 public:
  void ApplyConfig(const CallbackAdaptConfig& config) override { config.changeCallback.Raise(config.param); }
};

struct CameraAdaptConfig {
  float orthographicSize = 0;

  void DeclareFields(Fields& fields);
};

class CameraAdapt : public AdaptBase<CameraAdaptConfig, Render::Camera> {
 public:
  void ApplyConfig(const CameraAdaptConfig& config) override;
  void CopyProperty(CameraAdaptConfig& config) override;
};

struct CanvasAdaptConfig {
  Vec2 referenceResolution{0};
  float matchWidthOrHeight = 0;

  void DeclareFields(Fields& fields);
};

class CanvasAdapt : public AdaptBase<CanvasAdaptConfig, Ui::Canvas> {
 public:
  void ApplyConfig(const CanvasAdaptConfig& config) override;
  void CopyProperty(CanvasAdaptConfig& config) override;
};

struct GridLayoutGroupAdaptConfig {
  Ui::Insets padding;
  Vec2 cellSize{0};
  Vec2 spacing{0};
  Ui::GridCorner startCorner{};
  Ui::GridAxis startAxis{};
  Ui::Alignment childAlignment{};
  Ui::GridConstraint constraint{};
  int constraintCount = 0;

  void DeclareFields(Fields& fields);
};

class GridLayoutGroupAdapt : public AdaptBase<GridLayoutGroupAdaptConfig, Ui::GridLayout> {
 public:
  void ApplyConfig(const GridLayoutGroupAdaptConfig& config) override;
  void CopyProperty(GridLayoutGroupAdaptConfig& config) override;
};

struct RectTransformAdaptConfig {
  /// Whether `isActive` is applied.
  bool useIsActive = false;
  bool isActive = false;
  Vec2 anchorMin{0};
  Vec2 anchorMax{0};
  Vec2 sizeDelta{0};
  /// Recorded, but not applied: `anchoredPosition`, without its z, places the rectangle.
  Vec3 localPosition{0};
  Vec3 anchoredPosition{0};
  Vec3 localEulerAngles{0};
  Vec3 localScale{0};
  Vec2 pivot{0};

  void DeclareFields(Fields& fields);
};

class RectTransformAdapt : public AdaptBase<RectTransformAdaptConfig, Ui::Rect> {
 public:
  void ApplyConfig(const RectTransformAdaptConfig& config) override;
  void CopyProperty(RectTransformAdaptConfig& config) override;
};

struct ScrollRectConfig {
  bool vertical = false;
  bool horizontal = false;

  void DeclareFields(Fields& fields);
};

class ScrollRectAdapt : public AdaptBase<ScrollRectConfig, Ui::ScrollArea> {
 public:
  void ApplyConfig(const ScrollRectConfig& config) override;
  void CopyProperty(ScrollRectConfig& config) override;
};

struct TransformAdaptConfig {
  /// Applies the values again at the end of every frame, over whatever else moved the node.
  bool updateApply = false;
  bool isActive = false;
  Vec3 localPosition{0};
  Vec3 localEulerAngles{0};
  Vec3 localScale{0};

  void DeclareFields(Fields& fields);
};

/// Switches and places the node itself.
class TransformAdapt : public AdaptBase<TransformAdaptConfig, Component> {
 public:
  void ApplyConfig(const TransformAdaptConfig& config) override;
  void CopyProperty(TransformAdaptConfig& config) override;

 private:
  void OnLateFrame() override;
};

}  // namespace ViviRor
