#include "settings/settings.h"

namespace Tavimor::Sandbox {

BuildSettings DefaultSettings() {
  BuildSettings settings;

  settings.AccountPortalUrl = "https://account.example.test";
  settings.TestAccountPortalUrl = "https://account.staging.example.test";
  settings.TestDomainSuffix = ".staging.example.test";
  for (const std::string provider : {"qq", "163", "gmail", "126", "sina", "sohu", "hotmail"}) {
    settings.WebmailPages[provider] = "https://mail.example.test/" + provider;
  }
  settings.WebmailPages["Outlook"] = settings.WebmailPages["hotmail"];
  settings.SearchUrl = "https://search.example.test";
  settings.WebSiteUrl = "https://www.example.test";

  settings.GameApiUrl = "https://api.example.test";
  settings.RealNameGateway = "https://idcheck.example.test";
  settings.InternalDomain = "intranet.example.test";
  settings.InternalRealNameGateway = "https://idcheck.intranet.example.test";
  settings.BrokerHost = "push.example.test";
  settings.IntranetBrokerHost = "push.intranet.example.test";

  settings.CrashReporterAppId = "sandbox-crashes";
  settings.AudioControllerAddress = "Audio/ZellAudioController";
  settings.GameManagersAddress = "UI/GameManagers";

  settings.DesIvText = "mossy_iv";
  settings.ConfigurationKey = "cobalt_heron";
  settings.ProjectPassword = "tandem_orchard";
  settings.PurchaseLogPassword = "gravel_lanternfly";
  settings.RealNameCacheKey = "sorrel";
  settings.OrderCacheKey = "quince";
  settings.PayerMaxPlaceholderUrl = "https://search.example.test/";

  return settings;
}

}  // namespace Tavimor::Sandbox
