#pragma once

#include <memory>
#include <string_view>

#include "accounts/sdk/common.h"
#include "core/libs/injection.h"
#include "core/libs/singleton.h"
#include "platform/scene/template.h"

namespace Tavimor::Services::Accounts::Utils {

/// A source of the account windows' templates.
class IResources {
 public:
  virtual ~IResources() = default;

  /// An empty template when there is none at the path.
  virtual Template Load(std::string_view path) = 0;
};

/// The templates of the app's package.
class ConcreteResources final : public IResources {
 public:
  Template Load(std::string_view path) override { return Template::Find(path); }
};

/// Forwards to the source that was injected last, and finds nothing before the first. Main thread only.
class ResourcesHelper final : public Core::Libs::Singleton<ResourcesHelper>,
                              public IResources,
                              public Core::Libs::Injectable<IResources> {
 public:
  Template Load(std::string_view path) override { return _resources ? _resources->Load(path) : Template(); }
  void Inject(std::shared_ptr<IResources> resources) override { _resources = std::move(resources); }

 private:
  std::shared_ptr<IResources> _resources;
};

}  // namespace Tavimor::Services::Accounts::Utils
