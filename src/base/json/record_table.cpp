/*
 * Reads and writes records through untyped pointers, by a list of entries that hold a key, rules,
 * an offset and functions for the member's type. `Add` and `AddComputed` fill the list through
 * `Put` before it is used. Reading then looks up an entry for each JSON member, while writing
 * follows the order of the entries and puts extension data last.
 */
#include "base/json/record_table.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"

namespace Tavimor::Json::Detail {
namespace {

void* MemberAt(void* record, std::ptrdiff_t offset) { return static_cast<char*>(record) + offset; }
const void* MemberAt(const void* record, std::ptrdiff_t offset) { return static_cast<const char*>(record) + offset; }

void ReadField(const RecordTable::Field& field, Node node, void* record) {
  if (field.Rules.WriteOnly) return;
  // Comes before the skip, so that null for a required nested record fails instead of leaving it
  // unchanged.
  if (node.IsNull() && field.Rules.RefusesNull) node.Fail("Null is not allowed");
  if (node.IsNull() && field.SkipsNull) return;
  field.Read(node, MemberAt(record, field.Offset));
}

void WriteField(const RecordTable::Field& field, Writer& writer, const void* record) {
  const void* member = MemberAt(record, field.Offset);
  if (field.IsAbsent(member)) {
    // Comes before the omission, so that `OmitAbsent` cannot hide a required member without a
    // value.
    if (field.Rules.MustBePresent) throw MappingError(fmt::format("The required member '{}' has no value.", field.Key));
    if (field.Rules.OmitsAbsent || writer.Options().OmitAbsent) return;
  }
  writer.Key(field.Key);
  field.Write(writer, member);
}

}  // namespace

struct RecordTable::Entry : Field {
  Computation Compute;  // takes the place of the member, where it is set
};

// Defaulted here, where `Entry` is complete, as the vector needs to destroy its elements.
RecordTable::RecordTable() = default;
RecordTable::RecordTable(RecordTable&&) noexcept = default;
RecordTable::~RecordTable() = default;

void RecordTable::Add(const Field& field) { Put({field}); }

void RecordTable::AddComputed(std::string_view key, Computation write) {
  // `Read` and `IsAbsent` stay null; `WriteOnly` makes `ReadField` return before it would call
  // them.
  Put({{.Key = key, .Rules = {.WriteOnly = true}}, std::move(write)});
}

void RecordTable::Put(Entry entry) {
  // Stays true even if a required entry is later replaced by an optional one; `Read` checks each
  // entry's own rule again.
  has_required_ |= entry.Rules.MustBePresent;
  const auto earlier = std::ranges::find(entries_, entry.Key, &Entry::Key);
  if (earlier == entries_.end()) {
    entries_.push_back(std::move(entry));
  } else {
    *earlier = std::move(entry);
  }
}

/// The number of entries when no key matches. Keys mostly come in the order listed, so `expected` is tried first.
size_t RecordTable::IndexOf(std::string_view key, size_t expected) const {
  if (expected < entries_.size() && entries_[expected].Key == key) return expected;
  // An exact match anywhere beats one that ignores case: with "id" and "ID" listed, "ID" finds the
  // second.
  auto found = std::ranges::find(entries_, key, &Entry::Key);
  if (found == entries_.end()) {
    found = std::ranges::find_if(entries_, [&](const Entry& entry) { return EqualsIgnoreCase(entry.Key, key); });
  }
  return found - entries_.begin();
}

void RecordTable::Read(Node node, void* record) const {
  std::string seen(has_required_ ? entries_.size() : 0, false);  // a string, because a short one needs no allocation
  size_t expected = 0;
  for (const Node member : node.Members()) {
    const size_t index = IndexOf(member.Key(), expected);
    if (index < entries_.size()) {
      ReadField(entries_[index], member, record);
      if (has_required_) seen[index] = true;
      expected = index + 1;
    } else if (extension_data_) {
      static_cast<Object*>(MemberAt(record, *extension_data_))->Set(std::string(member.Key()), member.ToValue());
    }
  }
  // `seen` is empty when nothing is required, so the loop is then skipped.
  for (size_t index = 0; index < seen.size(); ++index) {
    const Field& field = entries_[index];
    if (field.Rules.MustBePresent && !seen[index])
      node.Fail(fmt::format("The required member '{}' is missing", field.Key));
  }
}

void RecordTable::Write(Writer& writer, const void* record) const {
  const bool outer_by_name = writer.EnumsByName();
  writer.BeginObject();
  for (const Entry& entry : entries_) {
    // Set anew for each entry, so that `ByName` on one field does not reach the next. The saved
    // value is put back at the end for whatever the enclosing field still has to write.
    writer.SetEnumsByName(entry.Rules.EnumsByName);
    if (entry.Compute) {
      writer.Key(entry.Key);
      entry.Compute(writer, record);
    } else {
      WriteField(entry, writer, record);
    }
  }
  if (extension_data_) writer.Members(*static_cast<const Object*>(MemberAt(record, *extension_data_)));
  writer.EndObject();
  writer.SetEnumsByName(outer_by_name);
}

}  // namespace Tavimor::Json::Detail
