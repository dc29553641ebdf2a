// The four activity models the registry holds, one per server activity type: each is a single instance over
// its entity; what a feature does with its activity lives with the feature (the passes' rules in monetisation/).
#pragma once
#include <optional>
#include <string>

#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "progress/activity/BaseActivityModel.h"
#include "progress/activity/OperatingActivityEntity.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "progress/activity/TMWinStreak.h"
#include "progress/entrances/ControlCenterModel.h"

namespace Activity {

// The activity of a points pass: the entity's run, handed to the pass's rules (PassT), which it drives.
template <typename Self, typename PassT>
class PassActivityModel : public BaseActivityModel<Self>, public ::BattlePass::BattlePassActivity {
  using Base = BaseActivityModel<Self>;

 public:
  PassActivityModel() { PassT::UseActivity(this); }
  ~PassActivityModel() override {
    if (PassT::Activity() == this) PassT::UseActivity(nullptr);
  }
  std::optional<std::string> ActivityType() const override { return std::string(PassT::kActivityType); }
  // The pass's entrance view under a lobby column, served by the window layer.
  static EntranceFuncCreate& EntranceFactory() {
    static EntranceFuncCreate create;
    return create;
  }
  bool Init() override {
    if (!Base::Init()) return false;
    PassT::Instance()->Init();
    RegisterEntrance();
    return true;
  }
  void Dispose() override {
    UnregisterEntrance();
    Base::Dispose();
    PassT::Instance()->Dispose();
  }
  void SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                           uint64_t rewardEnd, bool manualClose, const std::string& config, const std::string& subType,
                           int32_t activityMode, const std::string& userData) override {
    Base::SetupFromServerData(id, type, start, end, rewardEnd, manualClose, config, subType, activityMode, userData);
    if (this->HasEntity()) PassT::Instance()->SetupFromServerData(config);
  }
  bool HasJoined() const override { return PassT::Instance()->HasJoined(); }
  void FoldOfflineRun(const std::string& packagedActivityId) override {
    // Only a run that is open takes them: an ended one would hide them from the player.
    if (this->HasEntity() && this->ActivityId() != packagedActivityId && Base::IsActivityOpened(false))
      PassT::Instance()->FoldRecord(OperatingActivityEntity::StorageKeyOf(packagedActivityId));
  }

  bool HasRun() const override { return this->HasEntity(); }
  bool RunOpened(bool res) const override { return Base::IsActivityOpened(res); }
  bool RunInReward(bool res) const override { return Base::IsActivityInReward(res); }
  std::string RunId() const override { return this->HasEntity() ? this->ActivityId() : std::string(); }
  std::string RunStorageKey() const override { return this->HasEntity() ? this->StorageKey() : std::string(); }
  uint64_t RunRemainingTime() const override { return this->RemainingTime(); }
  uint64_t RunRemainingRewardTime() const override { return this->RemainingRewardTime(); }
  uint64_t RunFinishTime() const override { return this->FinishTime(); }
  bool RunResourcesDownloaded() const override { return this->IsAllResourcesDownloaded(); }
  float RunDownloadProgress() const override { return this->DownloadProgress; }

 protected:
  void OnStateChange(ActivityState, ActivityState) override { PassT::Instance()->OnStateChange(); }

 private:
  // The triple-match pass has an entrance among the lobby's columns; the home pass has its fixed one.
  void RegisterEntrance() {
    if (!Self::kLobbyEntrance || entrance) return;
    entrance = std::make_shared<EntranceEntity>(PassT::EntranceType);
    entrance->CanCreate = [] { return PassT::Instance()->IsActivityActive(false); };
    entrance->Create = [](engine::Transform* parent) -> engine::Transform* {
      return EntranceFactory() ? EntranceFactory()(parent) : nullptr;
    };
    ControlCenterModel::Instance()->RegisterEntrance(entrance);
  }
  void UnregisterEntrance() {
    if (!entrance) return;
    ControlCenterModel::Instance()->LogoutEntrance(entrance);
    entrance.reset();
  }
  std::shared_ptr<EntranceEntity> entrance;
};

namespace TMBattlePass {
class Model : public PassActivityModel<Model, ::TMBattlePass::Model> {
 public:
  static constexpr const char* kType = ::TMBattlePass::Model::kActivityType;
  static constexpr bool kLobbyEntrance = true;
};
}  // namespace TMBattlePass

namespace HVBattlePass {
class Model : public PassActivityModel<Model, ::HVBattlePass::Model> {
 public:
  static constexpr const char* kType = ::HVBattlePass::Model::kActivityType;
  static constexpr bool kLobbyEntrance = false;
};
}  // namespace HVBattlePass

}  // namespace Activity
