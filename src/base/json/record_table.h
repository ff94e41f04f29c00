#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json/document.h"
#include "base/json/fields.h"
#include "base/json/value.h"
#include "base/json/writer.h"

// A field list is lowered, once, to a table without types, so that each record adds next to no code of its own.
namespace Tavimor::Json::Detail {

template <typename T>
concept Record = requires { T::JsonFields(); };

template <typename T>
inline constexpr bool kCanBeAbsent = false;
template <typename T>
inline constexpr bool kCanBeAbsent<std::optional<T>> = true;
template <typename T>
inline constexpr bool kCanBeAbsent<std::shared_ptr<T>> = true;

template <typename T>
bool IsAbsent(const T& value) {
  if constexpr (std::is_same_v<T, Value>) return value.IsNull();
  if constexpr (kCanBeAbsent<T>) return !value;
  return false;
}

/// Reads and writes the records of one type. Immutable once built, and so usable from any thread.
class RecordTable {
 public:
  struct Field {
    std::string_view Key;
    FieldRules Rules;
    std::ptrdiff_t Offset = 0;
    bool SkipsNull = false;
    void (*Read)(Node node, void* member) = nullptr;
    void (*Write)(Writer& writer, const void* member) = nullptr;
    bool (*IsAbsent)(const void* member) = nullptr;
  };
  using Computation = std::function<void(Writer& writer, const void* record)>;

  RecordTable();
  RecordTable(RecordTable&&) noexcept;
  ~RecordTable();

  /// A field takes the place of an earlier one with the same key, so a derived record can redefine it.
  void Add(const Field& field);
  void AddComputed(std::string_view key, Computation write);
  void SetExtensionData(std::ptrdiff_t offset) { extension_data_ = offset; }

  void Read(Node node, void* record) const;
  void Write(Writer& writer, const void* record) const;

 private:
  struct Entry;

  void Put(Entry entry);
  size_t IndexOf(std::string_view key, size_t expected) const;

  std::vector<Entry> entries_;
  std::optional<std::ptrdiff_t> extension_data_;
  bool has_required_ = false;
};

/// The operations on one type of member, shared by all records that have such a member.
template <typename Member, typename Conversion>
struct ErasedMember {
  static void Read(Node node, void* member) { Conversion::Read(node, *static_cast<Member*>(member)); }
  static void Write(Writer& writer, const void* member) {
    Conversion::Write(writer, *static_cast<const Member*>(member));
  }
  static bool IsAbsent(const void* member) { return Detail::IsAbsent(*static_cast<const Member*>(member)); }
};

/// Fills a table from the field list of `R`, measuring where the members lie in a sample.
template <typename R>
struct TableBuilder {
  const R& Sample;
  RecordTable Table;

  template <typename Owner, typename Member, typename Conversion>
  void Add(const FieldOf<Owner, Member, Conversion>& field) {
    using Erased = ErasedMember<Member, Conversion>;
    // The conversion refuses members of virtual bases, which have no fixed place.
    Member R::* const pointer = field.Pointer;
    Table.Add({field.Key, field.Rules, OffsetOf(&(Sample.*pointer)),
               Record<Member> && std::is_same_v<Conversion, Converter<Member>>, Erased::Read, Erased::Write,
               Erased::IsAbsent});
  }

  template <std::invocable<TableBuilder&> Entries>
  void Add(const Entries& entries) {
    entries(*this);
  }

  template <typename Getter>
  void AddComputed(std::string_view key, Getter get) {
    Table.AddComputed(key, [get](Writer& writer, const void* record) {
      writer.Put(std::invoke(get, *static_cast<const R*>(record)));
    });
  }

  void AddExtensionData(Object R::* member) { Table.SetExtensionData(OffsetOf(&(Sample.*member))); }

  std::ptrdiff_t OffsetOf(const void* member) const {
    return static_cast<const char*>(member) - reinterpret_cast<const char*>(&Sample);
  }
};

template <typename R>
const RecordTable& TableOf(const R& sample) {
  static const RecordTable kTable = [&] {
    TableBuilder<R> builder{sample};
    builder.Add(R::JsonFields());
    return std::move(builder.Table);
  }();
  return kTable;
}

}  // namespace Tavimor::Json::Detail
