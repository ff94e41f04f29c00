#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"

// Resolves names through the Android side's HTTPDNS client, for networks whose own DNS cannot be trusted. Usable from
// any thread.
namespace Tavimor {
namespace SafeDns {

using Addresses = std::optional<std::vector<std::string>>;

namespace Android::AndroidHttpDnsHelper {

inline constexpr std::string_view HTTP = "http";
inline constexpr std::string_view HTTPS = "https";
/// The DNS record types A and AAAA.
inline constexpr std::string_view QTYPE_IPV4 = "1";
inline constexpr std::string_view QTYPE_IPV6 = "28";

/// Whether this call attached the thread, which must then detach itself. Never on the main thread.
bool TryAttachToJvm();

/// Blocks, and so belongs on the runner's thread. Absent without the wrapper class; a failed call is logged, and gives
/// no addresses.
Addresses getIPsV4ByHost(const std::string& hostName);

}  // namespace Android::AndroidHttpDnsHelper

namespace HttpDnsHelper {

/// From Android 8.0 on. Asked once.
bool IsSupportedPDNS();

/// Look-ups run one at a time, and end on the runner's thread.
Task<Addresses> getIPsV4ByHost(std::string hostName);

}  // namespace HttpDnsHelper
}  // namespace SafeDns

namespace SafeDNSResolver {

/// At least one IP address, or nothing; it never fails. Ends on a pool thread.
Task<SafeDns::Addresses> Resolve(std::string domain);

inline bool IsOSSupported() { return SafeDns::HttpDnsHelper::IsSupportedPDNS(); }

}  // namespace SafeDNSResolver
}  // namespace Tavimor
