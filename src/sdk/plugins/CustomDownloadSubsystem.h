// Plain file downloads by URL through the engine's HTTP client, at most four at a time and one new start
// per frame; the callback comes later on the main thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/net/WebRequest.h"
#include "framework/core/SubSystem.h"

class CustomDownloadSubsystem : public Framework::GlobalSystem<CustomDownloadSubsystem> {
 public:
  static constexpr int32_t MaxDownloadCount = 4;
  // The response on success; null on failure.
  using Callback = std::function<void(bool success, const engine::http::Response* response)>;
  struct DownloadInfo {
    std::string fileUrl;
    Callback callback;
  };

  CustomDownloadSubsystem();
  // Queues the download; nothing starts before the next tick.
  void Download(const std::string& fileUrl, Callback callback);
  // Empties the queue without answering its callers and sets the count to 0; downloads under way go on and
  // answer their callers.
  void CancelAllDownloading();
  // Starts at most one queued download (the engine's frame calls it).
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltaTime);
  int32_t CurrentDownloadCount() const { return currentDownloadCount; }
  size_t PendingCount() const { return pendingDownloads.size(); }

  // An absolute http or https address with a host, an optional port 1 to 65535 and no space or control
  // character: what a download may be started with.
  static bool IsDownloadableUrl(std::string_view url);

 private:
  void Start(DownloadInfo info);

  int32_t currentDownloadCount = 0;
  std::deque<DownloadInfo> pendingDownloads;
  // The requests under way, held so that they are not aborted.
  std::vector<std::shared_ptr<engine::http::WebRequest>> inFlight_;
};
