#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tavimor {

/// Everything that differs from one build of the app to another: hosts, keys, thumbprints, ids and addresses.
/// The app hands it to the runtime; the library holds none of these values.
struct BuildSettings {
  /// Redirects connections, as in "api.example.test:443" to "127.0.0.1:40123". Requests and certificate checks still
  /// use the original name.
  std::map<std::string, std::string, std::less<>> HostMap;

  /// Root certificates that TLS trusts beside the system's, each as a PEM text.
  std::vector<std::string> TrustedRoots;

  /// The maker's service and test-service domains. Their hosts must present a chain with a pinned certificate.
  std::vector<std::string> OwnDomains;
  /// The pins, each a SHA-1 digest in 40 upper-case hexadecimal digits: roots, intermediates, and roots that are
  /// trusted although they have expired.
  std::set<std::string> TrustedRootCertHashes;
  std::set<std::string> TrustedIntermediateCertCertHashes;
  std::set<std::string> ExpiredTrustedRootCertX3Hashes;
  /// The server-address service, as in "https://addr.example.test:17233".
  std::string DefaultResolveURL;
  /// Whether the update's content archives may come over plain HTTP, as from a test CDN on the local network. Off,
  /// they come only over HTTPS with a valid certificate, redirects included. Code modules always do.
  bool AllowPlainHttpArchives = false;

  /// The web account portal, without a final "/". The test portal serves a build whose API host ends with the suffix.
  std::string AccountPortalUrl;
  std::string TestAccountPortalUrl;
  std::string TestDomainSuffix;
  /// Where a player reads a confirmation mail: start pages by the keywords "qq", "163", "gmail", "126", "sina", "sohu",
  /// "hotmail" and "Outlook", and a search engine for any other domain.
  std::map<std::string, std::string, std::less<>> WebmailPages;
  std::string SearchUrl;
  /// The maker's web site, which explains cloud saves, without a final "/".
  std::string WebSiteUrl;

  /// The base URLs of the game's API and of the production real-name gateway.
  std::string GameApiUrl;
  std::string RealNameGateway;
  /// The gateway of a build whose game API lies in the maker's internal domain.
  std::string InternalDomain;
  std::string InternalRealNameGateway;
  /// The push brokers' hosts, without scheme or port: that of the live servers, and that of all others.
  std::string BrokerHost;
  std::string IntranetBrokerHost;

  std::string CrashReporterAppId;
  /// The asset catalog's addresses of the two templates that are created before the start scene.
  std::string AudioControllerAddress;
  std::string GameManagersAddress;

  /// Shared with the packaging tool. The kit's DES text cipher uses the first 8 characters of each.
  std::string DesIvText;
  /// For "distroConfig.bytes" and "engine_state".
  std::string ConfigurationKey;
  /// For "project.bytes".
  std::string ProjectPassword;
  /// For "purchase_records.bytes".
  std::string PurchaseLogPassword;
  /// For the files in "RealName" and "AntiAddiction".
  std::string RealNameCacheKey;
  /// For "OCahce.txt", the Google Play orders that are not confirmed yet.
  std::string OrderCacheKey;

  /// The page that the stand-alone PayerMax agent opens in place of a payment.
  std::string PayerMaxPlaceholderUrl;

  /// The AES key, in 16 ASCII characters, of the custom data that web pages send. Shared with their back-end.
  std::string PageDataKey;
};

}  // namespace Tavimor
