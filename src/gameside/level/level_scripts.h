#pragma once

#include <vector>

#include "platform/scene/component.h"

// Stored levels name these components as they are spelt here. Main thread only.
namespace Tavimor::GameSide {

/// Marks the centre of a trap, and its moving parts.
class trapcenter : public Component {};
class trappart : public Component {};

/// Spins the parts below its node and swings them to the centre and back, one after another, while they live.
class trapRoate : public Component {
 public:
  Ref<Node> centerObj;
  std::vector<Ref<Node>> outObjs;
  float x = 0;

  /// Runs at start. Throws `MissingError` without a centre.
  void SetObj();

  void DeclareFields(Fields& fields) override;

 private:
  void OnStart() override { SetObj(); }
};

/// Moves the drawing order that the procedural-geometry tool exported onto its node's mesh renderer, then removes the
/// export and itself. After an error both stay.
class GeneratedSetRenderLayer : public Component {
 private:
  void OnEnable() override;
};

}  // namespace Tavimor::GameSide
