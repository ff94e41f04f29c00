/*
 * Two level components that do their work in one go when the scene brings them up. trapRoate finds
 * the centre below its node and sets endless tweens on the parts, after which the tweens do the
 * moving. GeneratedSetRenderLayer reads exported attributes through FirstValue, writes them to the
 * renderer and then takes itself away.
 */
#include "gameside/level/level_scripts.h"

#include "base/numbers.h"
#include "platform/plugins/output_attributes.h"
#include "platform/render/scenery.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/tween.h"

namespace Tavimor::GameSide {
namespace {

using Attribute = Plugins::OutputAttributeStore::Attribute;

// The member pointer picks which list of the attribute to read, texts or integers. A missing
// attribute and an empty list give the same error.
template <typename T>
const T& FirstValue(const Plugins::OutputAttributeStore& store, std::string_view name,
                    std::vector<T> Attribute::* values) {
  const Attribute* attribute = store.Lookup(name);
  if (!attribute || (attribute->*values).empty())
    throw MissingError(fmt::format("There is no attribute \"{}\".", name));
  return (attribute->*values).front();
}

}  // namespace

void trapRoate::SetObj() {
  constexpr double kSeconds = 2;
  constexpr double kDelayBetweenParts = 0.3;

  const Ref<trapcenter> center = Owner().FirstBelow<trapcenter>();
  if (!center) throw MissingError(fmt::format("There is no trapcenter below \"{}\".", Owner().Path()));
  centerObj = center->Owner();
  outObjs.clear();
  for (const auto& part : Owner().AllBelow<trappart>()) {
    Node& node = part->Owner();
    // Z is the first of the three rotations, so adding to it turns the part about its own axis.
    TweenTo(*part, node.Rotation.z, node.Rotation.z + 360,
            {.Seconds = kSeconds, .Curve = Ease::Linear, .Loop = Repeat::Restart});
    // The count of parts handled so far sets the delay, so the first starts at once, the second
    // after 0.3 seconds and the third after 0.6.
    TweenTo(*part, node.Position, centerObj->WorldPosition(),
            {.Seconds = kSeconds,
             .Delay = static_cast<double>(outObjs.size()) * kDelayBetweenParts,
             .Curve = Ease::InOutCirc,
             .Loop = Repeat::BackAndForth});
    outObjs.emplace_back(node);
  }
}

void trapRoate::DeclareFields(Fields& fields) { fields.Add("x", x); }

void GeneratedSetRenderLayer::OnEnable() {
  const auto renderer = Require<Render::MeshRenderer>();
  const auto store = Require<Plugins::OutputAttributeStore>();
  const std::vector<std::string>& layers = Runtime::Current().Get<Render::SortingLayers>().Names;

  const std::string& layer = FirstValue(*store, "layerName", &Attribute::Texts);
  const auto index = ParseInteger<size_t>(layer);
  // With three layers, "2" picks the last and "3" throws.
  if (!index || *index >= layers.size())
    throw FormatError(fmt::format("\"{}\" is not the index of a sorting layer.", layer));
  renderer->SortingLayer = layers[*index];
  renderer->SortingOrder = FirstValue(*store, "index", &Attribute::Integers);
  store->Remove();
  Remove();
}

}  // namespace Tavimor::GameSide
