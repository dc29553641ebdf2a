// The level host: lives for one triple-match level attempt and holds the level's sub-systems and controller.
// From the frame its play begins, the level runs on a fixed logic step whatever the drawn frame rate: each
// logic frame serves the touches, steps the physics, the countdown and the flights, and delivers the level's
// events, so that the same seed and touches at the same logic frames end the same.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/core/SubSystemManager.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/level/TMatchNormalLevelController.h"

class TMatchSystem {
 public:
  static constexpr int32_t kLogicFramePerSecond = 60;
  static constexpr float kLogicStep = 1.0f / kLogicFramePerSecond;

  // The running level's controller; null outside a level.
  static inline TMatchLevelController* LevelController = nullptr;
  // The entered host; null outside a level.
  static inline TMatchSystem* Running = nullptr;

  ~TMatchSystem();

  // Builds the host for the level of `enterParam`, then announces "TMATCH_GAME_ENTER".
  void Enter(std::shared_ptr<FsmParamTMatch> enterParam);
  void InitLevelController(const std::shared_ptr<FsmParamTMatch>& enterParam);
  void Update(float deltaTime);
  // Brings stray items back into the bounds and tilts the top wall once the pile exists.
  void LateUpdate(float deltaTime);
  // Releases the host, then announces "TMATCH_GAME_EXIT".
  void Exit();

  const std::shared_ptr<FsmParamTMatch>& enterParam() const { return _enterParam; }
  int updates = 0;  // frames ticked since Enter
  // Logic frames run since the play began (0 before).
  int64_t logicFrame() const { return _logicFrame; }
  bool playing() const { return _playing; }
  // Runs `call` inside the logic frame `frames` after the current one (the first frames of play when before it);
  // a call still waiting when the level exits gets `dropped` instead, after the level's release.
  void DelayCall(int64_t frames, std::function<void()> call, std::function<void()> dropped = nullptr);
  // A sub-system's wait (as its DelayCareDestory), counted in logic frames while a level runs; `then` hears
  // whether the sub-system is still enabled.
  static void DelayCareDestory(Framework::SubSystem& owner, int millisecondsDelay, std::function<void(bool)> then);

 private:
  void LogicFrame();
  void DropDelayed();
  int64_t _logicFrame = 0;
  float _logicTime = 0.0f;  // drawn time not yet run as logic frames
  bool _playing = false;
  struct Delayed {
    std::function<void()> call, dropped;
  };
  std::multimap<int64_t, Delayed> _delayed;
  std::unique_ptr<Framework::SubSystemManager> _subSystemManager = std::make_unique<Framework::SubSystemManager>();
  std::shared_ptr<FsmParamTMatch> _enterParam;
  bool _entered = false;
};
