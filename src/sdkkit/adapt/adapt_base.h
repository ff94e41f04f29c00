#pragma once

#include <map>
#include <optional>
#include <typeindex>

#include "platform/scene/fields.h"
#include "sdkkit/adapt/adapt_manager.h"

namespace ViviRor {

/// What every adapter offers, whatever it adapts. Main thread only.
class AdaptBehaviour : public Component {
 public:
  virtual void ApplyLandscapeConfig() {}
  virtual void ApplyPortraitConfig() {}
};

/// Holds a landscape and a portrait configuration of the `TComponent` on its node, and applies the one that fits the
/// screen. A configuration that is missing is skipped.
template <typename TConfig, typename TComponent>
class AdaptBase : public AdaptBehaviour, public IAdaptBase {
 public:
  std::optional<TConfig> LandscapeConfig;
  std::optional<TConfig> PortraitConfig;

  static bool IsLandscape() { return AdaptManager::IsLandscape(); }
  const std::optional<TConfig>& CurrentConfig() const { return IsLandscape() ? LandscapeConfig : PortraitConfig; }

  Ref<TComponent> mComponent() { return GetBehaviour<TComponent>(); }
  /// The node's `T2` as it was at the first call, even if there was none.
  template <typename T2>
  Ref<T2> GetBehaviour() {
    const auto [entry, is_new] = ComponentDict.try_emplace(typeid(T2));
    if (is_new) entry->second = Find<T2>();
    return entry->second.template As<T2>();
  }

  void OnChange() override { Apply(CurrentConfig()); }
  void OnLandscape() override {}
  void OnPortrait() override {}

  void ApplyLandscapeConfig() override { Apply(LandscapeConfig); }
  void ApplyPortraitConfig() override { Apply(PortraitConfig); }
  virtual void ApplyConfig(const TConfig& /*config*/) {}

  /// For editing tools: these record the component's present values, and `Reset` does so in both configurations.
  void Copy2LandscapeConfig() { Record(LandscapeConfig); }
  void Copy2PortraitConfig() { Record(PortraitConfig); }
  virtual void Reset() {
    Copy2LandscapeConfig();
    Copy2PortraitConfig();
  }
  virtual void CopyProperty(TConfig& /*config*/) {}

  void DeclareFields(Fields& fields) override {
    fields.Add("LandscapeConfig", LandscapeConfig).Add("PortraitConfig", PortraitConfig);
  }

 protected:
  /// Throws `MissingError` when the node has no such component.
  TComponent& Adapted() {
    if (const Ref<TComponent> component = mComponent()) return *component;
    throw MissingError("There is no " + ShortTypeName(typeid(TComponent)) + " to adapt at \"" + Owner().Path() + "\".");
  }

  void OnCreate() override {
    if (const Ref<AdaptManager> manager = AdaptManager::Instance()) manager->Register(*this);
  }
  void OnDestroy() override {
    if (const Ref<AdaptManager> manager = AdaptManager::Instance()) manager->Remove(*this);
    ComponentDict.clear();
  }

 private:
  void Apply(const std::optional<TConfig>& config) {
    if (config) ApplyConfig(*config);
  }
  void Record(std::optional<TConfig>& config) { CopyProperty(config ? *config : config.emplace()); }

  std::map<std::type_index, Ref<Component>> ComponentDict;
};

}  // namespace ViviRor
