#pragma once

#include <string>
#include <string_view>

#include "platform/scene/node.h"

/// The screen as text, for consoles and test reports. Main thread only.
namespace Tavimor::Ui {

/// One line for each visible label and control, with its path, from back to front. Masked fields stay masked. Where
/// visible siblings share a name, the second is "name[1]", the third "name[2]".
///
///     Login/Title: "Sign in"
///     Login/Password: field "****"
///     Login/Submit: button "OK" (locked)
std::string DescribeScreen();

/// The visible node whose path, as `DescribeScreen` writes it, is `path` or ends in "/" and `path`. Of several, the
/// one in front; empty when there is none.
Ref<Node> FindOnScreen(std::string_view path);

/// What the player reads at `node`: the line of a field, the choice of a dropdown, or else the first visible text on
/// or below it.
std::string ReadText(const Node& node);

}  // namespace Tavimor::Ui
