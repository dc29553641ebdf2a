// The bytes of recently fetched small files kept in memory under a text key: 50 MiB in all, files of 5 MiB
// or more refused, the least recently used dropped first. Safe from any thread.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"

namespace QuenlowSDK {

// A file's bytes, handed over and back without a copy.
using FileBytes = std::shared_ptr<const std::vector<uint8_t>>;

class FileMemoryCacheManager : public Framework::Manager<FileMemoryCacheManager> {
 public:
  static constexpr int32_t maxMemoryCacheSize = 52428800;
  static constexpr int32_t maxSingleFileMemoryCacheSize = 5242880;

  struct CacheEntry {
    FileBytes data;
  };

  void AddDataToMemoryCache(const std::string& key, FileBytes data);
  FileBytes GetDataFromMemoryCache(const std::string& key);
  void ClearMemoryCache();
  int32_t MemoryCacheSize();

 private:
  int32_t CurrentMemoryCacheSize = 0;
  // Oldest first; the index finds an entry's place, so a hit moves it without a walk.
  using Order = std::list<std::pair<std::string, CacheEntry>>;
  Order dataMemoryCache;
  std::unordered_map<std::string, Order::iterator> index_;
  std::shared_mutex rwLockOfDataMemoryCache;
};

}  // namespace QuenlowSDK
