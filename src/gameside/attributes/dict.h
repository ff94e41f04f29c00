#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "platform/scene/fields.h"

namespace Tavimor::GameSide {

class KeyNotFoundError : public Error {
 public:
  KeyNotFoundError() : Error("The given key was not present in the dictionary.") {}
};

/// A dictionary that can be a stored field. Its operations work on the live map; it is stored as a list of keys and one
/// of values. Null and repeated keys are not loaded, and while the lists hold any they are never rewritten, so that an
/// author's mistake is not silently lost. One thread uses it at a time.
template <typename TKey, typename TValue>
class Dict {
 public:
  using Map = OrderedMap<TKey, TValue>;
  using Pair = typename Map::value_type;

  Map DictInstance;

  /// Throws `KeyNotFoundError`.
  const TValue& Item(const TKey& key) const {
    if (const TValue* value = DictInstance.Find(key)) return *value;
    throw KeyNotFoundError();
  }
  void SetItem(TKey key, TValue value) { DictInstance.Set(std::move(key), std::move(value)); }

  /// Throws `ArgumentError` when the key is present.
  void Add(TKey k, TValue v) {
    if (!DictInstance.TryAdd(std::move(k), std::move(v))) throw ArgumentError("The key has already been added.");
  }
  void Add(Pair item) { Add(std::move(item.first), std::move(item.second)); }

  bool Remove(const TKey& key) { return DictInstance.Remove(key); }
  void Clear() { DictInstance.Clear(); }

  bool TryGetValue(const TKey& key, TValue& value) const {
    value = DictInstance.ValueOr(key, TValue());
    return ContainsKey(key);
  }
  bool ContainsKey(const TKey& key) const { return DictInstance.Contains(key); }

  /// Throws `KeyNotFoundError` for an absent key. A null value equals nothing.
  bool Contains(const Pair& item) const {
    const TValue& stored = Item(item.first);
    if constexpr (requires { stored.use_count(); }) return stored && stored == item.second;
    return stored == item.second;
  }

  int Count() const { return static_cast<int>(DictInstance.size()); }
  bool IsReadOnly() const { return false; }
  std::vector<TKey> Keys() const { return Column(&Pair::first); }
  std::vector<TValue> Values() const { return Column(&Pair::second); }
  auto begin() const { return DictInstance.begin(); }
  auto end() const { return DictInstance.end(); }

  /// The places of the stored keys that the last load rejected.
  const std::vector<int>& ErrorList() const { return _errorList; }

  void DeclareFields(Fields& fields) {
    fields.Add("_key", _key).Add("_val", _val).Add("_errorList", _errorList).Add("_keyType", _keyType);
    fields.Add("_valType", _valType).Add("_divider", _divider).Add("_selected", _selected).Add("reset", reset);
  }

  void OnBeforeStore() {
    if (!_errorList.empty()) return;
    const std::vector<TKey> keys = Keys();
    _key.assign(keys.begin(), keys.end());
    _val = Values();
  }

  void OnAfterLoad() {
    if (std::exchange(reset, false) || _key.size() != _val.size()) {
      _key.clear();
      _val.clear();
    }
    DictInstance.Clear();
    _errorList.clear();

    OrderedMap<std::optional<TKey>, std::vector<int>> places_by_key;
    for (int place = 0; place < std::ssize(_key); ++place) places_by_key[_key[place]].push_back(place);
    for (const auto& [key, places] : places_by_key) {
      if (places.size() > 1) {
        _errorList.insert(_errorList.end(), places.begin(), places.end());
      } else if (key) {
        DictInstance.Set(*key, _val[places.front()]);
      }
    }
    if (const auto* nulls = places_by_key.Find(std::nullopt))
      _errorList.insert(_errorList.end(), nulls->begin(), nulls->end());
  }

 protected:
  Dict() = default;

 private:
  template <typename T>
  std::vector<T> Column(T Pair::* side) const {
    std::vector<T> column;
    column.reserve(DictInstance.size());
    for (const Pair& pair : DictInstance) column.push_back(pair.*side);
    return column;
  }

  std::vector<std::optional<TKey>> _key;
  std::vector<TValue> _val;
  std::vector<int> _errorList;
  // These four belong to the authoring tool, and are only carried along.
  std::optional<TKey> _keyType;
  TValue _valType{};
  float _divider = 0;
  int _selected = 0;
  /// Has the next load discard everything.
  bool reset = false;
};

}  // namespace Tavimor::GameSide
