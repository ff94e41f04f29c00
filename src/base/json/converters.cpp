#include "base/json/converters.h"

#include <fmt/core.h>

#include "base/date_time.h"
#include "base/decimal.h"
#include "base/guid.h"
#include "base/json/scalars.h"

namespace Tavimor::Json {
namespace {

template <typename T>
T Expect(Node node, std::optional<T> value, std::string_view what) {
  if (!value) node.Fail(fmt::format("Expected {}", what));
  return *value;
}

std::optional<int64_t> Within(const Detail::IntegerRange& range, std::optional<int64_t> value) {
  return value && *value >= range.Lowest && *value <= range.Highest ? value : std::nullopt;
}

std::optional<int64_t> NameOrNumber(const Detail::IntegerRange& range, std::string_view text) {
  return Within(range, Tavimor::Detail::EnumNumber(range.Names, text, NameMatch::IgnoreCase));
}

std::string TypeNameOf(const Detail::IntegerRange& range) {
  return fmt::format("{}int{}", range.Lowest == 0 ? "u" : "", range.Bits);
}

[[noreturn]] void FailOnKeyType(Node member, std::string_view type) {
  throw MappingError(fmt::format("failed to parse json property {} into {}", member.Key(), type));
}

void ReadScalar(Node node, bool& target) { target = Expect(node, Detail::BoolFromText(node.Text()), "a boolean"); }
void ReadScalar(Node node, Decimal& target) { target = Expect(node, Decimal::TryParse(node.Text()), "a decimal"); }
void ReadScalar(Node node, DateTime& target) { target = Expect(node, DateTime::TryParse(node.Text()), "a date-time"); }
void ReadScalar(Node node, Guid& target) { target = Expect(node, Guid::TryParse(node.Text()), "a GUID"); }
void ReadScalar(Node node, Value& target) { target = node.ToValue(); }

void ReadScalar(Node node, std::string& target) {
  if (node.Kind() == Kind::Array || node.Kind() == Kind::Object) node.Fail("Expected a string");
  target = node.Text();
}

template <Detail::Integer T>
void ReadScalar(Node node, T& target) {
  target = Expect(node, Detail::IntegerFromText<T>(node.Text()), std::is_signed_v<T> ? "an int64" : "a uint64");
}

template <std::floating_point T>
void ReadScalar(Node node, T& target) {
  target = Expect(node, Detail::FloatFromText<T>(node.Text()), "a number");
}

void WriteScalar(Writer& writer, bool value) { writer.Bool(value); }
void WriteScalar(Writer& writer, uint64_t value) { writer.Number(std::to_string(value)); }
void WriteScalar(Writer& writer, std::floating_point auto value) { writer.Dynamic(value); }
void WriteScalar(Writer& writer, const std::string& value) { writer.String(value); }
void WriteScalar(Writer& writer, const Decimal& value) { writer.Number(value.ToString()); }
void WriteScalar(Writer& writer, const DateTime& value) { writer.String(value.ToIso8601()); }
void WriteScalar(Writer& writer, const Guid& value) { writer.String(value.ToString()); }
void WriteScalar(Writer& writer, const Value& value) { writer.Dynamic(value); }

void WriteScalar(Writer& writer, int64_t value) {
  const std::string digits = std::to_string(value);
  writer.Options().Int64AsString ? writer.String(digits) : writer.Number(digits);
}

}  // namespace

int64_t Detail::ReadInteger(Node node, const IntegerRange& range) {
  if (const auto number = Within(range, IntegerFromText<int64_t>(node.Text()))) return *number;
  if (range.Names.empty()) node.Fail("Expected an integer that fits " + TypeNameOf(range));
  return Expect(node, node.Kind() == Kind::String ? NameOrNumber(range, node.Text()) : std::nullopt, "an enum member");
}

int64_t Detail::ReadIntegerKey(Node member, const IntegerRange& range) {
  if (const auto number = NameOrNumber(range, member.Key())) return *number;
  range.Names.empty() ? FailOnKeyType(member, TypeNameOf(range)) : FailOnKey(member);
}

void Detail::ReadKey(Node member, Guid& key) {
  const auto id = Guid::TryParse(member.Key());
  if (!id) FailOnKeyType(member, "Guid");
  key = *id;
}

void Detail::FailOnKey(Node member) {
  throw MappingError(fmt::format("failed to parse json property {}", member.Key()));
}

void Detail::WriteEnum(Writer& writer, int64_t value, std::span<const EnumMember> names) {
  const EnumMember* member = Tavimor::Detail::FindEnumMember(names, value);
  member ? writer.String(member->Name) : writer.Number(std::to_string(value));
}

template <Detail::Scalar T>
void Converter<T>::Read(Node node, T& target) {
  ReadScalar(node, target);
}

template <Detail::Scalar T>
void Converter<T>::Write(Writer& writer, const T& value) {
  WriteScalar(writer, value);
}

template struct Converter<bool>;
template struct Converter<int64_t>;
template struct Converter<uint64_t>;
template struct Converter<float>;
template struct Converter<double>;
template struct Converter<std::string>;
template struct Converter<Decimal>;
template struct Converter<DateTime>;
template struct Converter<Guid>;
template struct Converter<Value>;

}  // namespace Tavimor::Json
