// The level's head-up logic without a window: the countdown (with named pause requests, frozen time and
// added time) and the target tasks. It raises "TMATCH_GAME_TIMEOUT" once when the time is used up and
// "TMATCH_GAME_TARGET_FINISH" when the last target item has entered the collector and its card has gone. It
// runs from the head-up window's opening to its closing; the window shows it and the boosters drive it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/TMatchConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"

// One target task: the target kind and the items of it still to be brought into the collector.
struct UITMatchMainTaskItem {
  const Quenlow::Config::TMatch::Item* itemCfg = nullptr;
  int32_t id = 0;
  int32_t cnt = 0;
};

class TMatchMainModel : public Framework::Singleton<TMatchMainModel> {
 public:
  // The open head-up model, or null.
  static TMatchMainModel* Opened();
  void Open();
  void Close();
  bool IsOpen() const { return listening_; }
  // The countdown step: the level host takes one each logic frame.
  void Update(float deltaTime);

  // On "TMATCH_GAME_START": the tasks from the layout's targets, then the countdown runs.
  void SetupTargets();
  void SetupCountdown();

  std::vector<UITMatchMainTaskItem>& Tasks() { return m_tasks; }
  bool IsFrozen() const { return m_frozen; }
  // The countdown stands still for `seconds` of otherwise running time.
  void FrozenTime(float seconds);
  // Adds time and runs the countdown again (also after a time-out).
  void AddTime(float seconds);
  // How long a task's card takes to disappear: the targets are finished once the last card has gone.
  void SetCardDisappearSeconds(float seconds) { cardDisappear = seconds; }
  bool FinishPending() const { return finishLeft >= 0.0f; }
  bool TimeEnable() const { return m_timeEnable; }
  // Whether the countdown would run now (running, no popup, no pause request).
  bool WouldRun() const;
  const std::unordered_map<std::string, int32_t>& PauseRequests() const { return pause; }

  // Booster effects the window shows.
  void SetMagnetEffectState(bool on) { magnetEffect = on; }
  void SetBroomEffectState(bool on) { broomEffect = on; }
  void SetWindmillEffectState(bool on) { windmillEffect = on; }
  bool magnetEffect = false, broomEffect = false, windmillEffect = false;

  // "%mm:%ss" of whole seconds: minutes not wrapped at 60.
  static std::string TimeText(float seconds);

 private:
  void OnTriple(Framework::BaseEvent& evt);
  void FinishTargets();
  void OnTimePause(Framework::BaseEvent& evt);

  std::vector<UITMatchMainTaskItem> m_tasks;
  std::unordered_map<std::string, int32_t> pause;
  bool m_timeEnable = false;
  bool m_frozen = false;
  float frozenLeft = 0.0f;
  float cardDisappear = 0.0f;
  float finishLeft = -1.0f;  // time until "TMATCH_GAME_TARGET_FINISH"; below 0 when none is due
  bool m_destroyTime = false;
  bool listening_ = false;
  Framework::EventListener onStart_, onFinish_, onTriple_, onTimePause_;
};
