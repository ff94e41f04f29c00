#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/json/value.h"

namespace Tavimor::Json {

/// Builds a JSON text token by token, placing the commas and the indentation. Converters write through it.
class Writer {
 public:
  explicit Writer(const Json::Options& options = {}) : options_(options) {}

  const Json::Options& Options() const { return options_; }

  void Null() { Literal("null"); }
  void Bool(bool value) { Literal(value ? "true" : "false"); }
  /// `text` must be a JSON number.
  void Number(std::string_view text) { Literal(text); }
  void String(std::string_view text);
  void Dynamic(const Value& value);
  /// Writes anything that has a converter; defined in `json.h`.
  template <typename T>
  void Put(const T& value);

  /// Both throw `MappingError` beyond `kMaxDepth`, which is where a cycle of records ends.
  void BeginArray() { Open('['); }
  void BeginObject() { Open('{'); }
  void EndArray() { Close(']'); }
  void EndObject() { Close('}'); }
  void Key(std::string_view key);
  /// Adds keys and values to the object that is open.
  void Members(const Object& members);

  /// Whether the field being written asked for its enums by name.
  bool EnumsByName() const { return enums_by_name_; }
  void SetEnumsByName(bool by_name) { enums_by_name_ = by_name; }

  std::string TakeText() { return std::move(text_); }

 private:
  enum class Place { Start, AfterOpening, AfterValue };

  void Literal(std::string_view text);
  void Open(char bracket);
  void Close(char bracket);
  void Separate();
  void BreakLine();

  Json::Options options_;
  std::string text_;
  Place place_ = Place::Start;  // also `Start` after a key, where a value follows without a separator
  int depth_ = 0;
  bool enums_by_name_ = false;
};

}  // namespace Tavimor::Json
