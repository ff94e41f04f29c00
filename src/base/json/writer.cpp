/*
 * Appends JSON tokens to one string, with `place_` and `depth_` deciding what goes before each.
 * Scalars pass through `Literal` and brackets through `Open` and `Close`; `Separate` adds the
 * comma and line break that the previous token calls for. Callers must write a key before each
 * member's value and close what they open.
 */
#include "base/json/writer.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"

namespace Tavimor::Json {
namespace {

// The last three are line breaks to some readers; all other non-ASCII text stands as it is.
constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
    {"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"},           {"\r", "\\r"},         {"\t", "\\t"},
    {"\b", "\\b"},  {"\f", "\\f"},  {"\xC2\x85", "\\u0085"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"},
};

bool IsAscii(unsigned char byte) { return byte < 0x80; }
bool IsControl(unsigned char byte) { return byte < 0x20; }
// Must cover the first byte of each entry in `kEscapes`. 0xC2 and 0xE2 also start ordinary
// characters: "€" (E2 82 AC) stops the scan, matches no entry and is copied unchanged.
bool MayNeedEscape(unsigned char byte) {
  return IsControl(byte) || byte == '"' || byte == '\\' || byte == 0xC2 || byte == 0xE2;
}

/// Appends the start of `text`, escaped if it has to be, and returns the number of bytes taken.
size_t AppendFirst(std::string& out, std::string_view text) {
  for (const auto& [plain, escaped] : kEscapes) {
    if (!text.starts_with(plain)) continue;
    out += escaped;
    return plain.size();
  }
  out += IsControl(text.front()) ? fmt::format("\\u{:04x}", int{text.front()}) : std::string(1, text.front());
  return 1;
}

void AppendEscaped(std::string& out, std::string_view text) {
  while (true) {
    // For `a"b`, `plain` is 1: "a" is copied, the quote is escaped, and two bytes are dropped,
    // leaving "b" for the last round.
    const size_t plain = std::ranges::find_if(text, MayNeedEscape) - text.begin();
    out += text.substr(0, plain);
    if (plain == text.size()) return;
    text.remove_prefix(plain + AppendFirst(out, text.substr(plain)));
  }
}

}  // namespace

void Writer::String(std::string_view text) {
  Literal("\"");
  if (std::ranges::all_of(text, IsAscii)) {
    AppendEscaped(text_, text);
  } else {
    AppendEscaped(text_, ReplaceInvalidUtf8(text));
  }
  // Appended directly, since `Literal` would put a comma before the closing quote.
  text_ += '"';
}

void Writer::Key(std::string_view key) {
  String(key);
  text_ += options_.Indented ? ": " : ":";
  // `String` left `AfterValue`, which would put a comma between the key and its value.
  place_ = Place::Start;
}

void Writer::Members(const Object& members) {
  for (const auto& [key, member] : members) {
    Key(key);
    Dynamic(member);
  }
}

void Writer::Dynamic(const Value& value) {
  switch (value.Kind()) {
    case Kind::Null:
      return Null();
    case Kind::Bool:
      return Bool(value.AsBool());
    case Kind::Number:
      return Number(value.ScalarText());
    case Kind::String:
      return String(value.AsString());
    case Kind::Array:
      BeginArray();
      for (const Value& element : value.AsArray()) Dynamic(element);
      return EndArray();
    case Kind::Object:
      BeginObject();
      Members(value.AsObject());
      return EndObject();
  }
}

void Writer::Literal(std::string_view text) {
  Separate();
  text_ += text;
  place_ = Place::AfterValue;
}

void Writer::Open(char bracket) {
  // Checked before anything is appended, so a refused bracket leaves the text unchanged. This also
  // bounds the recursion of `Dynamic`.
  if (depth_ == kMaxDepth) throw MappingError("The value is nested too deeply to be written.");
  Separate();
  text_ += bracket;
  ++depth_;
  place_ = Place::AfterOpening;
}

void Writer::Close(char bracket) {
  // Lowered before the line break, so that the bracket aligns with the line that opened it. An
  // empty array stays "[]" even when indented.
  --depth_;
  if (place_ != Place::AfterOpening) BreakLine();
  text_ += bracket;
  place_ = Place::AfterValue;
}

void Writer::Separate() {
  if (place_ == Place::AfterValue) text_ += ',';
  if (place_ != Place::Start) BreakLine();
}

void Writer::BreakLine() {
  if (!options_.Indented) return;
  text_ += '\n';
  text_.append(2 * static_cast<size_t>(depth_), ' ');
}

}  // namespace Tavimor::Json
