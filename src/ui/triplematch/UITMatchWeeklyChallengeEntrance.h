// The weekly challenge's button in the triple-match lobby: one of four faces (locked, not yet open, running
// with its bar, finished) with the week's countdown; a tap opens the challenge or the lock popup. A won
// level's collect items are counted here: the week's record rises (completed levels are granted at once),
// the items fly onto the button, the bar fills, and each completed level opens a reward popup. The lobby
// queue is released once the sequence ends.
#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"

class UITMatchWeeklyChallengeProgress;

class UITMatchWeeklyChallengeEntrance : public engine::Behaviour {
 public:
  enum class StateType : int32_t { Lock = 0, UnOpen = 1, Play = 2, Finish = 3 };
  static inline StateType GateStateType = StateType::Lock;
  static constexpr int64_t kWeekMs = 604800000;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void StateReset();
  void UpdateTime();
  void GeteOnClick();
  // The week's collect items among a level's per-item counts.
  static int32_t CollectCnt(const std::map<int32_t, int32_t>& tripleItems);
  void AddCollectCnt(int32_t count);
  bool InAction() const { return flying || tween || tween2 || tween3; }
  void TweensKill();

  engine::Ref<engine::Transform> lockTra, UnOpenTra, playTra, finishTra, offlineTra;
  engine::Ref<engine::Button> gateButton;
  StateType stateType = StateType::Lock;
  engine::Ref<engine::Text> countDownText;
  float _tick = 0.0f;
  engine::TweenPtr tween, tween2, tween3;
  bool flying = false;
  engine::Ref<UITMatchWeeklyChallengeProgress> playProgressView;

 private:
  void AddEventListeners();
  void RemoveEventListeners();
  void UpdateState();
  void ShowLock();
  void ShowUnOpen();
  void ShowUnPlay();
  void ShowFinish();
  void ShowOffline();
  void CloseTras();
  void OnTMatchResultExecuteEvt(Framework::BaseEvent& e);
  void OnWeeklyChellengeAddCollectCntEvt(Framework::BaseEvent& e);
  void CountAnimation();
  void AddCollectCntPlayTween1();
  void AddCollectCntPlayTween3();
  void OpenRewardWindow();
  void RewardFinish(std::optional<UITMatchWeeklyChallengeItemData> nextItem,
                    const TMatchWeeklyChallengeModel::WeeklyChallengeReward& row);
  void RewardFinishPlayTween2();
  void RewardFinishPlayTween3();
  void SetBar(float value, int32_t count, int32_t target);
  static void FinishCurrentTask();

  TMatchWeeklyChallengeModel::AddResult pending_;  // the addition being animated
  int32_t pendingCollectItemId_ = 0;
  int32_t pendingRewardCount_ = 0;
  Framework::EventListener onReset_, onResult_, onAdd_;
  bool listening_ = false;
};
