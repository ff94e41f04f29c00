#include "settings/settings.h"

namespace Tavimor::Sandbox {

BuildSettings DefaultSettings() {
  BuildSettings settings;

  settings.DesIvText = "mossy_iv";
  settings.ConfigurationKey = "cobalt_heron";
  settings.ProjectPassword = "tandem_orchard";
  settings.PurchaseLogPassword = "gravel_lanternfly";

  return settings;
}

}  // namespace Tavimor::Sandbox
