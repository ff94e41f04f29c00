#pragma once

#include <string>
#include <string_view>

#include "base/json/converters.h"
#include "base/text.h"

// Reads and writes records (see `fields.h`), lists, maps and plain values. Usable from any thread. Every function
// throws `MappingError` for a value that does not fit, and those that take a text throw `SyntaxError` too.
namespace Tavimor::Json {

/// Fills `target`: what the text does not mention stays, also in nested records; lists and maps are replaced. A blank
/// text counts as null if `target` is an `optional` or a `shared_ptr`. After an error `target` may be partly filled.
template <typename T>
void ReadInto(std::string_view text, T& target, const Options& options = {}) {
  Document(Detail::kCanBeAbsent<T> && IsBlank(text) ? "null" : text, options).Root().Into(target);
}

/// Read an `optional<T>` where the text may be blank or null.
template <typename T>
T Read(std::string_view text, const Options& options = {}) {
  T value = T();
  ReadInto(text, value, options);
  return value;
}

template <typename T>
std::string Write(const T& value, const Options& options = {}) {
  Writer writer(options);
  writer.Put(value);
  return writer.TakeText();
}

template <typename T>
T FromValue(const Value& value, const Options& options = {}) {
  return Read<T>(Write(value), options);
}

template <typename T>
Value ToValue(const T& value, const Options& options = {}) {
  return Parse(Write(value, options));
}

/// For the converter of a pointer to an interface: writes `value` as the first of `Derived` that it is. Its `Read`
/// picks the class from `node.Find(...)` or `node.TypeName()`, and returns `node.As<std::shared_ptr<That>>()`.
template <typename... Derived, typename Base>
void WriteDerived(Writer& writer, const std::shared_ptr<Base>& value) {
  const auto put = [&](const auto* derived) {
    if (derived) writer.Put(*derived);
    return derived != nullptr;
  };
  if (!value) return writer.Null();
  if (!(put(dynamic_cast<const Derived*>(value.get())) || ...)) throw MappingError("The class has no JSON form.");
}

}  // namespace Tavimor::Json
