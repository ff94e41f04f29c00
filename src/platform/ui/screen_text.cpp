/*
 * Walks the visible nodes from back to front, to print them or to find one by its path. Collect
 * flattens the tree into layers sorted by canvas order, and both DescribeScreen and FindOnScreen
 * read that list, so their paths agree. The list is built anew at each call, from the scene as it
 * then is.
 */
#include "platform/ui/screen_text.h"

#include <map>

#include <fmt/core.h>

#include "platform/scene/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"

namespace Tavimor::Ui {
namespace {

struct Shown {
  Ref<Node> Target;
  std::string Path;
};

/// By sorting order, and within one order as the tree has them.
using Layers = std::multimap<int, Shown>;

void Collect(const std::vector<Ref<Node>>& siblings, const std::string& prefix, int outer_order, Layers& layers) {
  std::map<std::string, int> namesakes;
  for (const auto& node : siblings) {
    // Skips the whole subtree, and does so before counting, so hidden siblings do not shift the
    // numbers of visible ones.
    if (!IsVisible(*node)) continue;
    const int earlier = namesakes[node->Name()]++;
    const std::string path = prefix + node->Name() + (earlier ? fmt::format("[{}]", earlier) : "");
    const Ref<Canvas> canvas = node->Find<Canvas>();
    // A canvas replaces the order from above instead of adding to it; other nodes inherit it.
    const int order = canvas ? canvas->SortingOrder : outer_order;
    // A multimap puts equal keys after those already there, so a parent comes before its children
    // of the same order.
    layers.emplace(order, Shown{node, path});
    Collect(node->Children(), path + "/", order, layers);
  }
}

Layers BackToFront() {
  Layers layers;
  Collect(Scene::Instance().TopLevel(), "", 0, layers);
  return layers;
}

Ref<Text> FirstVisibleText(const Node& node) {
  for (const auto& text : node.AllBelow<Text>()) {
    if (text->IsEnabled() && IsVisible(text->Owner())) return text;
  }
  return {};
}

/// Whether the line of a control above already tells what `text` says.
bool IsCaption(const Ref<Text>& text) {
  for (Ref<Node> above = text->Owner().Parent(); above; above = above->Parent()) {
    // The nearest control alone decides. A button that reads "OK" absorbs its label "OK", but a
    // badge "3" on it keeps its own line.
    if (above->Find<Control>()) return ReadText(*above) == text->Value();
  }
  return false;
}

std::string_view KindOfControl(const Node& node) {
  if (const auto toggle = node.Find<Toggle>()) return toggle->IsOn() ? "toggle on" : "toggle off";
  if (node.Find<InputField>()) return "field";
  return node.Find<Dropdown>() ? "dropdown" : "button";
}

/// Empty for a node that shows nothing of its own.
std::string DescribeNode(const Node& node) {
  if (node.Find<Control>()) {
    return fmt::format("{} \"{}\"{}", KindOfControl(node), ReadText(node), IsReachable(node) ? "" : " (locked)");
  }
  const Ref<Text> text = node.Find<Text>();
  if (!text || !text->IsEnabled() || text->Value().empty() || IsCaption(text)) return {};
  return fmt::format("\"{}\"", text->Value());
}

}  // namespace

std::string DescribeScreen() {
  std::string lines;
  for (const auto& [order, shown] : BackToFront()) {
    const std::string description = DescribeNode(*shown.Target);
    if (!description.empty()) lines += fmt::format("{}: {}\n", shown.Path, description);
  }
  return lines;
}

Ref<Node> FindOnScreen(std::string_view path) {
  // The added slashes make whole names match: "OK" finds "Login/OK" but not "Login/BOOK".
  const std::string ending = "/" + std::string(path);
  Ref<Node> found;
  for (const auto& [order, shown] : BackToFront()) {
    // The loop goes on after a match, since a later one is further in front and replaces it.
    if (("/" + shown.Path).ends_with(ending)) found = shown.Target;
  }
  return found;
}

std::string ReadText(const Node& node) {
  if (const auto field = node.Find<InputField>()) return field->Shown();
  if (const auto dropdown = node.Find<Dropdown>()) return dropdown->Chosen();
  const Ref<Text> text = FirstVisibleText(node);
  return text ? text->Value() : "";
}

}  // namespace Tavimor::Ui
