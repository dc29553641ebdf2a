// The level's head-up window: the level number, the countdown, the target cards, the collected-items strip,
// the booster bar with the pause button, the low-space tag above the collector and the booster effects.
// The countdown and the targets live in TMatchMainModel; this window shows them and sends the bar's taps.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"

class UITMatchMainController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UITMatchMain";
  static constexpr int32_t kBoostCount = 4;
  static constexpr int32_t m_TipCount = 6;
  static constexpr float kCountUpSeconds = 2.0f;
  static constexpr float kTagMoveSeconds = 0.2f;
  static constexpr float kLowSpaceTipSeconds = 1.0f;
  static inline const std::array<const char*, kBoostCount> names = {"Adsorb", "Broom", "Fan", "Frozen"};

  // Opens the window over the level and starts the head-up logic.
  static UITMatchMainController* Open();
  static UITMatchMainController* Opened();

  // A tap on bar position `index`: buys when none is held, otherwise asks the booster system to use it.
  void OnBoostClick(int32_t index);
  void RefreshBoost(int32_t itemId);
  void OpenPause();
  // The back key opens the level's pause window, as the pause button does.
  bool OnBack() override;
  void Update() override;

  std::array<int32_t, kBoostCount> m_boostIds{};
  std::array<int32_t, kBoostCount> m_boostUnlockLevel{};
  bool m_lowSpace = false;
  bool TagUp() const { return tagTarget_ > 0.0f; }
  const std::string& ShownTime() const { return shownTime_; }
  bool CountingUp() const { return countUpLeft_ > 0.0f; }

 protected:
  void PrivateAwake() override;
  void OnDestroy() override;

 private:
  void OnGameStart();
  void SetupBoosts();
  void SyncCards();
  void SyncTime(float dt);
  void ShowTime(float seconds);
  void SyncEffects();
  void MoveTag(bool up);
  void StepTag(float dt);
  engine::GameObject* Button(int32_t index) const;

  engine::Ref<engine::Text> m_timeText;
  engine::Ref<engine::GameObject> m_taskTemplate;
  std::vector<engine::Ref<engine::GameObject>> cards_;
  std::vector<std::pair<int32_t, int32_t>> shownTasks_;
  int32_t shownSecond_ = -1;
  bool warning_ = false;
  std::string shownTime_;
  float lastTimes_ = 0.0f;
  float countUpFrom_ = 0.0f, countUpTo_ = 0.0f, countUpLeft_ = 0.0f;
  bool started_ = false;
  bool magnetShown_ = false, broomShown_ = false, windmillShown_ = false, frozenShown_ = false;
  float tagTarget_ = -1.0f, tagPos_ = -1.0f, tipLeft_ = 0.0f;
  Framework::EventListener onStart_, onItemChange_, onCollector_, onLowSpace_;
};
