// Per-activity resource records: whether every resource of an activity is on the device (a marker file beside
// each fetched bundle), and the downloads of what is missing, at most three activities at a time.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "framework/core/IActivityEntity.h"
#include "framework/scene/ResObject.h"

namespace Activity {

// Further bundles of the game's version file that a model still lacks; empty when none.
using RetrieveAdditionalResources = std::function<std::vector<Framework::LevelResVisiter::FileInfo>()>;

struct ActivityDownloadInfo {
  std::string ActivityId;
  std::vector<std::string> Resources;
  RetrieveAdditionalResources AdditionalResources;
  // The activity's model: a single instance that outlives every download.
  DownloadingListener* ProgressListener = nullptr;
};

class ResHotUpdate : public engine::Behaviour {
 public:
  static constexpr int MaxDownCount = 3;

  // Without an id every tracked activity is recomputed; an id not tracked is ignored.
  void CheckActivityResState(const std::optional<std::string>& activityId = std::nullopt);
  bool AreResourcesDownloadedFor(const std::string& activityId) const;
  void AddDownloadRes(const std::string& activityId, std::shared_ptr<ActivityDownloadInfo> info);
  void RemoveDownloadRes(const std::string& activityId);
  // Queues `info` (when given) and starts one waiting download when a place is free.
  void AttemptResourceDownload(std::shared_ptr<ActivityDownloadInfo> info = nullptr);
  void AttemptResourceDownload(const std::string& activityId);

  std::map<std::string, std::shared_ptr<ActivityDownloadInfo>> m_ActivityResDict;
  std::map<std::string, bool> m_ActivityResDownloadedDict;
  std::unordered_map<std::string, engine::Coroutine> downQueues;
  std::vector<std::shared_ptr<ActivityDownloadInfo>> waitDownQueues;

 protected:
  // True when the resource's marker file is missing. A name that does not read as a resource name is logged
  // and skipped: it never needs downloading.
  bool IsFileNeedDownload(const std::string& fileNameWithMd5) const;
  void DownLoadPost(const std::string& fileNameWithMd5);
  virtual engine::Routine StartPullActivityRes(std::shared_ptr<ActivityDownloadInfo> downRes);

 private:
  bool IsActivityDownloadAllRes(const std::string& activityId);
  static std::optional<std::string> MarkerPath(const std::string& fileNameWithMd5);
};

}  // namespace Activity
