#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavimor {

/// An absolute address of the form `scheme://host:port/path?query#fragment`, taken apart. Nothing is decoded.
struct Url {
  std::string Scheme;    ///< In lower case.
  std::string Host;      ///< In lower case; an IPv6 address without its brackets. Empty only for "file".
  uint16_t Port = 0;     ///< As written, else 80 for "http", 443 for "https" and 0 for other schemes.
  std::string Path;      ///< Starts with "/".
  std::string Query;     ///< Without the "?".
  std::string Fragment;  ///< Without the "#".

  /// Nothing for a relative or malformed address. Tokens are given or refused on the strength of `Host`, so this also
  /// refuses what parsers disagree on: a user name, a backslash or an escape in the host, and control characters.
  static std::optional<Url> Parse(std::string_view text);

  /// "host" or, when the port is not the scheme's own, "host:port".
  std::string Authority() const;
  /// "scheme://" and the authority. Equal for two addresses of the same origin.
  std::string Origin() const;
  std::string PathAndQuery() const;
  std::string ToString() const;

  bool operator==(const Url&) const = default;
};

/// "host:443", with an IPv6 address in brackets.
std::string HostAndPort(const std::string& host, uint16_t port);

/// Whether `host` is `domain` or lies below it, by whole labels and in any case. No host lies in an empty domain.
bool IsInDomain(std::string_view host, std::string_view domain);

/// Escapes every byte but ASCII letters, digits and "-._~", so that the text can be a path segment or a query value.
std::string PercentEncode(std::string_view text);
/// Undoes `PercentEncode`. A "+", and a "%" without two hexadecimal digits, stay as they are.
std::string PercentDecode(std::string_view text);

}  // namespace Tavimor
