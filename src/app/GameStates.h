// The game states of the game state machine, each a single instance.
#pragma once
#include <functional>

#include "framework/core/FSM.h"
#include "home/RoomManager.h"

namespace Framework {
class Game;
}

// Shared shape of the five states; each state adds its own steps as its feature lands.
template <typename Self, Framework::FsmStateType Kind>
class GameStateBase : public Framework::FSMState<Framework::Game> {
 public:
  static Self* Instance() {
    static Self instance;
    return &instance;
  }
  Framework::FsmStateType Type() const override { return Kind; }
  void Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) override {
    if (onChangeSuccess) onChangeSuccess();
  }
  void Update(Framework::Game&, float) override {}
  void Exit(Framework::Game&) override {}
};

class StateLogin : public GameStateBase<StateLogin, Framework::FsmStateType::Login> {};
class StateLoading : public GameStateBase<StateLoading, Framework::FsmStateType::Loading> {};
class StateTMatchLobby : public GameStateBase<StateTMatchLobby, Framework::FsmStateType::TripleMatchLobby> {};
class StateTMatch : public GameStateBase<StateTMatch, Framework::FsmStateType::TripleMatch> {};

class StateInHome : public GameStateBase<StateInHome, Framework::FsmStateType::InHome> {
 public:
  // Entry into the room described by `data`.
  void enterRoom(const RoomData& data) { lastEnteredRoom = data.id; }
  int32_t lastEnteredRoom = 0;
};
