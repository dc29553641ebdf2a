// The URL file fetcher over the engine's web requests and the file memory cache.
#include "sdk/asset/NetworkFileIOManager.h"

#include <mutex>

#include "engine/platform/net/HttpCache.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

void NetworkFileIOManager::InitImmediately() {
  const bool supported = engine::http::HttpCache::IsSupported();
  if (supported) engine::http::HttpCache::StartUpkeep(maxCacheDays, maxCacheSize);
  DebugUtil::Log(std::string("http cache is support : ") + (supported ? "True" : "False"));
  DebugUtil::Log("http cache path : " + engine::http::HttpCache::Folder());
}

std::string NetworkFileIOManager::Url2Key(std::string_view url) {
  if (url.empty()) return {};
  return Asset::AssetUtils::FormatMD5(Asset::AssetUtils::CreateMD5(url));
}

bool NetworkFileIOManager::IsImageDownloaded(const std::string& url) {
  if (url.empty()) return false;
  return FileMemoryCacheManager::Instance()->GetDataFromMemoryCache(Url2Key(url)) != nullptr;
}

FileBytes NetworkFileIOManager::GetFileBytesWithUrl(const std::string& url, FileCallback callback) {
  if (url.empty()) {
    DebugUtil::LogWarning("GetFileBytesWithUrl url is null or empty");
    return nullptr;
  }
  const std::string key = Url2Key(url);
  if (auto bytes = FileMemoryCacheManager::Instance()->GetDataFromMemoryCache(key)) {
    if (callback) callback(true, bytes, 0);
    return bytes;
  }
  bool start = false;
  {
    std::unique_lock lock(rwLockOfDownloadingActions);
    downloadingActions[key].push_back(std::move(callback));
    start = inFlight_.emplace(key, nullptr).second;
  }
  if (start) Download(url, key);
  return nullptr;
}

void NetworkFileIOManager::RemoveGetFileBytesResponse(const std::string& url) {
  if (url.empty()) return;
  std::unique_lock lock(rwLockOfDownloadingActions);
  downloadingActions.erase(Url2Key(url));
}

size_t NetworkFileIOManager::Downloading() {
  std::shared_lock lock(rwLockOfDownloadingActions);
  return inFlight_.size();
}

std::vector<NetworkFileIOManager::FileCallback> NetworkFileIOManager::TakeWaiting(
    const std::string& key, std::shared_ptr<engine::http::WebRequest>& request) {
  std::unique_lock lock(rwLockOfDownloadingActions);
  if (auto r = inFlight_.find(key); r != inFlight_.end()) {
    request = std::move(r->second);
    inFlight_.erase(r);
  }
  auto it = downloadingActions.find(key);
  if (it == downloadingActions.end()) return {};
  auto waiting = std::move(it->second);
  downloadingActions.erase(it);
  return waiting;
}

void NetworkFileIOManager::Download(const std::string& url, const std::string& key) {
  auto request = engine::http::WebRequest::Get(url);
  request->SetTimeout(static_cast<float>(timeout));
  request->SetUseCache(true);
  {
    std::unique_lock lock(rwLockOfDownloadingActions);
    inFlight_[key] = request;
  }
  request->Send(
      [this, url, key](engine::http::WebRequest& r) {
        const bool replied = r.state() == engine::http::RequestState::Finished;
        const int32_t status = replied ? r.response().statusCode : 0;
        const bool success = replied && status >= 200 && status <= 299;
        auto bytes = std::make_shared<const std::vector<uint8_t>>(r.response().body.begin(), r.response().body.end());
        if (replied) {
          DebugUtil::Log("download finished : " + url + " , isSuccess : " + (success ? "True" : "False") +
                         " , StatusCode : " + std::to_string(status));
          // Only a successful body is kept: an error page must not answer later requests as the file.
          if (success) FileMemoryCacheManager::Instance()->AddDataToMemoryCache(key, bytes);
        } else {
          DebugUtil::LogError("download unfinished : " + url);
        }
        // The request stays alive until its own callback has returned.
        std::shared_ptr<engine::http::WebRequest> request;
        for (auto& callback : TakeWaiting(std::string(key), request))
          if (callback) callback(success, bytes, status);
      },
      this);
}

}  // namespace QuenlowSDK
