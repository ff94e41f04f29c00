/*
 * Parses JSON into one flat array of tokens and lets a `Node` move through it. `Builder` receives
 * the parser's callbacks, gathers the text of keys and scalars in a single buffer, and completes a
 * container's token when the container closes. `Children` uses the recorded spans to jump from
 * sibling to sibling, and lookup, conversion to `Value` and the search for a path all rest on
 * that. Syntax errors are located by line and column, mapping errors by path.
 */
#include "base/json/document.h"

#include <algorithm>

#include <boost/json/basic_parser_impl.hpp>
#include <fmt/core.h>

#include "base/json/value.h"
#include "base/text.h"

namespace Tavimor::Json {
namespace {

[[noreturn]] void ThrowSyntaxError(std::string_view problem, std::string_view text_before) {
  const size_t line = std::ranges::count(text_before, '\n') + 1;
  const size_t column = text_before.size() - (text_before.rfind('\n') + 1) + 1;
  throw SyntaxError(fmt::format("Invalid JSON at line {}, column {}: {}.", line, column, problem));
}

}  // namespace

/// Receives the parser's events, under the names that the parser dictates. Numbers are kept as text: the parser's own
/// doubles can be one unit off.
class Document::Builder {
 public:
  using Text = boost::json::string_view;
  using Code = boost::json::error_code;

  // The parser enforces these limits; they match the 32-bit counts and offsets of a `Token`.
  static constexpr size_t max_array_size = UINT32_MAX;
  static constexpr size_t max_object_size = UINT32_MAX;
  static constexpr size_t max_string_size = UINT32_MAX;
  static constexpr size_t max_key_size = UINT32_MAX;

  // Keeps the bare pointer to the buffer, so `Fill` must allocate `texts_` before it constructs
  // the parser.
  explicit Builder(Document* document) : tokens_(document->tokens_), texts_(document->texts_.get()) {}

  /// Throws `SyntaxError`.
  static void Fill(Document& document, std::string_view text) {
    if (text.size() > UINT32_MAX) ThrowSyntaxError("the text is too long", {});
    // The constructor may call `Fill` a second time, and tokens of the failed attempt must not
    // remain.
    document.tokens_.clear();
    document.tokens_.reserve(text.size() / 6);
    document.texts_ = std::make_unique_for_overwrite<char[]>(text.size());  // no token's text is longer than its source

    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    boost::json::basic_parser<Builder> parser(options, &document);
    Code code;
    // `false` says that no more text will come, so an unfinished value is an error.
    const size_t used = parser.write_some(false, text.data(), text.size(), code);
    if (code) ThrowSyntaxError(code.message(), text.substr(0, used));
    // The parser stops after one complete value without reporting an error, so "1 2" is refused
    // here.
    if (used < text.size()) ThrowSyntaxError("more text follows the value", text.substr(0, used));
  }

  bool on_document_begin(Code&) { return true; }
  bool on_document_end(Code&) { return true; }
  bool on_comment_part(Text, Code&) { return true; }
  bool on_comment(Text, Code&) { return true; }
  bool on_array_begin(Code&) { return Open(Kind::Array); }
  bool on_array_end(size_t count, Code&) { return Close(count); }
  bool on_object_begin(Code&) { return Open(Kind::Object); }
  bool on_object_end(size_t count, Code&) { return Close(count); }
  bool on_key_part(Text part, size_t, Code&) { return Append(part); }
  bool on_key(Text last, size_t, Code&) { return Finish(Kind::String, last); }
  bool on_string_part(Text part, size_t, Code&) { return Append(part); }
  bool on_string(Text last, size_t, Code&) { return Finish(Kind::String, last); }
  bool on_number_part(Text part, Code&) { return Append(part); }
  bool on_int64(int64_t, Text last, Code&) { return Finish(Kind::Number, last); }
  bool on_uint64(uint64_t, Text last, Code&) { return Finish(Kind::Number, last); }
  bool on_double(double, Text last, Code&) { return Finish(Kind::Number, last); }
  bool on_bool(bool value, Code&) { return Finish(Kind::Bool, value ? Text("true") : Text("false")); }
  bool on_null(Code&) { return Finish(Kind::Null, {}); }

 private:
  // A long or escaped string can arrive in several parts. They join up in the buffer, and no token
  // exists until `Finish` adds the last part.
  bool Append(Text part) {
    std::ranges::copy(part, texts_ + text_end_);
    text_end_ += static_cast<uint32_t>(part.size());
    return true;
  }

  bool Finish(Kind kind, Text last) {
    Append(last);
    tokens_.push_back({kind, text_end_ - text_start_, text_start_});
    text_start_ = text_end_;
    return true;
  }

  bool Open(Kind kind) {
    // An index, not a pointer, because `tokens_` may reallocate before the container closes.
    open_.push_back(tokens_.size());
    tokens_.push_back({kind});
    return true;
  }

  // The span includes the container's own token. For {"ab":12} the object is token 0, the key 1
  // and the number 2, so `Size` becomes 1 and `Where` 3.
  bool Close(size_t count) {
    Token& container = tokens_[open_.back()];
    container.Size = static_cast<uint32_t>(count);
    container.Where = static_cast<uint32_t>(tokens_.size() - open_.back());
    open_.pop_back();
    return true;
  }

  std::vector<Token>& tokens_;
  char* texts_;
  std::vector<size_t> open_;
  uint32_t text_start_ = 0;
  uint32_t text_end_ = 0;
};

Document::Document(std::string_view text, const Options& options) : options_(options) {
  try {
    Builder::Fill(*this, text);
  } catch (const SyntaxError&) {
    // Nearly every text is plain UTF-8, so only one that fails pays for decoding.
    const std::string decoded = DecodeText(text);
    // If decoding changes nothing, a second attempt would fail alike, so the first error stands.
    if (decoded == text) throw;
    Builder::Fill(*this, decoded);
  }
}

Node Document::Root() const { return {this, tokens_.data()}; }

Node::Children Node::Elements() const {
  if (Kind() != Json::Kind::Array) Fail("Expected an array");
  return Children(*this);
}

Node::Children Node::Members() const {
  if (Kind() != Json::Kind::Object) Fail("Expected an object");
  return Children(*this);
}

std::optional<Node> Node::Find(std::string_view key) const {
  std::optional<Node> found;
  // Runs to the end even after a match, so that {"a":1,"a":2} yields 2.
  for (const Node member : Members()) {
    if (member.Key() == key) found = member;
  }
  return found;
}

std::optional<std::string_view> Node::TypeName() const {
  const auto member = Find("$type");
  if (!member) return std::nullopt;
  // Without a comma `find` returns `npos` and the whole text is kept; "Shop.Gift, Shop" gives
  // "Shop.Gift".
  return Trim(member->Text().substr(0, member->Text().find(',')));
}

// Recurses once per level of nesting, which the parser has already limited to `kMaxDepth`. Numbers
// stay text, so no digits are lost.
Value Node::ToValue() const {
  switch (Kind()) {
    case Json::Kind::Null:
      return {};
    case Json::Kind::Bool:
      return Text() == "true";
    case Json::Kind::Number:
      return Value::Number{std::string(Text())};
    case Json::Kind::String:
      return Text();
    case Json::Kind::Array: {
      Array elements;
      elements.reserve(token_->Size);
      for (const Node element : Elements()) elements.push_back(element.ToValue());
      return elements;
    }
    case Json::Kind::Object: {
      Object members;
      members.Reserve(token_->Size);
      for (const Node member : Members()) members.Set(std::string(member.Key()), member.ToValue());
      return members;
    }
  }
}

// Found by walking down from the root, so that reading keeps no account of where it is.
std::string Node::Path() const {
  std::string path = "$";
  for (Node ancestor = document_->Root(); ancestor.token_ != token_;) {
    Children child(ancestor);
    size_t index = 0;
    // Skips the children that end at or before the target; the next one is the target or contains
    // it. For the 6 in {"a":[5,6]}, token 4, the array spans tokens 2 to 4 and gives ".a"; then 5
    // ends at 4 and is skipped, which gives "[1]".
    for (; (*child).End() <= token_; ++child) ++index;
    path += ancestor.Kind() == Json::Kind::Array ? fmt::format("[{}]", index) : fmt::format(".{}", (*child).Key());
    ancestor = *child;
  }
  return path;
}

void Node::Fail(std::string_view problem) const { throw MappingError(fmt::format("{} at {}.", problem, Path())); }

}  // namespace Tavimor::Json
