#pragma once

#include <string_view>

#include "platform/scene/node.h"

/// What a player does, for the app to pass on and for tests to simulate. Main thread only. Each action reaches only
/// what a player could reach, and throws `UnreachableError` otherwise. An exception in a widget's handler is logged.
namespace Tavimor::Ui {

/// A player could not have done this. The message names the node and the reason.
class UnreachableError : public Error {
 public:
  using Error::Error;
};

/// Whether `node` is active, and neither on nor under a transparent group or a disabled canvas.
bool IsVisible(const Node& node);
/// Whether `node` is visible, takes input, and is locked neither by its own control nor by a group.
bool IsReachable(const Node& node);

/// The pointer goes to `node` or, if that takes no input, to the nearest node above it that does.
void Press(Node& node, Vec2 point = Vec2(0));
/// Ends a press without a click. It arrives even if the press has hidden or locked the node.
void Release(Node& node, Vec2 point = Vec2(0));
/// A press, its release and the click.
void Click(Node& node, Vec2 point = Vec2(0));

/// Replaces the line of the input field on `node` by typing `text` character by character, and ends the edit.
void Type(Node& node, std::string_view text);
/// Clicks the toggle on `node` unless it is in that state already.
void SetToggle(Node& node, bool on);
/// Opens the dropdown on `node` and picks the option with that text.
void Choose(Node& node, std::string_view option);

}  // namespace Tavimor::Ui
