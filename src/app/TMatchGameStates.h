// The two game states of the triple-match mode: its lobby and its level. Entering the lobby from outside
// the mode enters the mode's shared host; leaving lobby or level for outside the mode leaves it.
#pragma once
#include <functional>
#include <memory>

#include "triplematch/FsmParamTMatch.h"
#include "app/GameStates.h"
#include "engine/routines/Routine.h"
#include "framework/core/EventDispatcher.h"

class TMatchLobbySystem;
class TMatchSystem;

class StateTMatchLobby : public GameStateBase<StateTMatchLobby, Framework::FsmStateType::TripleMatchLobby> {
 public:
  // Runs as a routine that starts after 100 ms; it never calls `onChangeSuccess` (its callers pass none).
  void Enter(Framework::Game& entity, std::function<void()> onChangeSuccess,
             const Framework::FsmParamList& params) override;
  void Exit(Framework::Game& entity) override;
  using GameStateBase::Update;
  void Update(float) {}
  void LateUpdate(float) {}
  void LateUpdate(int32_t) {}
  static void PlayBGMusic();

  // Seconds the transition stays up after leaving the mode, unless the mode model reports the leave first.
  static constexpr float kHideCheckTime = 10.0f;

  std::shared_ptr<FsmParamTMatchLobby> fsmParamTMatchLobby;
  std::shared_ptr<TMatchLobbySystem> tMatchLobbySystem;

 private:
  friend class GameStateBase<StateTMatchLobby, Framework::FsmStateType::TripleMatchLobby>;
  StateTMatchLobby() = default;
  engine::Routine EnterRoutine(Framework::Game* entity, Framework::FsmParamList params);
  engine::Routine DelayHideTransition(float checkTime);
  engine::Coroutine entering_;
  engine::Coroutine delayHide_;
};

class StateTMatch : public GameStateBase<StateTMatch, Framework::FsmStateType::TripleMatch> {
 public:
  void Enter(Framework::Game& entity, std::function<void()> onChangeSuccess,
             const Framework::FsmParamList& params) override;
  void Update(Framework::Game& entity, float deltaTime) override;
  void Exit(Framework::Game& entity) override;
  void Update(float deltaTime);
  void LateUpdate(float deltaTime);
  void LateUpdate(int32_t) {}
  // Replays the level: remembers the open windows, covers the screen and reloads the level scene.
  void OnTryAgainEvt(Framework::BaseEvent& evt);
  static void PlayBGMusic() { StateTMatchLobby::PlayBGMusic(); }

  std::shared_ptr<FsmParamTMatch> fsmParamTMatch;
  std::shared_ptr<TMatchSystem> tMatchSystem;

 private:
  friend class GameStateBase<StateTMatch, Framework::FsmStateType::TripleMatch>;
  StateTMatch();
  Framework::EventListener tryAgain_;
};
