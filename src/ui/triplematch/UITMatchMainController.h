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
#include "engine/math/Vector3.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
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
  static constexpr float kCardStepSeconds = 0.1f;
  static constexpr float kCardTurnSeconds = 0.2f;
  static constexpr float kBroomDrop = 235.0f;
  static constexpr int32_t kBroomSlot = 3;
  static inline const std::array<const char*, kBoostCount> names = {"Adsorb", "Broom", "Fan", "Frozen"};

  // Opens the window over the level and starts the head-up logic.
  static UITMatchMainController* Open();
  static UITMatchMainController* Opened();
  // A point of the level scene as seen on the interface: through the level camera to the screen, then onto
  // the plane of `node`'s parent. False without the level camera or a parent rectangle.
  static bool LevelToCanvas(const engine::Vector3& world, engine::Transform* node, engine::Vector3& out);

  // A tap on bar position `index`: buys when none is held, otherwise asks the booster system to use it.
  void OnBoostClick(int32_t index);
  void RefreshBoost(int32_t itemId);
  void OpenPause();
  // The app went to the background: the level pauses as by the pause button, unless the level is settled, a
  // popup is open or a guide is showing.
  void OnAppPause(bool pause);
  // The back key opens the level's pause window, as the pause button does.
  bool OnBack() override;
  void Update() override;

  std::array<int32_t, kBoostCount> m_boostIds{};
  std::array<int32_t, kBoostCount> m_boostUnlockLevel{};
  bool m_lowSpace = false;
  bool TagUp() const { return tagTarget_ > 0.0f; }
  const std::string& ShownTime() const { return shownTime_; }
  bool CountingUp() const { return countUpLeft_ > 0.0f; }
  size_t CardCount() const { return cards_.size(); }

 protected:
  void PrivateAwake() override;
  void OnDestroy() override;

 private:
  void OnGameStart();
  void SetupBoosts(bool guideTargets);
  void BuildCards();
  void EnterCard(size_t index);
  void RemoveCard(size_t index);
  void SlideCards();
  engine::Routine DisappearThenSlide(engine::Ref<engine::GameObject> card);
  void SyncCards();
  void SyncTime(float dt);
  void ShowTime(float seconds);
  void ApplyWarningLook(float seconds);
  void SyncEffects();
  void SwitchEffect(const char* path, const char* state, bool on);
  void MoveTag(bool up);
  void StepTag(float dt);
  engine::GameObject* Button(int32_t index) const;

  struct Card {
    int32_t id = 0;
    int32_t cnt = 0;
    engine::Ref<engine::GameObject> obj;
  };
  engine::Ref<engine::Text> m_timeText;
  engine::Ref<engine::Animator> timeAnim_;
  engine::Ref<engine::GameObject> m_taskTemplate;
  engine::Ref<engine::GameObject> m_itemFly;
  std::vector<int32_t> flyIds_;
  std::vector<Card> cards_;
  float cardWidth_ = 0.0f, cardY_ = 0.0f;
  int32_t shownSecond_ = -1;
  float warningTime_ = 0.0f;
  std::string shownTime_;
  float lastTimes_ = 0.0f;
  float countUpFrom_ = 0.0f, countUpTo_ = 0.0f, countUpLeft_ = 0.0f;
  bool started_ = false;
  bool magnetShown_ = false, broomShown_ = false, windmillShown_ = false, frozenShown_ = false;
  float tagTarget_ = -1.0f, tagPos_ = -1.0f, tipLeft_ = 0.0f;
  bool frozenRunning_ = true;
  Framework::EventListener onStart_, onItemChange_, onCollector_, onLowSpace_, onAppPause_;
};
