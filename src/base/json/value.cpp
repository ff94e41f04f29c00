/*
 * Holds a JSON value in a variant and converts it to and from C++ types. Numbers stay text until
 * an accessor parses them, so their digits survive from reading to writing. Accessors pass either
 * a parse of `ScalarText` or a pointer into the variant to `Expect`, which turns a missing result
 * into `MappingError`. `Document` supplies values from text, and `Writer` turns them back.
 */
#include "base/json/value.h"

#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "base/json/document.h"
#include "base/json/scalars.h"
#include "base/json/writer.h"

namespace Tavimor::Json {
namespace {

// Takes an optional or a pointer and returns a reference to what it holds. From a temporary
// optional that reference lasts only for the caller's full expression, so such callers return by
// value; a pointer's target stays in `data_`.
template <typename Maybe>
decltype(auto) Expect(Maybe&& value, std::string_view what) {
  if (!value) throw MappingError(fmt::format("Expected {}.", what));
  return *value;
}

// NaN and the infinities become a string value, so `IsNumber` is false for them, yet `AsDouble`
// still reads them back.
template <typename T>
Value FromFloat(T number) {
  std::string text = Detail::FloatToText(number);
  return std::isfinite(number) ? Value(Value::Number{std::move(text)}) : Value(std::move(text));
}

}  // namespace

bool Value::Number::operator==(const Number& other) const {
  if (Text == other.Text) return true;
  // Integers come first because a `double` merges neighbours such as 9007199254740992 and
  // 9007199254740993. "1" and "1e0" meet only in the second comparison.
  const auto mine = Detail::IntegerFromText<int64_t>(Text);
  const auto theirs = Detail::IntegerFromText<int64_t>(other.Text);
  if (mine && theirs) return *mine == *theirs;
  const auto nearest = Detail::FloatFromText<double>(Text);
  return nearest && nearest == Detail::FloatFromText<double>(other.Text);
}

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(const char* text) : data_(std::string(text)) {}
Value::Value(std::string_view text) : data_(std::string(text)) {}
Value::Value(std::string text) : data_(std::move(text)) {}
Value::Value(Number number) : data_(std::move(number)) {}
Value::Value(float number) : Value(FromFloat(number)) {}
Value::Value(double number) : Value(FromFloat(number)) {}
Value::Value(Array elements) : data_(std::move(elements)) {}
Value::Value(Object members) : data_(std::move(members)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

// By value, so that a value can be replaced by one of its own members.
Value& Value::operator=(Value other) noexcept {
  data_ = std::move(other.data_);
  return *this;
}

// The view points into this value. Null, booleans, arrays and objects give empty text, which no
// parser accepts, so `AsInt64` throws for `true`.
std::string_view Value::ScalarText() const {
  if (const auto* number = std::get_if<Number>(&data_)) return number->Text;
  if (const auto* text = std::get_if<std::string>(&data_)) return *text;
  return {};
}

bool Value::AsBool() const {
  return IsBool() ? std::get<bool>(data_) : Expect(Detail::BoolFromText(ScalarText()), "a boolean");
}

int Value::AsInt() const {
  const int64_t value = AsInt64();
  // 2147483648 fits the `int64_t` but is refused here instead of wrapping.
  if (!std::in_range<int>(value)) throw MappingError("Expected a 32-bit integer.");
  return static_cast<int>(value);
}

int64_t Value::AsInt64() const { return Expect(Detail::IntegerFromText<int64_t>(ScalarText()), "an integer"); }
float Value::AsFloat() const { return Expect(Detail::FloatFromText<float>(ScalarText()), "a number"); }
double Value::AsDouble() const { return Expect(Detail::FloatFromText<double>(ScalarText()), "a number"); }
const std::string& Value::AsString() const { return Expect(std::get_if<std::string>(&data_), "a string"); }
const Array& Value::AsArray() const { return Expect(std::get_if<Array>(&data_), "an array"); }
Array& Value::AsArray() { return Expect(std::get_if<Array>(&data_), "an array"); }
const Object& Value::AsObject() const { return Expect(std::get_if<Object>(&data_), "an object"); }
Object& Value::AsObject() { return Expect(std::get_if<Object>(&data_), "an object"); }

const Value* Value::Find(std::string_view key) const { return IsObject() ? AsObject().Find(key) : nullptr; }

const Value& Value::operator[](std::string_view key) const {
  // Static, so that the returned reference outlives the call.
  static const Value kMissing;
  const Value* member = Find(key);
  return member ? *member : kMissing;
}

void Value::Set(std::string key, Value value) {
  // Only null is converted; `AsObject` throws for an array or a scalar, which stays as it was.
  if (IsNull()) data_ = Object();
  AsObject().Set(std::move(key), std::move(value));
}

std::string Value::ToString() const {
  if (IsNull()) return {};
  return IsString() ? AsString() : Write(*this);
}

// Kinds are compared first: the number 1 equals 1.0, but not the string "1" or `true`.
bool Value::operator==(const Value& other) const { return data_ == other.data_; }

Value Parse(std::string_view text) { return Document(text).Root().ToValue(); }

std::optional<Value> TryParse(std::string_view text) {
  try {
    // The text "null" gives an optional that holds a null value, not an empty one. Exceptions
    // other than `SyntaxError` pass through.
    return std::optional<Value>(std::in_place, Parse(text));
  } catch (const SyntaxError&) {
    return std::nullopt;
  }
}

std::string Write(const Value& value, const Options& options) {
  Writer writer(options);
  writer.Dynamic(value);
  return writer.TakeText();
}

}  // namespace Tavimor::Json
