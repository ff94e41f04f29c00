#include "base/url.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/numbers.h"
#include "base/text.h"

namespace Tavimor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsControl(unsigned char c) { return c < ' ' || c == 0x7F; }
bool IsUnreserved(char c) { return IsLetter(c) || IsDigit(c) || Contains("-._~", {&c, 1}); }
bool IsSchemeCharacter(char c) { return IsLetter(c) || IsDigit(c) || Contains("+-.", {&c, 1}); }

uint16_t DefaultPort(std::string_view scheme) { return scheme == "https" ? 443 : scheme == "http" ? 80 : 0; }

std::string Bracketed(const std::string& host) { return Contains(host, ":") ? "[" + host + "]" : host; }

bool ReadHost(std::string_view host, Url& url) {
  const bool bracketed = host.starts_with('[') && host.ends_with(']');
  url.Host = ToLower(bracketed ? host.substr(1, host.size() - 2) : host);
  if (bracketed) return Contains(url.Host, ":") && url.Host.find_first_not_of("0123456789abcdef:.") == url.Host.npos;
  return host.empty() ? url.Scheme == "file" : std::ranges::all_of(host, IsUnreserved);
}

bool ReadAuthority(std::string_view authority, Url& url) {
  url.Port = DefaultPort(url.Scheme);
  if (const auto port = authority.ends_with(']') ? std::nullopt : TakeSuffix(authority, authority.rfind(':'))) {
    const auto number = ParseInteger<uint16_t>(*port);
    if (!number || !std::ranges::all_of(*port, IsDigit)) return false;
    url.Port = *number;
  }
  return ReadHost(authority, url);
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
  text = Trim(text);
  const size_t scheme_end = text.find("://");
  if (scheme_end == text.npos || !IsLetter(text.front()) || std::ranges::any_of(text, IsControl)) return std::nullopt;

  Url url{.Scheme = ToLower(text.substr(0, scheme_end))};
  if (!std::ranges::all_of(text.substr(0, scheme_end), IsSchemeCharacter)) return std::nullopt;
  text.remove_prefix(scheme_end + 3);
  url.Fragment = TakeSuffix(text, text.find('#')).value_or("");
  url.Query = TakeSuffix(text, text.find('?')).value_or("");
  url.Path = std::string("/").append(TakeSuffix(text, text.find('/')).value_or(""));
  if (!ReadAuthority(text, url)) return std::nullopt;
  return url;
}

std::string HostAndPort(const std::string& host, uint16_t port) { return Bracketed(host) + ":" + std::to_string(port); }

bool IsInDomain(std::string_view host, std::string_view domain) {
  if (host.ends_with('.')) host.remove_suffix(1);
  return !domain.empty() && ("." + ToLower(host)).ends_with("." + ToLower(domain));
}

std::string Url::Authority() const { return Port == DefaultPort(Scheme) ? Bracketed(Host) : HostAndPort(Host, Port); }

std::string Url::Origin() const { return Scheme + "://" + Authority(); }

std::string Url::PathAndQuery() const { return Query.empty() ? Path : Path + "?" + Query; }

std::string Url::ToString() const { return Origin() + PathAndQuery() + (Fragment.empty() ? "" : "#" + Fragment); }

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) encoded += IsUnreserved(c) ? std::string(1, c) : "%" + ToHex({&c, 1}, LetterCase::Upper);
  return encoded;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const auto byte = text.front() == '%' && text.size() >= 3 ? FromHex(text.substr(1, 2)) : std::nullopt;
    decoded += byte ? byte->front() : text.front();
    text.remove_prefix(byte ? 3 : 1);
  }
  return decoded;
}

}  // namespace Tavimor
