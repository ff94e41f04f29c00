#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/scene/tree_builder.h"

namespace Tavimor {

Scene& Scene::Instance() { return Runtime::Current().Get<Scene>(); }

template <typename Hook>
void Scene::ForEachRunning(const Hook& hook) {
  // By index, because a hook may add components. None leaves the list before the frame ends.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.running_) RunGuarded([&] { hook(component); });
  }
}

Scene::Scene() : top_(Node::MakeLoose(*this, {})) {
  top_->top_ = true;
  Runtime& runtime = Runtime::Current();
  subscriptions_.push_back(runtime.FixedStep.Subscribe([this] { RunStep(&Component::OnFixedStep); }));
  subscriptions_.push_back(runtime.Update.Subscribe([this] { RunStep(&Component::OnFrame); }));
  subscriptions_.push_back(runtime.LateUpdate.Subscribe([this] {
    RunStep(&Component::OnLateFrame);
    ReleaseDestroyed();
  }));
  subscriptions_.push_back(runtime.FocusChanged.Subscribe(
      [this](bool focused) { ForEachRunning([focused](Component& component) { component.OnFocus(focused); }); }));
  subscriptions_.push_back(runtime.Quitting.Subscribe([this] { Quit(); }));
}

Scene::~Scene() { top_->Destroy(); }

void Scene::RunStep(void (Component::*hook)()) {
  ForEachRunning([](Component& component) {
    if (!std::exchange(component.started_, true)) component.OnStart();
  });
  ForEachRunning([hook](Component& component) {
    if (component.started_) (component.*hook)();
  });
}

void Scene::ReleaseDestroyed() {
  // A destructor may destroy more, so none runs while a list is being changed.
  std::vector<std::shared_ptr<Component>> finished;
  for (auto& component : components_) {
    if (component->finished_) finished.push_back(std::move(component));
  }
  std::erase(components_, nullptr);
  const auto nodes = std::exchange(destroyed_, {});
}

void Scene::Quit() {
  ForEachRunning([](Component& component) { component.OnQuit(); });
  // Newest first: what came later may rely on what was there before it.
  auto nodes = TopLevel();
  std::ranges::reverse(nodes);
  for (const auto& node : nodes) node->Destroy();
}

void Scene::Load(std::string_view name) {
  const auto json = ReadPackagedJson("scenes", name);
  if (!json) throw MissingError(fmt::format("There is no scene \"{}\".", name));
  Load(Template(std::string(name), *json));
}

void Scene::Load(int index) {
  const Json::Value list = Json::Parse(ReadPackagedJson(".", "scenes").value_or("[]"));
  if (index < 0 || index >= std::ssize(list.AsArray())) throw MissingError(fmt::format("There is no scene {}.", index));
  Load(list.AsArray()[index].AsString());
}

void Scene::Load(const Template& content) {
  TreeBuilder::InstantiateScene(content, [&] {
    for (const auto& node : TopLevel()) {
      if (!node->kept_) node->Destroy();
    }
    name_ = content.Name();
  });
}

Ref<Node> Scene::Find(std::string_view path) const {
  const Ref<Node> node = top_->Find(path);
  return node == top_ ? Ref<Node>() : node;
}

void Scene::Post(std::string path, std::string message, std::string argument) {
  Runtime::Current().PostToMainThread(
      [path = std::move(path), message = std::move(message), argument = std::move(argument)] {
        const Ref<Node> node = Instance().Find(path);
        if (!node || !node->Send(message, argument)) Log::Error("Nothing at \"{}\" accepts \"{}\".", path, message);
      });
}

}  // namespace Tavimor
