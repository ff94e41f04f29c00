/*
 * Fills the fields that a record has declared, from JSON or from another record. Each entry
 * carries a pointer to the member and the functions for its type, so the loops here need not know
 * the types. `ReadFrom` finds entries by name and leaves fields that are not named as they are,
 * while `CopyFrom` pairs them by position, which needs both lists in the same order.
 */
#include "platform/scene/fields.h"

#include <algorithm>
#include <charconv>

#include <fmt/core.h>

namespace Tavimor {
namespace {

template <typename Vector>
Vector ReadVector(const Json::Value& json) {
  // A single number fills every axis: 2 gives (2, 2, 2) for a `Vec3`.
  if (json.IsNumber()) return Vector(json.AsFloat());
  const Json::Array& parts = json.AsArray();
  if (std::ssize(parts) != Vector::length()) throw FormatError(fmt::format("Expected {} numbers.", Vector::length()));
  Vector vector;
  for (int axis = 0; axis < Vector::length(); ++axis) vector[axis] = parts[axis].AsFloat();
  return vector;
}

}  // namespace

Ref<Node> PathOrigin::Resolve(std::string_view path) const {
  return path.starts_with('/') ? Root->Require(path.substr(1)) : Here->Require(path);
}

void Fields::ReadFrom(const Json::Value& json, const PathOrigin& origin) const {
  if (!json.IsObject()) {
    if (entries_.empty()) throw FormatError("There is no field to take a value.");
    return entries_.front().Read(entries_.front().Member, json, origin);
  }
  for (const auto& [name, value] : json.AsObject()) {
    const auto entry = std::ranges::find(entries_, name, &Entry::Name);
    try {
      if (entry == entries_.end()) throw FormatError("There is no such field.");
      entry->Read(entry->Member, value, origin);
    } catch (const Error& error) {
      // Each level of nested records puts its field name in front, so the message reads like a
      // path: "outer: inner: There is no such field."
      throw FormatError(fmt::format("{}: {}", name, error.what()), std::current_exception());
    }
  }
}

void Fields::CopyFrom(const Fields& original, const Copies& copies) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].Copy(entries_[i].Member, original.entries_[i].Member, copies);
  }
}

void Fields::Read(Vec2& to, const Json::Value& json, const PathOrigin&) { to = ReadVector<Vec2>(json); }

void Fields::Read(Vec3& to, const Json::Value& json, const PathOrigin&) { to = ReadVector<Vec3>(json); }

void Fields::Read(Color& to, const Json::Value& json, const PathOrigin&) {
  const std::string text = json.AsString() + (json.AsString().size() == 7 ? "ff" : "");
  const char* end = text.data() + text.size();
  uint32_t rgba = 0;
  if (text.size() != 9 || text[0] != '#' || std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) {
    throw FormatError("Expected \"#rrggbb\" or \"#rrggbbaa\".");
  }
  // "#ff8000" has become 0xff8000ff by now, so the channels are 1, 128/255, 0 and 1.
  const auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xFF) / 255; };
  to = {channel(24), channel(16), channel(8), channel(0)};
}

void Fields::Read(Template& to, const Json::Value& json, const PathOrigin&) {
  to = json.IsNull() ? Template() : Template::Require(json.AsString());
}

}  // namespace Tavimor
