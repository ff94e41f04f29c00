#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json/common.h"
#include "base/ordered_map.h"

namespace Tavimor::Json {

class Value;
using Array = std::vector<Value>;
using Object = OrderedMap<std::string, Value>;

/// Any JSON value, for documents whose shape no record describes: `Json::Object{{"id", 7}, {"tags",
/// Json::Array{"a"}}}`. Objects keep their order, and numbers keep their digits.
class Value {
 public:
  /// A number as it is written.
  struct Number {
    std::string Text;
    bool operator==(const Number& other) const;
  };

  Value();
  Value(std::nullptr_t);
  Value(const char* text);
  Value(std::string_view text);
  Value(std::string text);
  Value(Number number);
  Value(float number);
  Value(double number);
  Value(Array elements);
  Value(Object members);
  template <std::integral T>
  Value(T value) : Value() {
    if constexpr (std::same_as<T, bool>) {
      data_ = value;
    } else {
      *this = Number{std::to_string(value)};
    }
  }
  template <std::convertible_to<Value> T>
  Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(Value other) noexcept;
  ~Value();

  Json::Kind Kind() const { return static_cast<Json::Kind>(data_.index()); }
  bool IsNull() const { return Kind() == Json::Kind::Null; }
  bool IsBool() const { return Kind() == Json::Kind::Bool; }
  bool IsNumber() const { return Kind() == Json::Kind::Number; }
  bool IsString() const { return Kind() == Json::Kind::String; }
  bool IsArray() const { return Kind() == Json::Kind::Array; }
  bool IsObject() const { return Kind() == Json::Kind::Object; }

  /// These throw `MappingError` for a value of another kind. Numbers and booleans are also taken from a string that
  /// holds one.
  bool AsBool() const;
  int AsInt() const;
  int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;
  Object& AsObject();

  /// The member with exactly this key. Null when there is none, or when this is no object.
  const Value* Find(std::string_view key) const;
  /// As `Find`, with a JSON null in place of a missing member, so that look-ups chain: `reply["user"]["id"]`.
  const Value& operator[](std::string_view key) const;
  /// Adds or replaces a member. A null value becomes an object first.
  void Set(std::string key, Value value);

  /// A string's own text, nothing for null, and compact JSON for the rest.
  std::string ToString() const;

  bool operator==(const Value& other) const;

 private:
  friend class Writer;

  std::string_view ScalarText() const;

  std::variant<std::monostate, bool, Number, std::string, Array, Object> data_;  // in the order of `Kind`
};

/// Throws `SyntaxError`. A byte-order mark is skipped; of two members with one key the later wins.
Value Parse(std::string_view text);
/// Nothing where `Parse` would throw.
std::optional<Value> TryParse(std::string_view text);

std::string Write(const Value& value, const Options& options = {});

}  // namespace Tavimor::Json
