// What the activity framework asks of one activity entity; features below the play areas implement it, so
// it sits at the bottom layer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Activity {

// Progress of an activity's resource download.
class DownloadingListener {
 public:
  virtual ~DownloadingListener() = default;
  virtual void Prepare2Download(bool isDownloadingStarter) = 0;
  virtual void OnDownloadVersionFileFailed() = 0;
  virtual void OnDownloadResFailed() = 0;
  virtual void OnDownloadFinished() = 0;
  virtual void OnDownloading(float rate) = 0;
};

class IActivityEntity : public DownloadingListener {
 public:
  virtual std::optional<std::string> ActivityType() const = 0;
  virtual bool Init() = 0;
  virtual void Dispose() = 0;
  virtual bool IsActivityAlive(bool isDependRes) const = 0;
  virtual uint64_t RewardEndTime() const = 0;
  virtual uint64_t FinishTime() const = 0;
  virtual void SetFinishTime(uint64_t v) = 0;
  virtual void ShowMainUI() = 0;
  virtual bool IsActivityInReward(bool isDependRes) const = 0;
  // Extra files to download; none when empty.
  virtual std::optional<std::vector<std::string>> AdditionalResourcesToDownload() const = 0;
  virtual void SetupFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                                   uint64_t endTime, uint64_t rewardEndTime, bool manualEnd,
                                   const std::string& configJson, const std::string& activitySubType,
                                   int32_t activityMode, const std::string& userData) = 0;
  // Once a list from the server has set the entity up, what was earned offline in the packaged run of that id
  // joins the server's run; nothing for an entity that keeps no such progress.
  virtual void FoldOfflineRun(const std::string& /*packagedActivityId*/) {}
  // The entity's state as text, for the debug menu.
  virtual std::string ToString() const { return {}; }
};

}  // namespace Activity
