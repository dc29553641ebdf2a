// A save-record list whose changing operations count in the storage manager's local version.
#pragma once
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "storage/StorageDictionary.h"

namespace QuenlowSDK::Storage {

// A vector whose contents change only through methods that report to the storage manager. Get, the
// iterators and the const Raw give const access, so an element cannot be replaced unnoticed except
// through the mutable Raw. With shared_ptr elements the object pointed to can still be edited, and
// the list does not count that.
template <typename T>
class StorageList {
 public:
  using vector_type = std::vector<T>;
  using value_type = T;

  // Both flags accompany each counted change of this list. They are not part of the JSON, since
  // WriteValue writes the items alone.
  explicit StorageList(bool syncForce = false, bool syncForceRemote = false)
      : syncForce_(syncForce), syncForceRemote_(syncForceRemote) {}

  bool SyncForce() const { return syncForce_; }
  void SetSyncForce(bool v) { syncForce_ = v; }
  bool SyncForceRemote() const { return syncForceRemote_; }
  void SetSyncForceRemote(bool v) { syncForceRemote_ = v; }

  void Add(T item) {
    items_.push_back(std::move(item));
    OnStorageChanged();
  }
  // Counts once, also for an empty sequence.
  void AddRange(const std::vector<T>& collection) {
    // The collection must not be this list's own Raw(): a vector cannot insert a range of its own
    // elements.
    items_.insert(items_.end(), collection.begin(), collection.end());
    OnStorageChanged();
  }
  void Insert(int32_t index, T item) {
    // The end is allowed, so an index equal to Count() appends. A bad index throws before anything
    // is changed or counted.
    CheckIndex(index, true);
    items_.insert(items_.begin() + index, std::move(item));
    OnStorageChanged();
  }
  void InsertRange(int32_t index, const std::vector<T>& collection) {
    CheckIndex(index, true);
    items_.insert(items_.begin() + index, collection.begin(), collection.end());
    OnStorageChanged();
  }
  void Clear() {
    detail::LogStorageWarning(detail::kDeletingWarning);
    items_.clear();
    OnStorageChanged();
  }
  // Counts even when nothing was removed.
  bool Remove(const T& item) {
    detail::LogStorageWarning(detail::kDeletingWarning);
    OnStorageChanged();
    // Only the first equal item goes. Shared pointers are equal when they point to the same
    // object, whatever the contents.
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  // Counts one change however many items match, and does so before the predicate runs. The rest
  // keep their order; with two matches among five items it returns 2.
  int32_t RemoveAll(const std::function<bool(const T&)>& match) {
    detail::LogStorageWarning(detail::kDeletingWarning);
    OnStorageChanged();
    auto before = items_.size();
    std::erase_if(items_, match);
    return static_cast<int32_t>(before - items_.size());
  }
  void RemoveAt(int32_t index) {
    detail::LogStorageWarning(detail::kDeletingWarning);
    // The warning is already logged when a bad index throws here, but no change is counted.
    CheckIndex(index, false);
    items_.erase(items_.begin() + index);
    OnStorageChanged();
  }
  void RemoveRange(int32_t index, int32_t count) {
    detail::LogStorageWarning(detail::kDeletingWarning);
    // Signs are tested first because a negative number cast to size_t becomes huge, and the sum is
    // taken in size_t so it cannot overflow int32_t. With five items, index 2 and count 3 pass,
    // while count 4 gives 6 and throws. A count of 0 passes and still counts as a change.
    if (index < 0 || count < 0 || static_cast<size_t>(index) + static_cast<size_t>(count) > items_.size())
      throw std::out_of_range("Index and count must refer to a location within the list.");
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    OnStorageChanged();
  }
  void Reverse() {
    detail::LogStorageWarning(detail::kChangingWarning);
    std::reverse(items_.begin(), items_.end());
    OnStorageChanged();
  }
  // comparison(a, b) < 0 when a goes first, as a comparison delegate does.
  void Sort(const std::function<int(const T&, const T&)>& comparison) {
    detail::LogStorageWarning(detail::kChangingWarning);
    // The stable sort keeps items that compare as 0 in their earlier order. The comparison has to
    // be consistent, or the resulting order is undefined.
    std::stable_sort(items_.begin(), items_.end(), [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    OnStorageChanged();
  }
  // The reference lasts only until the list next changes, as inserting or erasing may move the
  // elements.
  const T& Get(int32_t index) const {
    CheckIndex(index, false);
    return items_[static_cast<size_t>(index)];
  }
  const T& operator[](int32_t index) const { return Get(index); }
  // Stores and counts only on a real change (records compare by identity).
  void Set(int32_t index, T value) {
    CheckIndex(index, false);
    // Editing a shared record and setting the same pointer again returns here, uncounted.
    if (items_[static_cast<size_t>(index)] == value) return;
    items_[static_cast<size_t>(index)] = std::move(value);
    OnStorageChanged();
  }
  template <typename Out>
  std::vector<Out> ConvertAll(const std::function<Out(const T&)>& converter) const {
    std::vector<Out> out;
    out.reserve(items_.size());
    for (auto& i : items_) out.push_back(converter(i));
    return out;
  }

  bool Contains(const T& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  // Gives the first match, or -1 when there is none.
  int32_t IndexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
  }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // The plain list, for the loader: changes through it count nothing.
  vector_type& Raw() { return items_; }
  const vector_type& Raw() const { return items_; }

 private:
  // With three items, 0 to 2 are accepted, and 3 as well when allowEnd is set. The negative test
  // comes before the cast to size_t.
  void CheckIndex(int32_t index, bool allowEnd) const {
    if (index < 0 || static_cast<size_t>(index) > items_.size() || (!allowEnd && static_cast<size_t>(index) == items_.size()))
      throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
  }
  void OnStorageChanged() const { detail::OnStorageChanged(syncForce_, syncForceRemote_); }

  vector_type items_;
  bool syncForce_;
  bool syncForceRemote_;
};

}  // namespace QuenlowSDK::Storage
