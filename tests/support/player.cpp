/*
 * Drives the user interface by path, as a player would. Actions go through Act, which finds the
 * node with At and runs the matching Ui function; a failure on the way ends in Fail, which throws
 * with the reason and a description of the screen.
 */
#include "support/player.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/scene/scene.h"
#include "platform/ui/input.h"
#include "platform/ui/screen_text.h"

namespace Tavimor::Testing::Player {
namespace {

[[noreturn]] void Fail(std::string_view reason) {
  throw Ui::UnreachableError(fmt::format("{} The screen shows:\n{}", reason, Screen()));
}

template <typename Action, typename... Args>
void Act(Action action, std::string_view path, Args... args) {
  // The reference is held for the whole action, so the node outlives a handler that removes it.
  // The lookup stays outside the try because its own failure already describes the screen.
  const Ref<Node> node = At(path);
  try {
    action(*node, args...);
  } catch (const Error& error) {
    Fail(error.what());
  }
}

}  // namespace

void Click(std::string_view path, Vec2 point) { Act(Ui::Click, path, point); }
void Press(std::string_view path) { Act(Ui::Press, path, Vec2(0)); }
void Release(std::string_view path) { Act(Ui::Release, path, Vec2(0)); }
void Type(std::string_view path, std::string_view text) { Act(Ui::Type, path, text); }
void SetToggle(std::string_view path, bool on) { Act(Ui::SetToggle, path, on); }
void Choose(std::string_view path, std::string_view option) { Act(Ui::Choose, path, option); }

std::string Read(std::string_view path) { return Ui::ReadText(*At(path)); }

bool Sees(std::string_view path) { return static_cast<bool>(Ui::FindOnScreen(path)); }

// Goes through components rather than nodes, so a node may be read more than once, which cannot
// change the answer.
bool SeesText(std::string_view text) {
  return std::ranges::any_of(Scene::Instance().All<Component>(), [&](const Ref<Component>& widget) {
    const Node& node = widget->Owner();
    return Ui::IsVisible(node) && Ui::ReadText(node).find(text) != std::string::npos;
  });
}

// Sees comes first because At throws for a path that is not on the screen, where this has to
// return false.
bool CanReach(std::string_view path) { return Sees(path) && Ui::IsReachable(*At(path)); }

std::string Screen() { return Ui::DescribeScreen(); }

Ref<Node> At(std::string_view path) {
  Ref<Node> node = Ui::FindOnScreen(path);
  if (!node) Fail(fmt::format("\"{}\" is not on the screen.", path));
  return node;
}

}  // namespace Tavimor::Testing::Player
