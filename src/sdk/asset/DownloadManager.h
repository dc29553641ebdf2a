// Bundle downloads: a first-in first-out queue, a few at a time, each to a temporary file that is checked by
// md5 off the main thread and only then renamed over its place; retried, and answered once on the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "sdk/asset/VersionFile.h"

namespace engine::http {
class WebRequest;
}

namespace QuenlowSDK::Asset {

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
  int64_t downloadSize = 0, downloadedSize = 0;
  DownloadCallback onComplete;
  std::function<void(float)> onProgressChange;
  int32_t retry = 3;
  float currProgress = 0.0f;
  bool isFinished = false;
  DownloadResult result = DownloadResult::Unknown;
};

class DownloadManager : public Framework::Manager<DownloadManager> {
 public:
  static void SetMaxDownloadsCount(int count);
  static int MaxDownloadsCount() { return maxDownloads; }
  // The time-out of one attempt and the largest body accepted for one file.
  static inline float DefaultTimeout = 20.0f;
  static inline int64_t MaxFileBytes = 256LL * 1024 * 1024;

  // Queues the bundle path (lower-cased, separators normalised) from the asset download root to the download
  // folder. A path already queued or downloading with the same md5 joins that download: every requester is
  // answered. An unsafe path is logged and answered as failed.
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& filename, const std::string& md5,
                                                  DownloadCallback onComplete);
  // The file `filename` from the directory `directoryName` of the asset download root, saved under the
  // download folder at `filename`.
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& directoryName, const std::string& filename,
                                                  const std::string& md5, DownloadCallback onComplete);
  // An activity resource "<path parts>_<marker>_<md5>" plus three characters, from the activity's folder
  // ("activities/<directory>/<name>") or the bundle folder ("bundles/<directory>/<name>").
  std::shared_ptr<DownloadInfo> DownloadInSeconds(const std::string& directoryName, const std::string& fileNameWithMd5,
                                                  ActivityResType resType, DownloadCallback onComplete);
  // The pairs whose file is not already in the download folder with that md5.
  static FileSet FiterUpdateFiles(const FileSet& srcDict);
  // The same on a worker thread, for routines: poll `done`, then read `files` on the main thread.
  struct FilterJob {
    std::atomic<bool> done{false};
    FileSet files;
  };
  static std::shared_ptr<FilterJob> FiterUpdateFilesOffThread(FileSet srcDict);
  // Every queued and running download ends as ForceAbort at the next update.
  void AbortAllDownloadTask();

  // Path -> the queued or running download of that path.
  std::unordered_map<std::string, std::shared_ptr<DownloadInfo>> m_DownloadingTasks;

  void Update() override;
  size_t RunningCount() const { return running_.size(); }

  struct Job;

 private:
  std::shared_ptr<DownloadInfo> Enqueue(std::string path, std::string url, const std::string& md5,
                                        DownloadCallback onComplete);
  void StartJob(const std::shared_ptr<Job>& job);
  bool Poll(Job& job);
  void Attempted(const std::shared_ptr<Job>& job, DownloadResult result);
  void Finish(const std::shared_ptr<Job>& job, DownloadResult result);

  static inline int maxDownloads = 4;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::shared_ptr<Job>> running_, ended_, deferred_;
  bool toldNoServer_ = false;
  std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
};

}  // namespace QuenlowSDK::Asset
