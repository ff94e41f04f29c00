#pragma once

#include <string_view>

// What a record needs to list its fields. Reading and writing are in `json.h`, which only sources need.
//
//   struct Gift : Reward {
//     Colour Wrapping{};
//     std::optional<std::string> Note;
//     bool IsPlain() const;
//
//     static constexpr auto JsonFields() {
//       return Json::Fields(Reward::JsonFields(),
//                           Json::Field("wrapping", &Gift::Wrapping).Required().ByName(),
//                           Json::Field("note", &Gift::Note).OmitAbsent(),
//                           Json::Computed("isPlain", &Gift::IsPlain));
//     }
//   };
//
// Fields are written in the order listed. On reading, keys match exactly, then ignoring case; unknown keys are skipped,
// and a missing key leaves its field as it is. Unless a rule below says otherwise, a null
//   - makes an `optional`, a `shared_ptr` or a `Value` absent, and an absent one is written as null;
//   - empties a plain string, list or map, and leaves a plain record as it is (these are never absent);
//   - is an error for a number, a boolean, an enum, a GUID or a date-time.
namespace Tavimor::Json {

class Node;
class Writer;

/// How a type is read and written. Specialise it for a type of your own, in that type's header, with
/// `static void Read(Node node, T& target)` and `static void Write(Writer& writer, const T& value)`.
template <typename T>
struct Converter;

struct FieldRules {
  bool MustBePresent = false;
  bool RefusesNull = false;
  bool OmitsAbsent = false;
  bool EnumsByName = false;
  bool WriteOnly = false;
};

/// One entry of a field list; made by `Field`.
template <typename Record, typename Member, typename Conversion = Converter<Member>>
struct FieldOf {
  std::string_view Key;
  Member Record::* Pointer;
  FieldRules Rules;

  /// The key must be there and must not be null. Writing an absent value fails.
  constexpr FieldOf Required() const { return Adding(&FieldRules::MustBePresent).Adding(&FieldRules::RefusesNull); }
  /// The key may be missing, but must not be null; so an absent value is left out.
  constexpr FieldOf NotNull() const { return OmitAbsent().Adding(&FieldRules::RefusesNull); }
  /// An absent value is left out.
  constexpr FieldOf OmitAbsent() const { return Adding(&FieldRules::OmitsAbsent); }
  /// Writes the enum, or each enum of the list or map, as its name. Names and numbers are both always read. For an enum
  /// that is a name wherever it occurs, declare `void JsonByName(TheEnum);` beside it instead.
  constexpr FieldOf ByName() const { return Adding(&FieldRules::EnumsByName); }
  /// The key is written, and skipped on reading.
  constexpr FieldOf WriteOnly() const { return Adding(&FieldRules::WriteOnly); }

  /// Uses `Custom::Read` and `Custom::Write`, shaped as those of a `Converter`, for this field alone.
  template <typename Custom>
  constexpr FieldOf<Record, Member, Custom> With() const {
    return {Key, Pointer, Rules};
  }

 private:
  constexpr FieldOf Adding(bool FieldRules::* rule) const {
    FieldOf field = *this;
    field.Rules.*rule = true;
    return field;
  }
};

template <typename Record, typename Member>
constexpr FieldOf<Record, Member> Field(std::string_view key, Member Record::* member) {
  return {key, member};
}

/// A key that is only written. `get` is a const member function, or a function of the record.
template <typename Getter>
constexpr auto Computed(std::string_view key, Getter get) {
  return [=](auto& table) { table.AddComputed(key, get); };
}

/// A `Json::Object` that keeps the keys which the record does not list. They are written after the others.
template <typename Record, typename Member>
constexpr auto ExtensionData(Member Record::* member) {
  return [=](auto& table) { table.AddExtensionData(member); };
}

/// A record's field list. An entry may be another list, such as that of a base class.
template <typename... Entries>
constexpr auto Fields(Entries... entries) {
  return [=]([[maybe_unused]] auto& table) { (table.Add(entries), ...); };
}

}  // namespace Tavimor::Json
