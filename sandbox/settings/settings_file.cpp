#include "settings/settings_file.h"

#include "base/files.h"
#include "base/json/json.h"
#include "settings/settings.h"

namespace Tavimor {

template <>
struct Json::Converter<std::set<std::string>> {
  static void Read(Node node, std::set<std::string>& target) {
    const auto list = node.As<std::vector<std::string>>();
    target = {list.begin(), list.end()};
  }
  static void Write(Writer& writer, const std::set<std::string>& values) {
    writer.Put(std::vector<std::string>(values.begin(), values.end()));
  }
};

namespace Sandbox {
namespace {

struct SettingsFile : BuildSettings {
  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("HostMap", &BuildSettings::HostMap), Json::Field("TrustedRoots", &BuildSettings::TrustedRoots),
        Json::Field("OwnDomains", &BuildSettings::OwnDomains),
        Json::Field("TrustedRootCertHashes", &BuildSettings::TrustedRootCertHashes),
        Json::Field("TrustedIntermediateCertCertHashes", &BuildSettings::TrustedIntermediateCertCertHashes),
        Json::Field("ExpiredTrustedRootCertX3Hashes", &BuildSettings::ExpiredTrustedRootCertX3Hashes),
        Json::Field("DefaultResolveURL", &BuildSettings::DefaultResolveURL),
        Json::Field("AccountPortalUrl", &BuildSettings::AccountPortalUrl),
        Json::Field("TestAccountPortalUrl", &BuildSettings::TestAccountPortalUrl),
        Json::Field("TestDomainSuffix", &BuildSettings::TestDomainSuffix),
        Json::Field("WebmailPages", &BuildSettings::WebmailPages), Json::Field("SearchUrl", &BuildSettings::SearchUrl),
        Json::Field("WebSiteUrl", &BuildSettings::WebSiteUrl), Json::Field("GameApiUrl", &BuildSettings::GameApiUrl),
        Json::Field("RealNameGateway", &BuildSettings::RealNameGateway),
        Json::Field("InternalDomain", &BuildSettings::InternalDomain),
        Json::Field("InternalRealNameGateway", &BuildSettings::InternalRealNameGateway),
        Json::Field("BrokerHost", &BuildSettings::BrokerHost),
        Json::Field("IntranetBrokerHost", &BuildSettings::IntranetBrokerHost),
        Json::Field("CrashReporterAppId", &BuildSettings::CrashReporterAppId),
        Json::Field("AudioControllerAddress", &BuildSettings::AudioControllerAddress),
        Json::Field("GameManagersAddress", &BuildSettings::GameManagersAddress),
        Json::Field("DesIvText", &BuildSettings::DesIvText),
        Json::Field("ConfigurationKey", &BuildSettings::ConfigurationKey),
        Json::Field("ProjectPassword", &BuildSettings::ProjectPassword),
        Json::Field("PurchaseLogPassword", &BuildSettings::PurchaseLogPassword),
        Json::Field("RealNameCacheKey", &BuildSettings::RealNameCacheKey),
        Json::Field("OrderCacheKey", &BuildSettings::OrderCacheKey),
        Json::Field("PayerMaxPlaceholderUrl", &BuildSettings::PayerMaxPlaceholderUrl),
        Json::Field("PageDataKey", &BuildSettings::PageDataKey));
  }
};

}  // namespace

BuildSettings ReadSettings(const std::filesystem::path& file) {
  SettingsFile settings{DefaultSettings()};
  Json::ReadInto(ReadFileText(file), settings);
  return settings;
}

void WriteSettings(const BuildSettings& settings, const std::filesystem::path& file) {
  ReplaceFile(file, Json::Write(SettingsFile{settings}, Json::kIndented), FileAccess::OwnerOnly);
}

}  // namespace Sandbox
}  // namespace Tavimor
