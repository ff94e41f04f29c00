#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/common.h"

namespace Tavimor::Json {

class Node;
class Value;

/// A parsed text as one flat run of tokens, from which records are filled without a tree in between.
class Document {
 public:
  /// Throws `SyntaxError`. A byte-order mark is honoured, and invalid UTF-8 is replaced.
  explicit Document(std::string_view text, const Options& options = {});

  Node Root() const;

 private:
  friend class Node;
  class Builder;

  /// A container is followed by its children, and each child of an object comes after a token for its key.
  struct Token {
    Json::Kind Kind;
    uint32_t Size;   // bytes of text, or children
    uint32_t Where;  // offset in `texts_`, or the number of tokens that the container spans
  };

  Options options_;
  std::vector<Token> tokens_;
  std::unique_ptr<char[]> texts_;
};

/// One value inside a `Document`, which must outlive it. Converters read through it.
class Node {
 public:
  class Children;

  Json::Kind Kind() const { return token_->Kind; }
  bool IsNull() const { return Kind() == Json::Kind::Null; }
  const Json::Options& Options() const { return document_->options_; }

  /// The text of a string, the digits of a number, "true" or "false". Empty for the other kinds.
  std::string_view Text() const {
    return IsContainer() ? std::string_view() : std::string_view(document_->texts_.get() + token_->Where, token_->Size);
  }

  /// These throw `MappingError` unless this is an array, or an object.
  Children Elements() const;
  Children Members() const;
  /// Only for a node that came from `Members()` or `Find()`.
  std::string_view Key() const { return Node(document_, token_ - 1).Text(); }
  /// The last member of this object with exactly this key.
  std::optional<Node> Find(std::string_view key) const;

  /// The class that this object's "$type" member names, without what follows a comma.
  std::optional<std::string_view> TypeName() const;

  Value ToValue() const;
  /// Read this node as, or into, anything that has a converter; defined in `json.h`.
  template <typename T>
  T As() const;
  template <typename T>
  void Into(T& target) const;

  /// Where this node is, as in "$.orders[2].id".
  std::string Path() const;
  /// Throws a `MappingError` that gives `problem` and the path.
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  friend class Document;

  Node(const Document* document, const Document::Token* token) : document_(document), token_(token) {}

  bool IsContainer() const { return Kind() >= Json::Kind::Array; }
  const Document::Token* End() const { return token_ + (IsContainer() ? token_->Where : 1); }

  const Document* document_;
  const Document::Token* token_;
};

/// The elements of an array or the member values of an object, for a range-based `for`.
class Node::Children {
 public:
  explicit Children(Node parent)
      : next_(parent.document_, parent.token_ + 1),
        left_(parent.token_->Size),
        key_tokens_(parent.Kind() == Json::Kind::Object ? 1 : 0) {}

  size_t size() const { return left_; }
  Children begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }

  Node operator*() const { return {next_.document_, next_.token_ + key_tokens_}; }
  bool operator==(std::nullptr_t) const { return left_ == 0; }
  void operator++() {
    next_.token_ = (**this).End();
    --left_;
  }

 private:
  Node next_;
  uint32_t left_;
  uint32_t key_tokens_;
};

}  // namespace Tavimor::Json
