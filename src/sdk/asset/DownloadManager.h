// The download queue: first in first out, at most `maxDownloads` running, each probed by HEAD for its size and
// then fetched by a resumable transfer into "<file>.temp", checked by md5 and renamed into place; retried,
// and every request answered once on the main thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"
#include "sdk/asset/VersionInfo.h"

namespace engine::http {
class WebRequest;
}

namespace QuenlowSDK::Asset {

class BreakPointDownloader;

enum class DownloadResult : int32_t {
  Unknown = -1, Success = 0, Failed = 1, TimeOut = 2, ServerUnreachable = 3, Md5Error = 4, ForceAbort = 5,
};
const char* DownloadResultName(DownloadResult result);

enum class ActivityResType : int32_t { Non = -1, Activity = 0, Bundle = 1 };

struct DownloadInfo;
using DownloadCallback = std::function<void(const DownloadInfo&)>;

struct DownloadInfo {
  std::string fileName, fileMd5, url, savePath, tempPath;
  float timeout = 20.0f;
  int32_t downloadSize = 0, downloadedSize = 0;
  DownloadCallback onComplete;
  std::function<void(int32_t, int32_t)> onProgressChange;
  int32_t retry = 3;
  float currProgress = 0.0f;
  bool isFinished = false;
  DownloadResult result = DownloadResult::Unknown;

  void OnProgressChange() const {
    if (onProgressChange) onProgressChange(downloadedSize, downloadSize);
  }
};

struct DownloadingTask {
  std::shared_ptr<::QuenlowSDK::Asset::DownloadInfo> DownloadInfo;
  std::shared_ptr<BreakPointDownloader> Downloader;
  std::shared_ptr<engine::http::WebRequest> HeadRequest;
  // Requests for the same file made while this one ran: answered with it.
  std::vector<std::shared_ptr<QuenlowSDK::Asset::DownloadInfo>> joined;
};

class DownloadManager : public Framework::Manager<DownloadManager> {
 public:
  // Common game event numbers of the download milestones and their parameters; set by the wiring.
  static inline std::function<void(int32_t, std::vector<std::string>)> Analytics;
  static void Track(int32_t type, std::vector<std::string> params);

  static void SetMaxDownloadsCount(int32_t count);
  static int32_t MaxDownloadsCount() { return maxDownloads; }

  // Form 1: a bundle of the remote version file, from its address there.
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& fileName, const std::string& md5,
                                                  DownloadCallback onComplete);
  // Form 3: an activity resource "<path parts>_<marker>_<md5>.ab" of the activity's or the bundle's folder.
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& directoryName, const std::string& fileNameWithMd5,
                                                  ActivityResType resType, DownloadCallback onComplete);
  // Form 2: the file `fileName` of the folder `directoryName` below the asset download root.
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& directoryName, const std::string& fileName,
                                                  const std::string& md5, DownloadCallback onComplete,
                                                  std::function<void(int32_t, int32_t)> onProgressChange = {});
  void AbortDownloadTask(const std::string& fileName);
  void AbortDownloadTask(const std::shared_ptr<DownloadingTask>& task);
  // Every queued and running request ends as ForceAbort.
  void AbortAllDownloadTask();
  void StopAllDownloadTask() { AbortAllDownloadTask(); }
  void RetryDownload(const std::shared_ptr<DownloadInfo>& info);
  void FinishDownloadTask(const std::shared_ptr<DownloadInfo>& info);

  // The pairs whose file is not already in the download folder with that md5.
  static FileSet FiterUpdateFiles(const FileSet& srcDict);
  // Copies "<name>.ab" of `sourceFolder` into `desFolderName` for each name, the copies side by side; a
  // failed one calls onError and the others go on; onComplete one frame after the last copy when every copy
  // succeeded (at once for none).
  void CopyBundleToDownloadFolder(const std::string& sourceFolder, const std::string& desFolderName,
                                  const std::vector<std::string>& names, std::function<void()> onComplete,
                                  std::function<void(const std::exception&)> onError, bool clearDir);
  engine::Routine SubCopy(std::string fileName, std::string filePath, std::string desFolderName,
                          std::function<void()> onComlete, std::function<void(const std::exception&)> onError);

  void Update() override;
  // The running requests by file name; the queue waits behind them.
  std::unordered_map<std::string, std::shared_ptr<DownloadingTask>> m_DownloadingTasks;
  std::deque<std::shared_ptr<DownloadInfo>> pendingDownloads;
  int32_t downloadThreads = 0;
  size_t RunningCount() const { return m_DownloadingTasks.size(); }

 private:
  std::shared_ptr<DownloadInfo> Make(const std::string& fileName, const std::string& md5, std::string url,
                                     DownloadCallback onComplete);
  std::shared_ptr<DownloadInfo> Enqueue(std::shared_ptr<DownloadInfo> info);
  void Launch(const std::shared_ptr<DownloadInfo>& info);
  void OnHead(const std::shared_ptr<DownloadingTask>& task, engine::http::WebRequest& r);
  void EndLater(const std::shared_ptr<DownloadInfo>& info, DownloadResult result);

  static inline int32_t maxDownloads = 4;
  bool isAborting = false;
  // Requests that end without running (a bad name, an abort), answered at the next tick.
  std::vector<std::shared_ptr<DownloadInfo>> ended_;
};

}  // namespace QuenlowSDK::Asset
