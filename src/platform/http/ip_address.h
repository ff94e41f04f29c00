#pragma once

#include <string>

#include <arpa/inet.h>

namespace Tavimor::Http {

/// Whether `text` is four decimal numbers with dots between them.
inline bool IsIPv4Address(const std::string& text) {
  in_addr address;
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

/// Whether `text` is an IPv4 address, or an IPv6 address without brackets.
inline bool IsIPAddress(const std::string& text) {
  in6_addr address;
  return IsIPv4Address(text) || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace Tavimor::Http
