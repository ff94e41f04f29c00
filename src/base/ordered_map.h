#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"

namespace Tavimor {

/// A map that iterates in insertion order. Look-ups and insertions take constant time, removal linear time. As with a
/// vector, adding or removing an entry invalidates iterators and references. Never change a key through an iterator.
template <typename K, typename V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  /// Text keys are looked up without making a string.
  using KeyView = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  /// Null when the key is missing.
  const V* Find(const KeyView& key) const {
    const size_t position = PositionOf(key);
    return position < size() ? &entries_[position].second : nullptr;
  }
  V* Find(const KeyView& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
  bool Contains(const KeyView& key) const { return Find(key) != nullptr; }

  /// Throws `ArgumentError` when the key is missing.
  const V& At(const KeyView& key) const {
    if (const V* value = Find(key)) return *value;
    throw ArgumentError("The given key was not present in the map.");
  }
  V& At(const KeyView& key) { return const_cast<V&>(std::as_const(*this).At(key)); }

  V ValueOr(const KeyView& key, V fallback) const {
    const V* value = Find(key);
    return value ? *value : fallback;
  }

  /// A missing key is appended with a default value.
  V& operator[](const KeyView& key) {
    V* value = Find(key);
    return value ? *value : Append(K(key), V());
  }

  /// A key that is already there keeps its place.
  V& Set(K key, V value) {
    V* existing = Find(key);
    return existing ? *existing = std::move(value) : Append(std::move(key), std::move(value));
  }

  /// False, with nothing changed, when the key is already there.
  bool TryAdd(K key, V value) {
    if (Contains(key)) return false;
    Append(std::move(key), std::move(value));
    return true;
  }

  /// False when the key is missing.
  bool Remove(const KeyView& key) {
    const size_t position = PositionOf(key);
    if (position == size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    Reindex();
    return true;
  }

  void Clear() {
    entries_.clear();
    slots_.clear();
  }

  void Reserve(size_t count) { entries_.reserve(count); }

  /// Equal maps hold equal entries, in whatever order.
  bool operator==(const OrderedMap& other) const {
    for (const auto& [key, value] : entries_) {
      const V* theirs = other.Find(key);
      if (!theirs || !(*theirs == value)) return false;
    }
    return size() == other.size();
  }

 private:
  static constexpr size_t kLargestUnindexed = 8;
  static constexpr uint32_t kFree = UINT32_MAX;

  /// `size()` when the key is missing.
  size_t PositionOf(const KeyView& key) const {
    if (slots_.empty()) {
      size_t position = 0;
      while (position < size() && entries_[position].first != key) ++position;
      return position;
    }
    const uint32_t position = slots_[SlotOf(key)];
    return position == kFree ? size() : position;
  }

  /// The slot that holds `key`, or else the free one where it belongs.
  size_t SlotOf(const KeyView& key) const {
    // An integer is its own hash; the multiplication spreads regular ones over the table.
    const uint64_t hash = std::hash<KeyView>()(key) * uint64_t{0x9E3779B97F4A7C15};
    size_t slot = hash >> (64 - std::countr_zero(slots_.size()));
    while (slots_[slot] != kFree && entries_[slots_[slot]].first != key) slot = (slot + 1) & (slots_.size() - 1);
    return slot;
  }

  V& Append(K key, V value) {
    entries_.emplace_back(std::move(key), std::move(value));
    if (size() * 2 > slots_.size()) {
      Reindex();
    } else {
      Index(size() - 1);
    }
    return entries_.back().second;
  }

  void Index(size_t position) { slots_[SlotOf(entries_[position].first)] = static_cast<uint32_t>(position); }

  void Reindex() {
    slots_.clear();
    if (size() <= kLargestUnindexed) return;
    slots_.resize(std::bit_ceil(size() * 3), kFree);
    for (size_t position = 0; position < size(); ++position) Index(position);
  }

  std::vector<value_type> entries_;
  std::vector<uint32_t> slots_;  // open addressing over positions in `entries_`; empty while a scan is faster
};

}  // namespace Tavimor
