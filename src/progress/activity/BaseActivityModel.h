// The base of every live-activity model: one instance per model type, owning the activity's entity, turning
// the server's entry into it and answering whether the activity is open, in its reward period or alive.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/IActivityEntity.h"
#include "framework/core/Manager.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/OperatingActivityEntity.h"
#include "progress/activity/ProxyBase.h"
#include "progress/activity/Utils.h"
#include "progress/activity/Model.h"

namespace Activity {

// Holds one activity's entity and forwards questions to it, with neutral answers such as 0 or
// false from most calls while there is none. A server entry creates or reuses the entity, sets it
// up and subscribes to its state changes, which arrive at OnStateChange for derived models. Open
// and reward queries combine the entity's clock and conditions with the downloaded resources when
// the caller asks for that. The subscription, its token and the entity belong together, so the
// entity may be replaced or released only after unsubscribing.
template <typename T>
class BaseActivityModel : public Framework::Manager<T>, public IActivityEntity {
 public:
  float DownloadProgress = 0.0f;

  // The subscribed callback captures this model, and the entity is shared and may outlive it, so
  // the callback has to go first.
  ~BaseActivityModel() override { Unsubscribe(); }

  std::string ToString() const override { return Entity ? Entity->ToString() : std::string(); }
  uint64_t RewardEndTime() const override { return Entity ? Entity->RewardEndTime() : 0; }
  uint64_t FinishTime() const override { return Entity ? Entity->FinishTime() : 0; }
  // The times come from the server entry or the schedule row.
  void SetFinishTime(uint64_t) override {}

  // True only for the call that does the initialising; a repeat returns false until Dispose clears
  // the flag.
  bool Init() override {
    if (isInitialized) return false;
    isInitialized = true;
    return true;
  }

  void Dispose() override {
    // Must come before the reset, since removing the callback needs the entity.
    Unsubscribe();
    Entity.reset();
    isInitialized = false;
  }

  void SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                           uint64_t rewardEnd, bool manualClose, const std::string& config, const std::string& subType,
                           int32_t activityMode, const std::string& userData) override {
    auto mode = static_cast<ActivityMode>(activityMode);
    const auto& proxy = Model::Instance()->CustomProxy;
    // A custom activity can only be built by the proxy. An operating one falls back to a plain
    // OperatingActivityEntity below. Returning here leaves an earlier entity and its subscription
    // untouched.
    if (mode == ActivityMode::CustomMode && !proxy) {
      Utils::E("[" + type + "], proxy cannot be found when initializing custom activity");
      return;
    }
    std::shared_ptr<ActivityEntityBase> entity =
        proxy ? proxy->CreateEntity(mode, type, id, userData) : std::make_shared<OperatingActivityEntity>();
    // The proxy may hand back the entity already held, whose subscription is then kept. For a
    // different one the callback is removed while Entity still points to the old object, because
    // the token belongs to that object's event.
    if (entity != Entity) Unsubscribe();
    Entity = entity;
    if (!Entity) return;
    // Runs before a new entity is subscribed, so state changes raised during its first setup do
    // not reach OnStateChange. A reused entity is already subscribed and does report them.
    Entity->SetupFromServerData(id, type, start, end, rewardEnd, manualClose, config, subType, userData);
    // One subscription per entity, so that each change reaches OnStateChange once.
    if (!subscribed)
      stateToken = Entity->onStateChanged.Add(
          [this](ActivityState previous, ActivityState current) { OnStateChange(previous, current); });
    subscribed = true;
    // A model without a type compares as empty text.
    std::string modelType = ActivityType().value_or("");
    if (modelType != Entity->ActivityType()) {
      Utils::E("Type mismatch: " + modelType + " vs " + Entity->ActivityType());
      return;
    }
    Utils::L(TextFormat::Format("Initialized from server data, Type[{0}], Id[{1}], ManualEnd[{2}], Mode[{3}]",
                                modelType, Entity->ActivityId(), Entity->ManualEnd() ? "True" : "False",
                                ModeName(Entity->Mode())));
  }

  virtual bool HasJoined() const { return true; }
  virtual bool IsActivityOpened(bool requiresDownloadedResources) const {
    bool opened = Entity && Entity->IsActivityOpened();
    return requiresDownloadedResources ? opened && IsAllResourcesDownloaded() : opened;
  }
  void ShowMainUI() override {}
  bool IsActivityInReward(bool requiresDownloadedResources) const override {
    // Joining counts for the reward period only: a player who has not joined can still find the
    // activity open, but gets no reward period.
    bool inReward = Entity && Entity->IsActivityInReward() && HasJoined();
    return requiresDownloadedResources ? inReward && IsAllResourcesDownloaded() : inReward;
  }
  bool IsActivityAlive(bool requiresDownloadedResources) const override {
    // Conditions are checked first, so an activity that has ended or was not set up is not alive,
    // whatever the clock says.
    if (!Entity || !Entity->VerifyConditions()) return false;
    if (IsActivityOpened(requiresDownloadedResources)) return true;
    return IsActivityInReward(requiresDownloadedResources);
  }
  std::optional<std::vector<std::string>> AdditionalResourcesToDownload() const override {
    return std::vector<std::string>{};
  }
  virtual float GetDownloadRate() const { return Entity ? DownloadProgress : 0.0f; }
  virtual bool IsAllResourcesDownloaded() const {
    return Entity && Model::Instance()->AreResourcesDownloadedFor(Entity->ActivityId());
  }
  virtual void AttemptToDownloadResources() {
    // Either answer being true also proves that there is an entity, which the next line
    // dereferences.
    if (IsActivityOpened(false) || IsActivityInReward(false))
      Model::Instance()->AttemptResourceDownload(Entity->ActivityId());
  }

  void Prepare2Download(bool) override {}
  void OnDownloadVersionFileFailed() override {}
  void OnDownloadResFailed() override {
    if (IsActivityOpened(false) || IsActivityInReward(false))
      Utils::L(DownloadLine(" failed to download resources."));
  }
  void OnDownloadFinished() override {
    if (IsActivityOpened(false) || IsActivityInReward(false))
      Utils::L(DownloadLine(" has finished downloading resources."));
    // Sent even when the activity is no longer open or in reward; only the log line depends on
    // that.
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
  }
  void OnDownloading(float progressRate) override { DownloadProgress = progressRate; }

  // Answered by the entity; asked only after a setup.
  const std::string& ActivityId() const { return Entity->ActivityId(); }
  const std::string& UserData() const { return Entity->UserData(); }
  std::string StorageKey() const { return Entity->StorageKey(); }
  void EndManually(bool end) {
    if (Entity) Entity->EndManually(end);
  }
  void ExtendLifetime(int32_t time) {
    if (Entity) Entity->ExtendLifetime(time);
  }
  uint64_t RemainingTime() const { return Entity ? Entity->RemainingTime() : 0; }
  uint64_t RemainingRewardTime() const { return Entity ? Entity->RemainingRewardTime() : 0; }
  std::string RemainingTimeString() const { return Entity ? Entity->RemainingTimeString() : std::string(); }
  std::string RemainingRewardTimeString() const {
    return Entity ? Entity->RemainingRewardTimeString() : std::string();
  }
  int64_t GetDayNumber(int64_t timestamp) const { return Entity ? Entity->GetDayNumber(timestamp) : 0; }
  bool HasEntity() const { return static_cast<bool>(Entity); }

 protected:
  // This accessor and the next three dereference the entity unchecked, so derived models may call
  // them only once a setup has produced one.
  uint64_t StartTime() const { return Entity->StartTime(); }
  bool ManualClose() const { return Entity->ManualEnd(); }
  ActivityState CurrentState() { return Entity->CurrentState(); }
  ActivityMode Mode() const { return Entity->Mode(); }
  // Lets the clock move the state on; a resulting change comes back through OnStateChange.
  virtual void Tick() { RefreshState(); }
  virtual void OnStateChange(ActivityState /*previous*/, ActivityState /*current*/) {}
  void RefreshState() {
    if (Entity) Entity->RefreshState();
  }

 private:
  // May be called repeatedly: the flag makes a second call do nothing.
  void Unsubscribe() {
    if (Entity && subscribed) Entity->onStateChanged.Remove(stateToken);
    subscribed = false;
  }
  std::string DownloadLine(const char* tail) const {
    // Custom activities are logged by their user data, operating ones by their activity id.
    const std::string& id = Entity->Mode() == ActivityMode::CustomMode ? Entity->UserData() : Entity->ActivityId();
    return "Activity [" + ActivityType().value_or("") + "] Id: " + id + tail;
  }

  std::shared_ptr<ActivityEntityBase> Entity;
  bool isInitialized = false;
  bool subscribed = false;
  engine::EventToken stateToken = 0;
};

}  // namespace Activity
