#include "platform/http/headers.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/error.h"
#include "base/text.h"

namespace Tavimor::Http {
namespace {

// clang-format off
constexpr std::string_view kWellKnownNames[] = {
    "Accept", "Accept-Encoding", "Accept-Language", "Accept-Ranges", "Age", "Allow", "Authorization", "Cache-Control",
    "Connection", "Content-Disposition", "Content-Encoding", "Content-Language", "Content-Length", "Content-Location",
    "Content-MD5", "Content-Range", "Content-Type", "Cookie", "Date", "ETag", "Expires", "Host", "If-None-Match",
    "Keep-Alive", "Last-Modified", "Location", "Pragma", "Retry-After", "Server", "Set-Cookie",
    "Strict-Transport-Security", "Transfer-Encoding", "User-Agent", "Vary", "Via", "WWW-Authenticate"};
// clang-format on

std::string_view UsualSpelling(std::string_view name) {
  for (const std::string_view known : kWellKnownNames)
    if (EqualsIgnoreCase(known, name)) return known;
  return name;
}

bool IsName(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return c > ' ' && c < '\x7F' && std::string_view(R"("(),/:;<=>?@[\]{})").find(c) == std::string_view::npos;
  });
}

bool IsValue(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

/// The value may be a secret, so no message shows it.
void Check(std::string_view name, std::string_view value) {
  if (!IsName(name)) throw ArgumentError("A header name is empty or holds a character that HTTP does not allow.");
  if (!IsValue(value)) throw ArgumentError(fmt::format("The value of the header {} holds CR, LF or NUL.", name));
}

auto Named(std::string_view name) {
  return [name](const Headers::Field& field) { return EqualsIgnoreCase(field.Name, name); };
}

}  // namespace

Headers::Headers(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  for (const auto& [name, value] : fields) Add(name, value);
}

void Headers::Add(std::string_view name, std::string_view value) {
  Check(name, value);
  const auto field = std::ranges::find_if(fields_, Named(name));
  if (field == fields_.end()) {
    fields_.push_back({std::string(UsualSpelling(name)), {std::string(value)}});
  } else {
    field->Values.emplace_back(value);
  }
}

void Headers::Set(std::string_view name, std::string_view value) {
  Check(name, value);
  Remove(name);
  Add(name, value);
}

void Headers::Remove(std::string_view name) { std::erase_if(fields_, Named(name)); }

bool Headers::AddLine(std::string_view line) {
  const std::optional<std::string_view> value = TakeSuffix(line, line.find(':'));
  if (!value || !IsName(line) || !IsValue(Trim(*value))) return false;
  Add(line, Trim(*value));
  return true;
}

std::optional<std::string> Headers::Get(std::string_view name) const {
  const Field* field = Find(name);
  return field ? std::optional(Join(field->Values, ", ")) : std::nullopt;
}

std::vector<std::string> Headers::Values(std::string_view name) const {
  const Field* field = Find(name);
  return field ? field->Values : std::vector<std::string>();
}

const Headers::Field* Headers::Find(std::string_view name) const {
  const auto field = std::ranges::find_if(fields_, Named(name));
  return field == fields_.end() ? nullptr : &*field;
}

}  // namespace Tavimor::Http
