/*
 * Turns simulated or forwarded player actions into calls on the `PointerHandler` components of a
 * node. Press, click, toggle and choice first pass through `Reach`, which climbs to the node that
 * takes the input and throws if something blocks it. `Dispatch` then calls that node's enabled
 * handlers. Handlers may change the scene, so later steps check again what can still be reached.
 */
#include "platform/ui/input.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/async/scheduler.h"
#include "platform/ui/controls.h"

namespace Tavimor::Ui {
namespace {

bool TakesInput(const Node& node) {
  return std::ranges::any_of(node.Components(), [](const auto& component) {
    return component->IsEnabled() && dynamic_cast<PointerHandler*>(&*component);
  });
}

/// Whether `test` holds for the `T` on `node` or above it.
template <typename T, typename Test>
bool AnyAbove(const Node& node, Test test) {
  const Ref<T> found = node.Find<T>();
  return (found && test(*found)) || (node.Parent() && AnyAbove<T>(*node.Parent(), test));
}

/// Why the player cannot operate `node`; empty when they can.
std::string_view Obstacle(const Node& node) {
  // The first reason that applies becomes the error message, so the order matters.
  if (!IsVisible(node)) return "is not visible";
  if (!TakesInput(node)) return "takes no input";
  if (const auto control = node.Find<Control>(); control && !control->Interactable) return "is not interactable";
  const auto locks = [](const CanvasGroup& group) {
    // Either flag locks: a group with `CatchesPointer` off blocks its nodes even while
    // `Interactable` is on.
    return group.IsEnabled() && !(group.Interactable && group.CatchesPointer);
  };
  return AnyAbove<CanvasGroup>(node, locks) ? "is locked by a group" : "";
}

[[noreturn]] void Refuse(const Node& node, std::string_view reason) {
  throw UnreachableError(fmt::format("\"{}\" {}.", node.Path(), reason));
}

Ref<Node> Receiver(Node& node) {
  for (Ref<Node> above = node; above; above = above->Parent()) {
    if (TakesInput(*above)) return above;
  }
  // With no taker up to the root, the node itself comes back, so that the refusal names the node
  // that was asked for.
  return node;
}

Ref<Node> Reach(Node& node) {
  // An invisible node is not climbed from, or the press would land on a visible parent instead of
  // being refused.
  const Ref<Node> receiver = IsVisible(node) ? Receiver(node) : node;
  if (const auto obstacle = Obstacle(*receiver); !obstacle.empty()) Refuse(*receiver, obstacle);
  return receiver;
}

template <typename Call>
void Dispatch(Node& node, const Call& call) {
  for (const auto& component : node.Components()) {
    auto* handler = dynamic_cast<PointerHandler*>(&*component);
    // Guarded one by one, so an exception in one handler does not keep the event from the next.
    if (handler && component && component->IsEnabled()) RunGuarded([&] { call(*handler); });
  }
}

// Counts the bytes of the first UTF-8 character by looking for the next byte that is not of the
// form 10xxxxxx. For "éa", bytes C3 A9 61, it gives 2. The text must not be empty, as the search
// starts at its second byte.
size_t LengthOfFirstCharacter(std::string_view text) {
  const auto starts_character = [](char byte) { return (byte & 0xC0) != 0x80; };
  return std::find_if(text.begin() + 1, text.end(), starts_character) - text.begin();
}

}  // namespace

bool IsVisible(const Node& node) {
  return node.IsActiveInTree() && !AnyAbove<Canvas>(node, [](const Canvas& canvas) { return !canvas.IsEnabled(); }) &&
         !AnyAbove<CanvasGroup>(node, [](const CanvasGroup& group) { return group.IsEnabled() && group.Alpha <= 0; });
}

bool IsReachable(const Node& node) { return Obstacle(node).empty(); }

void Press(Node& node, Vec2 point) {
  const Ref<Node> receiver = Reach(node);
  Dispatch(*receiver, [](PointerHandler& handler) { handler.OnSelected(); });
  Dispatch(*receiver, [&](PointerHandler& handler) { handler.OnPointerDown(point); });
}

void Release(Node& node, Vec2 point) {
  Dispatch(*Receiver(node), [&](PointerHandler& handler) { handler.OnPointerUp(point); });
}

void Click(Node& node, Vec2 point) {
  const Ref<Node> receiver = Reach(node);
  Press(*receiver, point);
  Release(*receiver, point);
  // The press or release may have hidden or locked the node; the click is then dropped without an
  // error.
  if (IsReachable(*receiver)) Dispatch(*receiver, [&](PointerHandler& handler) { handler.OnPointerClick(point); });
}

void Type(Node& node, std::string_view text) {
  const Ref<InputField> field = node.Require<InputField>();
  Click(node);
  RunGuarded([&] { field->SetValue({}); });
  // A `Changed` handler may lock or hide the field midway. Typing then stops, and the edit ends
  // with what has been entered so far.
  while (!text.empty() && IsReachable(node)) {
    const std::string_view character = text.substr(0, LengthOfFirstCharacter(text));
    text.remove_prefix(character.size());
    // Appends to the current value, so a handler's own correction of the line is kept. Typing "ab"
    // into it sets "a", then "ab".
    RunGuarded([&] { field->SetValue(field->Value() + std::string(character)); });
  }
  RunGuarded([&] { field->EditEnded.Raise(std::string(field->Value())); });
}

void SetToggle(Node& node, bool on) {
  // `Reach` runs even when the state already matches, so a locked toggle throws either way.
  if (Reach(node)->Require<Toggle>()->IsOn() != on) Click(node);
}

void Choose(Node& node, std::string_view option) {
  const Ref<Dropdown> dropdown = Reach(node)->Require<Dropdown>();
  Click(node);  // gives it the focus
  // The click opens a closed list or closes an open one; this leaves it closed in both cases, even
  // if the option is then refused.
  dropdown->Close();
  const auto& options = dropdown->Options();
  // The whole text must match, and the first of equal options wins.
  const auto found = std::ranges::find(options, option);
  if (found == options.end()) Refuse(node, fmt::format("has no option \"{}\"", option));
  RunGuarded([&] { dropdown->Choose(static_cast<int>(found - options.begin())); });
}

}  // namespace Tavimor::Ui
