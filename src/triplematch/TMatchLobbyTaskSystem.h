// The lobby's queue of checks, run one after another on each lobby visit: the last level's result steps, the
// golden-hatter streak, then guides and popups. A check that starts something holds the queue until its
// releaser calls FinishCurrentTask; the lobby's buttons are blocked while the result steps play.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "framework/core/SubSystem.h"
#include "triplematch/TMatchLevelData.h"

class TMatchLobbyTaskParam {
 public:
  std::shared_ptr<TMatchLevelData> MatchLevelData;  // the level just finished, or none
};

struct TaskResult {
  bool result = false;    // the check holds the queue
  bool isWindow = false;  // it holds it with a window
  static const TaskResult False, Window, NoWindow;
  bool operator==(const TaskResult& o) const { return result == o.result && isWindow == o.isWindow; }
};

class TMatchLobbyTaskSystem : public Framework::GlobalSystem<TMatchLobbyTaskSystem>, public Framework::IInitable {
 public:
  static inline const std::string kExecuteStar = "TMatchResultExecuteStar";
  static inline const std::string kExecuteWeeklyChallenge = "TMatchResultExecuteWeeklyChallenge";
  static inline const std::string kExecuteLast = "TMatchResultExecuteLast";
  static inline const std::string kGoldenPassGuideTrigger = "TM_GoldenPassGuideTrigger";
  // The star and last result steps reach the chests on a name of their own, so that a chest listening does
  // not make the weekly challenge step wait for a release only the challenge's entrance gives.
  static inline const std::string kChestResultExecute = "TMatchChestResultExecute";

  // What the checks reach above or beside the mode; unserved, a check finds nothing to show.
  struct Routes {
    std::function<void()> openTouchBlock;
    std::function<void()> closeTouchBlock;
    // The lobby root window's play button, when that window is open.
    std::function<bool()> tryShowGoldenHatterView;
    std::function<bool()> tryPopWinStreak;
    std::function<bool()> tryOpenRechargeGiftPack;
    std::function<bool()> checkRemoveAdsAutoOpen;
    std::function<bool()> tryOpenBuyGoldenTicket;
  };
  static Routes& Served();

  ~TMatchLobbyTaskSystem() override;
  void Init() override {}
  // Stops a run and lifts the block it laid.
  void Release() override;

  void Star(const TMatchLobbyTaskParam& param);
  engine::Routine CheckList();
  void FinishCurrentTask() { inAnyTask = false; }
  void BreakTaskList() { breakTaskList = true; }
  bool IsRunning() const { return run_.IsRunning(); }

  TaskResult AddTouchBlock();
  TaskResult CheckTMatchResultStar();
  TaskResult CheckTMatchResultWeeklyChallenge();
  TaskResult CheckTMatchResultLast();
  TaskResult CheckShowGoldenHatter();
  TaskResult RemoveTouchBlock();
  TaskResult CheckAfterAddResourcesGuide();
  TaskResult CheckWeeklyChallenge();
  TaskResult CheckTMWinStreak();
  TaskResult Check_Recharge_GiftPack();
  TaskResult CheckTMRemoveAds();
  TaskResult CheckBattlePassGuide();
  TaskResult CheckBattlePass();
  engine::Routine CheckResultLastFinsih();

  bool inAnyTask = false;
  bool breakTaskList = false;
  TMatchLobbyTaskParam param;

 private:
  TaskResult ResultStep(const std::string& key, int32_t executeType);
  void LiftBlock();
  // The star and level chest models, from the first lobby visit until the mode is left.
  static void StartChests();
  static void StopChests();
  bool DispatchToChests(int32_t executeType);
  engine::Coroutine run_;
  engine::Coroutine lastFinish_;
  bool blocked_ = false;
};
