// The file memory cache: least-recently-used eviction in one pass over the oldest entries.
#include "sdk/asset/FileMemoryCacheManager.h"

#include <mutex>

#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

// A refused call (null data, empty key or a file at or over the single-file limit) returns before
// the lock, so an older entry under the same key stays as it was. An accepted one replaces that
// entry and becomes the newest.
void FileMemoryCacheManager::AddDataToMemoryCache(const std::string& key, FileBytes data) {
  if (!data || key.empty() || data->size() >= static_cast<size_t>(maxSingleFileMemoryCacheSize)) return;
  const auto length = static_cast<int32_t>(data->size());
  int32_t size = 0;
  {
    std::unique_lock lock(rwLockOfDataMemoryCache);
    // The old entry goes first, so its bytes don't count against the new ones and the list keeps
    // one node per key.
    if (auto it = index_.find(key); it != index_.end()) {
      CurrentMemoryCacheSize -= static_cast<int32_t>(it->second->second.data->size());
      dataMemoryCache.erase(it->second);
      index_.erase(it);
    }
    // With 50,000,000 bytes held and 4,000,000 coming in, the sum is 1,571,200 over the limit, so
    // the oldest entries go until at least that much is freed.
    if (static_cast<int64_t>(CurrentMemoryCacheSize) + length > maxMemoryCacheSize) {
      int64_t freed = 0;
      auto end = dataMemoryCache.begin();
      while (end != dataMemoryCache.end() &&
             maxMemoryCacheSize < static_cast<int64_t>(CurrentMemoryCacheSize) + length - freed) {
        freed += static_cast<int64_t>(end->second.data->size());
        // The key is read from the list node, so the index entry must go before the nodes are
        // erased.
        index_.erase(end->first);
        ++end;
      }
      dataMemoryCache.erase(dataMemoryCache.begin(), end);
      CurrentMemoryCacheSize -= static_cast<int32_t>(freed);
    }
    dataMemoryCache.emplace_back(key, CacheEntry{std::move(data)});
    index_[key] = std::prev(dataMemoryCache.end());
    CurrentMemoryCacheSize += length;
    size = CurrentMemoryCacheSize;
  }
  // Logged outside the lock: the log is not the cache's to hold up.
  DebugUtil::Log("File data memory cache size : " + std::to_string(size));
}

FileBytes FileMemoryCacheManager::GetDataFromMemoryCache(const std::string& key) {
  if (key.empty()) return nullptr;
  // A lookup takes the exclusive lock because a hit reorders the list.
  std::unique_lock lock(rwLockOfDataMemoryCache);
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node without invalidating its iterator, so the index needs no update.
  dataMemoryCache.splice(dataMemoryCache.end(), dataMemoryCache, it->second);
  return it->second->second.data;
}

void FileMemoryCacheManager::ClearMemoryCache() {
  std::unique_lock lock(rwLockOfDataMemoryCache);
  dataMemoryCache.clear();
  index_.clear();
  CurrentMemoryCacheSize = 0;
}

int32_t FileMemoryCacheManager::MemoryCacheSize() {
  std::shared_lock lock(rwLockOfDataMemoryCache);
  return CurrentMemoryCacheSize;
}

}  // namespace QuenlowSDK
