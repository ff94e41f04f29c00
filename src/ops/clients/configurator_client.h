#pragma once

#include "core/rest/rest_client.h"

namespace Tavimor::Configurator::V1 {

struct ConfigurationInfo {
  std::optional<std::string> GameVersion;
  /// A whole JSON document, as text.
  std::optional<std::string> Configurations;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("gameVersion", &ConfigurationInfo::GameVersion).OmitAbsent(),
                        Json::Field("configurations", &ConfigurationInfo::Configurations).OmitAbsent());
  }
};

/// Fetches the dynamic configuration of the build that the default headers name. Usable from any thread.
class ConfiguratorClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<ConfigurationInfo> ConfigurationsAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::Configurator::V1
