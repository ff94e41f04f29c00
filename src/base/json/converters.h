/*
 * Chooses at compile time how each C++ type is read from a `Node` and written to a `Writer`,
 * through one `Converter` specialisation per kind of type. Containers and pointers recurse through
 * `Node::As`, `Node::Into` and `Writer::Put`, whose definitions at the end lead back to
 * `Converter<T>`. Integers and enums are reduced to an `int64_t` and an `IntegerRange`, and
 * records are handed to their `RecordTable`, which keeps the templates thin.
 */
#pragma once

#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/json/record_table.h"

namespace Tavimor {
class DateTime;
class Decimal;
class Guid;
}  // namespace Tavimor

// The converters of the common types. Include `json.h` to use them.
namespace Tavimor::Json {
namespace Detail {

template <typename T, typename... Types>
concept OneOf = (std::same_as<T, Types> || ...);

/// The types whose converters are compiled once, in `converters.cpp`.
template <typename T>
concept Scalar = OneOf<T, bool, int64_t, uint64_t, float, double, std::string, Decimal, DateTime, Guid, Value>;

// `std::integral` admits `bool`, which has a scalar converter of its own and must not count as a
// number here.
template <typename T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

template <typename T>
concept Enum = std::is_enum_v<T>;

template <typename T>
concept Map = requires { typename T::mapped_type; };

/// The values that an integer or enum type can hold.
struct IntegerRange {
  int64_t Lowest;
  int64_t Highest;
  size_t Bits;
  // Empty unless the type is a `NamedEnum`.
  std::span<const EnumMember> Names;
};

template <typename T>
constexpr IntegerRange RangeOf() {
  if constexpr (Enum<T>) {
    IntegerRange range = RangeOf<std::underlying_type_t<T>>();
    if constexpr (NamedEnum<T>) range.Names = EnumMembers<T>();
    return range;
  } else {
    // Held as `uint64_t` so that the comparison below is unsigned. `uint8_t` gives 0 to 255 with 8
    // bits; an enum over `uint64_t` has its upper end cut to `INT64_MAX`, since `Highest` can hold
    // no more.
    constexpr uint64_t kHighest = std::numeric_limits<T>::max();
    return {std::numeric_limits<T>::min(), kHighest > INT64_MAX ? INT64_MAX : int64_t(kHighest), sizeof(T) * 8};
  }
}

template <typename T>
inline constexpr IntegerRange kRange = RangeOf<T>();

int64_t ReadInteger(Node node, const IntegerRange& range);
int64_t ReadIntegerKey(Node member, const IntegerRange& range);
void WriteEnum(Writer& writer, int64_t value, std::span<const EnumMember> names);
void ReadKey(Node member, Guid& key);
[[noreturn]] void FailOnKey(Node member);

template <typename K>
K KeyOf(Node member) {
  if constexpr (Integer<K> || Enum<K>) {
    return static_cast<K>(ReadIntegerKey(member, kRange<K>));
  } else if constexpr (std::same_as<K, Guid>) {
    K key;
    ReadKey(member, key);
    return key;
  } else {
    // `Key()` is a view into the document's buffer, so a key type that must outlive the document
    // has to copy it.
    return K(member.Key());
  }
}

template <typename K>
void WriteKey(Writer& writer, const K& key) {
  if constexpr (Integer<K> || Enum<K>) {
    // Names are passed whatever `EnumsByName()` says, unlike in the enum's own converter. For
    // plain integers the list is empty.
    writer.Key(Tavimor::Detail::EnumText(kRange<K>.Names, static_cast<int64_t>(key)));
  } else if constexpr (std::same_as<K, Guid>) {
    writer.Key(key.ToString());
  } else {
    writer.Key(key);
  }
}

}  // namespace Detail

/// Numbers and booleans are also read from a string that holds one, and a string from a number or a boolean.
template <Detail::Scalar T>
struct Converter<T> {
  static void Read(Node node, T& target);
  static void Write(Writer& writer, const T& value);
};

// `int64_t` and `uint64_t` are already `Scalar`; without this constraint both specialisations
// would match them and be ambiguous.
template <Detail::Integer T>
  requires(!Detail::Scalar<T>)
struct Converter<T> {
  static void Read(Node node, T& target) { target = static_cast<T>(Detail::ReadInteger(node, Detail::kRange<T>)); }
  static void Write(Writer& writer, T value) { writer.Number(std::to_string(value)); }
};

template <Detail::Enum T>
struct Converter<T> {
  static void Read(Node node, T& target) { target = static_cast<T>(Detail::ReadInteger(node, Detail::kRange<T>)); }
  static void Write(Writer& writer, T value) {
    // Tests only whether the call would compile, so `JsonByName` needs a declaration but no body.
    constexpr bool kAlwaysByName = requires { JsonByName(value); };
    static_assert(NamedEnum<T> || !kAlwaysByName, "describe the enum's members");
    const bool by_name = kAlwaysByName || writer.EnumsByName();
    Detail::WriteEnum(writer, static_cast<int64_t>(value), by_name ? Detail::kRange<T>.Names : std::span<EnumMember>());
  }
};

template <Detail::Record T>
struct Converter<T> {
  // The target serves as the sample for measuring offsets on the first use of its type; later
  // calls reuse that table.
  static void Read(Node node, T& target) { Detail::TableOf(target).Read(node, &target); }
  static void Write(Writer& writer, const T& value) { Detail::TableOf(value).Write(writer, &value); }
};

template <typename T>
struct Converter<std::optional<T>> {
  static void Read(Node node, std::optional<T>& target) {
    if (node.IsNull()) return target.reset();
    // A value already present is filled in place: a record holding a=1, b=2 that reads {"b":3}
    // ends as a=1, b=3. An empty optional starts from `T()`.
    node.Into(target ? *target : target.emplace(T()));
  }
  static void Write(Writer& writer, const std::optional<T>& value) { value ? writer.Put(*value) : writer.Null(); }
};

/// Goes by the declared type. A pointer to an interface needs a converter of its own; see `WriteDerived`.
template <typename T>
struct Converter<std::shared_ptr<T>> {
  static void Read(Node node, std::shared_ptr<T>& target) {
    if (node.IsNull()) return target.reset();
    // A const object cannot be filled in place, so a new one is read and other owners keep the
    // old. In the other branch the shared object itself changes, and every owner sees it.
    if constexpr (std::is_const_v<T>) {
      target = node.As<std::shared_ptr<std::remove_const_t<T>>>();
    } else {
      if (!target) target = std::make_shared<T>();
      node.Into(*target);
    }
  }
  static void Write(Writer& writer, const std::shared_ptr<T>& value) { value ? writer.Put(*value) : writer.Null(); }
};

template <typename T>
struct Converter<std::vector<T>> {
  static void Read(Node node, std::vector<T>& target) {
    // Cleared before the null test, so that null also empties the list.
    target.clear();
    if (node.IsNull()) return;
    const Node::Children elements = node.Elements();
    target.reserve(elements.size());
    for (const Node element : elements) target.push_back(element.As<T>());
  }
  static void Write(Writer& writer, const std::vector<T>& values) {
    writer.BeginArray();
    for (const T& value : values) writer.Put(value);
    writer.EndArray();
  }
};

/// `OrderedMap` and the standard maps, keyed by text, an integer, an enum (written by name) or a GUID.
template <Detail::Map T>
struct Converter<T> {
  using Key = typename T::key_type;

  static void Read(Node node, T& target) {
    target = T();
    if (node.IsNull()) return;
    if constexpr (requires { target.Reserve(0); }) target.Reserve(node.Members().size());
    for (const Node member : node.Members()) {
      const size_t size_before = target.size();
      target[Detail::KeyOf<Key>(member)] = member.As<typename T::mapped_type>();
      if constexpr (Detail::Integer<Key> || Detail::Enum<Key>) {
        // An unchanged size means that the key was already there. With "7" given twice, the first
        // grows the map from 0 to 1 and the second leaves it at 1, which fails under
        // `UniqueNumericKeys`; otherwise the later value wins.
        if (target.size() == size_before && node.Options().UniqueNumericKeys) Detail::FailOnKey(member);
      }
    }
  }
  static void Write(Writer& writer, const T& entries) {
    writer.BeginObject();
    for (const auto& [key, value] : entries) {
      Detail::WriteKey(writer, key);
      writer.Put(value);
    }
    writer.EndObject();
  }
};

template <typename T>
void Node::Into(T& target) const {
  Converter<T>::Read(*this, target);
}

template <typename T>
T Node::As() const {
  T value = T();
  Into(value);
  return value;
}

template <typename T>
void Writer::Put(const T& value) {
  // Tested before text, because `nullptr` also converts to a character pointer. Strings and
  // literals then take the second branch and bypass their converter.
  if constexpr (std::is_null_pointer_v<T>) {
    Null();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    String(value);
  } else {
    Converter<T>::Write(*this, value);
  }
}

}  // namespace Tavimor::Json
