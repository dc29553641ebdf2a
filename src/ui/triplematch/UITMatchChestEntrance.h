// The lobby's two chest entrances: a fill bar and a count towards the chest's threshold, a claim button
// once it is full. A tap on a full chest claims it (the model grants and moves the chest in one commit) and
// shows the drawn items; on one that is not full it opens the chest's progress window. A won level's gain
// animates the bar.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/level/TMatchItemSystem.h"

class UITMatchChestEntrance : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Redraws the bar from the save record; with `isAni` the bar and its effect move in 0.2 s.
  void UpdateProgress(bool isAni);
  virtual bool InAction() const;
  // A full chest claims, any other opens the progress window.
  void OnClicked();
  // Draws the reward, claims it through the model and shows it; false when the chest is not full.
  bool ClaimRewards();
  void OnTMatchResultExecute(Framework::BaseEvent& evt);

  engine::Ref<engine::Button> button, claimButton;
  engine::Ref<engine::RectTransform> fill;
  engine::Ref<engine::GameObject> vfx, progressText;
  bool m_isFull = false;
  bool claiming = false;
  std::vector<TMatchItemData> rewards;
  engine::TweenPtr tween, tween2;

 protected:
  virtual int32_t Counter() const = 0;
  virtual int32_t Threshold() const = 0;
  virtual bool Unlocked() const = 0;
  virtual std::vector<TMatchItemData> Generate() = 0;
  virtual bool ModelClaim(const std::vector<TMatchItemData>& items) = 0;
  virtual void ShowReward(const std::vector<TMatchItemData>& items, std::function<void()> onClose) = 0;
  virtual void OpenWindow() = 0;
  // A won level's gain, after the model has counted it.
  virtual void OnLevelWon(int32_t gain) = 0;
  virtual void BindModel() {}
  virtual void UnbindModel() {}
  void StopTweens();
  engine::Coroutine delayed_;

 private:
  engine::Routine AfterTheModel(int32_t gain);
  Framework::EventListener listener_;
  bool listening_ = false;
};

class UITMatchStarChestEntrance : public UITMatchChestEntrance {
 public:
  bool InAction() const override;
  bool isStarChestFull() const { return m_isFull; }
  engine::Ref<engine::GameObject> addItems;
  bool isPlaying = false;

 protected:
  int32_t Counter() const override;
  int32_t Threshold() const override;
  bool Unlocked() const override;
  std::vector<TMatchItemData> Generate() override;
  bool ModelClaim(const std::vector<TMatchItemData>& items) override;
  void ShowReward(const std::vector<TMatchItemData>& items, std::function<void()> onClose) override;
  void OpenWindow() override;
  void OnLevelWon(int32_t gain) override;
  void BindModel() override;
  void UnbindModel() override;

 private:
  engine::Routine PlayAddItems(int32_t gain);
};

class UITMatchLevelChestEntrance : public UITMatchChestEntrance {
 protected:
  int32_t Counter() const override;
  int32_t Threshold() const override;
  bool Unlocked() const override;
  std::vector<TMatchItemData> Generate() override;
  bool ModelClaim(const std::vector<TMatchItemData>& items) override;
  void ShowReward(const std::vector<TMatchItemData>& items, std::function<void()> onClose) override;
  void OpenWindow() override;
  void OnLevelWon(int32_t gain) override;
};
