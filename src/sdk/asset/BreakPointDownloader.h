// One attempt of a download after its HEAD probe: a ranged GET appended to the temporary file, its md5 checked
// off the main thread, and one rename into place; every failure goes back to the queue.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "sdk/asset/DownloadManager.h"

namespace QuenlowSDK::Asset {

class BreakPointDownloader : public std::enable_shared_from_this<BreakPointDownloader> {
 public:
  // The limits of one attempt (the body streams within the total).
  static inline float ConnectTimeout = 5.0f, TotalTimeout = 20.0f;

  explicit BreakPointDownloader(std::shared_ptr<DownloadInfo> info) : m_DownloadInfo(std::move(info)) {}
  void StartDownload();
  void CancelDownload(bool retry);
  void Dispose();
  // Progress of the bytes on disk, and the md5 check once the body is in; called once a frame.
  void Poll();

 private:
  void OnFinished(engine::http::WebRequest& r);
  void Verified(std::optional<std::string> md5);

  std::shared_ptr<DownloadInfo> m_DownloadInfo;
  std::shared_ptr<engine::http::WebRequest> m_HttpRequest;
  struct HashJob {
    std::atomic<bool> done{false};
    std::optional<std::string> md5;
  };
  std::shared_ptr<HashJob> hash_;
  bool cancelled_ = false;
};

}  // namespace QuenlowSDK::Asset
