// A save-record dictionary whose changing operations count in the storage manager's local version.
#pragma once
#include <stdexcept>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "storage/StorageBase.h"

namespace QuenlowSDK::Storage {

namespace detail {
void LogStorageWarning(const char* text);
extern const char* const kDeletingWarning;
extern const char* const kChangingWarning;
}  // namespace detail

// Entries keep the order they were added in, in every loop and in the save's JSON, so that
// what the game shows and stores does not depend on hashing; a removal keeps the others' order.
template <typename K, typename V>
class StorageDictionary {
 public:
  using map_type = tsl::ordered_map<K, V>;
  using key_type = K;
  using mapped_type = V;

  explicit StorageDictionary(bool syncForce = false, bool syncForceRemote = false)
      : syncForce_(syncForce), syncForceRemote_(syncForceRemote) {}

  bool SyncForce() const { return syncForce_; }
  void SetSyncForce(bool v) { syncForce_ = v; }
  bool SyncForceRemote() const { return syncForceRemote_; }
  void SetSyncForceRemote(bool v) { syncForceRemote_ = v; }

  // Fails on a key already present, before anything is counted.
  void Add(const K& key, V value) {
    if (!map_.emplace(key, std::move(value)).second) throw std::invalid_argument("An item with the same key has already been added.");
    OnStorageChanged();
  }
  void Clear() {
    detail::LogStorageWarning(detail::kDeletingWarning);
    map_.clear();
    OnStorageChanged();
  }
  // Counts even when the key was absent.
  bool Remove(const K& key) {
    detail::LogStorageWarning(detail::kDeletingWarning);
    OnStorageChanged();
    return map_.erase(key) > 0;
  }
  // Fails with std::out_of_range for an absent key.
  const V& Get(const K& key) const { return map_.at(key); }
  const V& operator[](const K& key) const { return map_.at(key); }
  // Stores and counts only on a real change (records compare by identity).
  void Set(const K& key, V value) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second == value) return;
    map_.insert_or_assign(key, std::move(value));
    OnStorageChanged();
  }

  bool ContainsKey(const K& key) const { return map_.count(key) > 0; }
  bool TryGetValue(const K& key, V& out) const {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    out = it->second;
    return true;
  }
  int32_t Count() const { return static_cast<int32_t>(map_.size()); }
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(map_.size());
    for (auto& kv : map_) keys.push_back(kv.first);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(map_.size());
    for (auto& kv : map_) values.push_back(kv.second);
    return values;
  }
  auto begin() const { return map_.begin(); }
  auto end() const { return map_.end(); }

  // The plain dictionary, for the loader: changes through it count nothing.
  map_type& Raw() { return map_; }
  const map_type& Raw() const { return map_; }

 private:
  void OnStorageChanged() const { detail::OnStorageChanged(syncForce_, syncForceRemote_); }

  map_type map_;
  bool syncForce_;
  bool syncForceRemote_;
};

}  // namespace QuenlowSDK::Storage
