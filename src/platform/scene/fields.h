#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/enum.h"
#include "base/json/value.h"
#include "platform/scene/shared_assets.h"
#include "platform/scene/template.h"

namespace Tavimor {

/// Where the paths in a template start: plain ones at the component's node, those with a leading "/" at the root of
/// the template.
struct PathOrigin {
  Ref<Node> Here;
  Ref<Node> Root;

  Ref<Node> Resolve(std::string_view path) const;
};

/// The copy of each node and component of a tree that is being cloned.
class Copies {
 public:
  template <typename T>
  void Add(const T& original, const Ref<T>& copy) {
    std::get<Table<T>>(tables_)[&original] = copy;
  }
  /// `original` itself, if it lies outside the tree.
  template <typename T>
  Ref<T> Of(const Ref<T>& original) const {
    const auto& table = std::get<Table<std::conditional_t<std::is_same_v<T, Node>, Node, Component>>>(tables_);
    const auto copy = table.find(original.Shared().get());
    return copy == table.end() ? original : copy->second.template As<T>();
  }

 private:
  template <typename T>
  using Table = std::map<const T*, Ref<T>>;

  std::tuple<Table<Node>, Table<Component>> tables_;
};

/// The stored fields of one component or record, as its `DeclareFields` lists them. docs/templates.md has the types.
class Fields {
 public:
  template <typename T>
  static Fields Of(T& record) {
    Fields fields;
    record.DeclareFields(fields);
    return fields;
  }

  /// `name` must be a literal.
  template <typename T>
  Fields& Add(std::string_view name, T& member) {
    entries_.push_back(
        {name, &member,
         [](void* to, const Json::Value& json, const PathOrigin& origin) { Read(*static_cast<T*>(to), json, origin); },
         [](void* to, void* from, const Copies& copies) {
           Copy(*static_cast<T*>(to), *static_cast<T*>(from), copies);
         }});
    return *this;
  }

  /// Sets the fields that an object names. Any other value is that of the first field.
  void ReadFrom(const Json::Value& json, const PathOrigin& origin) const;
  /// `original` lists the fields of another object of the same type.
  void CopyFrom(const Fields& original, const Copies& copies) const;

 private:
  struct Entry {
    std::string_view Name;
    void* Member;
    void (*Read)(void* to, const Json::Value& json, const PathOrigin& origin);
    void (*Copy)(void* to, void* from, const Copies& copies);
  };

  template <typename T>
  static constexpr bool kIsRecord = requires(T& record, Fields& fields) { record.DeclareFields(fields); };
  /// A record whose live form differs from its stored one converts between them in `OnBeforeStore` and `OnAfterLoad`.
  template <typename T>
  static constexpr bool kHasHooks = requires(T& record) { record.OnAfterLoad(); };

  static void Read(bool& to, const Json::Value& json, const PathOrigin&) { to = json.AsBool(); }
  static void Read(int& to, const Json::Value& json, const PathOrigin&) { to = json.AsInt(); }
  static void Read(int64_t& to, const Json::Value& json, const PathOrigin&) { to = json.AsInt64(); }
  static void Read(float& to, const Json::Value& json, const PathOrigin&) { to = json.AsFloat(); }
  static void Read(double& to, const Json::Value& json, const PathOrigin&) { to = json.AsDouble(); }
  static void Read(std::string& to, const Json::Value& json, const PathOrigin&) { to = json.AsString(); }
  static void Read(Json::Value& to, const Json::Value& json, const PathOrigin&) { to = json; }
  static void Read(Vec2& to, const Json::Value& json, const PathOrigin&);
  static void Read(Vec3& to, const Json::Value& json, const PathOrigin&);
  static void Read(Color& to, const Json::Value& json, const PathOrigin&);
  static void Read(Template& to, const Json::Value& json, const PathOrigin&);

  template <typename T>
  static void Read(T& to, const Json::Value& json, const PathOrigin& origin) {
    if constexpr (kIsRecord<T>) {
      Of(to).ReadFrom(json, origin);
      if constexpr (kHasHooks<T>) to.OnAfterLoad();
    } else {
      static_assert(std::is_enum_v<T>, "This type cannot be a stored field.");
      if constexpr (NamedEnum<T>) {
        if (json.IsString()) return ReadEnumName(to, json.AsString());
      }
      to = static_cast<T>(json.AsInt());
    }
  }
  template <typename T>
  static void ReadEnumName(T& to, const std::string& name) {
    const std::optional<T> member = ParseEnum<T>(name);
    if (!member) throw FormatError("\"" + name + "\" is not a choice.");
    to = *member;
  }
  template <typename T>
  static void Read(Ref<T>& to, const Json::Value& json, const PathOrigin& origin) {
    if (json.IsNull()) {
      to = {};
    } else if constexpr (std::is_same_v<T, Node>) {
      to = origin.Resolve(json.AsString());
    } else {
      to = origin.Resolve(json.AsString())->Require<T>();
    }
  }
  template <typename T>
  static void Read(std::shared_ptr<T>& to, const Json::Value& json, const PathOrigin&) {
    to = json.IsNull() ? nullptr : SharedAssets::Instance().Require<T>(json.AsString());
  }
  template <typename T>
  static void Read(std::optional<T>& to, const Json::Value& json, const PathOrigin& origin) {
    json.IsNull() ? to.reset() : Read(to.emplace(), json, origin);
  }
  template <typename T>
  static void Read(std::vector<T>& to, const Json::Value& json, const PathOrigin& origin) {
    to.clear();
    for (const Json::Value& element : json.AsArray()) Read(to.emplace_back(), element, origin);
  }

  template <typename T>
  static void Copy(T& to, T& from, const Copies& copies) {
    if constexpr (kIsRecord<T>) {
      if constexpr (kHasHooks<T>) from.OnBeforeStore();
      Of(to).CopyFrom(Of(from), copies);
      if constexpr (kHasHooks<T>) to.OnAfterLoad();
    } else {
      to = from;
    }
  }
  template <typename T>
  static void Copy(Ref<T>& to, Ref<T>& from, const Copies& copies) {
    to = copies.Of(from);
  }
  template <typename T>
  static void Copy(std::optional<T>& to, std::optional<T>& from, const Copies& copies) {
    from ? Copy(to.emplace(), *from, copies) : to.reset();
  }
  template <typename T>
  static void Copy(std::vector<T>& to, std::vector<T>& from, const Copies& copies) {
    to.clear();
    for (T& element : from) Copy(to.emplace_back(), element, copies);
  }

  std::vector<Entry> entries_;
};

}  // namespace Tavimor
