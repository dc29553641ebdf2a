// Small files (pictures) fetched by address into memory: answered at once from the file memory cache under
// the address's md5, and simultaneous requests for one address merged into one download.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "sdk/asset/FileMemoryCacheManager.h"

namespace engine::http {
class WebRequest;
}

namespace QuenlowSDK {

class NetworkFileIOManager : public Framework::Manager<NetworkFileIOManager> {
 public:
  // (success, bytes, HTTP status; 0 for an answer from memory or no reply)
  using FileCallback = std::function<void(bool, FileBytes, int32_t)>;

  int32_t streamFragmentSize = 1048576;
  int32_t timeout = 60;
  uint64_t maxCacheSize = 104857600;
  int32_t maxCacheDays = 7;

  void InitImmediately() override;
  // 32 lower-case hexadecimal digits of the md5 of the address; "" for an empty one. Safe as a file name.
  static std::string Url2Key(std::string_view url);
  bool IsImageDownloaded(const std::string& url);
  // The cached bytes (the callback also hears them at once), else none and the callback hears the download.
  FileBytes GetFileBytesWithUrl(const std::string& url, FileCallback callback);
  // Forgets the waiting callbacks; the download goes on and fills the memory cache.
  void RemoveGetFileBytesResponse(const std::string& url);
  // Downloads in flight.
  size_t Downloading();

 private:
  void Download(const std::string& url, const std::string& key);
  // Takes the key's waiting callbacks out under the lock; they are called after it is released.
  std::vector<FileCallback> TakeWaiting(const std::string& key, std::shared_ptr<engine::http::WebRequest>& request);

  std::unordered_map<std::string, std::vector<FileCallback>> downloadingActions;
  // The request of each download in flight, by key (a request whose last handle goes is aborted).
  std::unordered_map<std::string, std::shared_ptr<engine::http::WebRequest>> inFlight_;
  std::shared_mutex rwLockOfDownloadingActions;
};

}  // namespace QuenlowSDK
