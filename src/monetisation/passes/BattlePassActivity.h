// What a points pass needs of its live activity (its run's id, times, phase and resources), and the claim and
// scroll states the pass family shares. The activity framework above implements the activity and hands it in.
#pragma once
#include <cstdint>
#include <string>

enum class GoldenPassRewardStatus : int32_t { Lock = 0, Available = 1, Received = 2 };
enum class GoldenPassScrollStatus : int32_t { Enter = 0, AutoScroll = 1, Normal = 2 };

namespace BattlePass {

class BattlePassActivity {
 public:
  virtual ~BattlePassActivity() = default;
  // False until the activity list has brought an entry for the pass.
  virtual bool HasRun() const = 0;
  // The entity's own phase, before the pass's own tests (configuration, joined).
  virtual bool RunOpened(bool requiresDownloadedResources) const = 0;
  virtual bool RunInReward(bool requiresDownloadedResources) const = 0;
  virtual std::string RunId() const = 0;
  virtual std::string RunStorageKey() const = 0;
  virtual uint64_t RunRemainingTime() const = 0;
  virtual uint64_t RunRemainingRewardTime() const = 0;
  virtual uint64_t RunFinishTime() const = 0;
  virtual bool RunResourcesDownloaded() const = 0;
  virtual float RunDownloadProgress() const = 0;
};

}  // namespace BattlePass
