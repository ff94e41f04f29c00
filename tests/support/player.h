#pragma once

#include <string>
#include <string_view>

#include "platform/scene/node.h"

/// A test's hands and eyes on the current runtime's screen: `Player::Click("content/confirmButton")`.
///
/// A path is the end of one that `Screen()` prints; of several matches the one in front counts. What a player could
/// not see or reach throws, and so fails the test, with the reason and the whole screen.
namespace Tavimor::Testing::Player {

void Click(std::string_view path, Vec2 point = Vec2(0));
/// The two halves of a long press.
void Press(std::string_view path);
void Release(std::string_view path);
/// Replaces what the field holds.
void Type(std::string_view path, std::string_view text);
void SetToggle(std::string_view path, bool on);
void Choose(std::string_view path, std::string_view option);

/// A label, the caption of a button, the line of a field or the choice of a dropdown, as it is shown.
std::string Read(std::string_view path);
bool Sees(std::string_view path);
/// Whether any visible label or control shows `text`, alone or within more.
bool SeesText(std::string_view text);
bool CanReach(std::string_view path);
std::string Screen();

/// The visible node itself, for a look at its components.
Ref<Node> At(std::string_view path);

}  // namespace Tavimor::Testing::Player
