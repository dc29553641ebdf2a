// The game states of the game state machine, each a single instance.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "framework/core/FSM.h"
#include "home/RoomManager.h"

namespace Framework {
class Game;
}

// Shared shape of the states: a single instance each, kept for the whole run.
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

class StateLogin : public GameStateBase<StateLogin, Framework::FsmStateType::Login> {
 public:
  // Closes the home screen windows, destroying them.
  void Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) override;
};
class StateLoading : public GameStateBase<StateLoading, Framework::FsmStateType::Loading> {};

class StateInHome : public GameStateBase<StateInHome, Framework::FsmStateType::InHome> {
 public:
  // One gated check of the home chain: answers true when it showed something.
  struct HomeCheck {
    std::string gate;  // empty: the chain does not stop after it
    std::function<bool()> show;
    bool fromLevelOnly = false;
  };

  void Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) override;
  void Exit(Framework::Game&) override;

  // Entry into the room described by `data`, then the chain of home checks.
  void enterRoom(int32_t roomId);
  // Runs the chain of home checks again (when something it showed is done).
  void ExternalCheck() { CheckSomething(); }

  // The gated checks in gate order.
  std::vector<HomeCheck>& GatedChecks() { return checks_; }

  // Checks of the home state outside the chain's order; each shows at most one thing and answers whether it
  // did, clearing doCheck then.
  bool CheckLikeUs();
  bool CheckStory();
  bool CheckRateUs();
  bool CheckIDFA();
  // Whether an interstitial plays on arrival; PlayInt plays it and runs the chain when it ends.
  bool ShouldPlayInt() const { return false; }
  void PlayInt(const std::string& position);

  bool doCheck = true;
  int32_t lastEnteredRoom = 0;
  // Set when the intro video has been shut down.
  static inline bool CGVideoPlay = false;

 private:
  friend class GameStateBase<StateInHome, Framework::FsmStateType::InHome>;
  StateInHome();
  engine::Routine EnterAfterLevel(std::function<void()> onChangeSuccess);
  // The story a new player meets on the first visit home; true when it started, and the checks run again
  // once it and the name window it opens are done.
  bool CheckDefaultOpenStory();
  engine::Routine ChecksAfterStory();
  void HomeEntry(std::function<void()> onChangeSuccess);
  void CheckSomething();
  // The steps before the gated checks; true when one of them showed something and the run ends.
  bool CheckBeforeGates(bool fromLevel);
  bool CheckMissionChain();
  bool CheckBattlePass();
  bool CheckBattlePassGuide();
  bool CheckTMEntranckGuide();
  bool CheckRewardMail();
  bool CheckRVShop();
  bool CheckBundlePopup();
  // The room the player stands in, when its view files do not read, is closed: the notice says so once a
  // run, and the checks go on when it is answered.
  bool CheckUnreadableRoom();

  std::vector<HomeCheck> checks_;
  int32_t toldUnreadableRoom_ = 0;
  // The chain reached the level start window the player had opened meanwhile, and waits for it to close.
  bool checksPutOff_ = false;
};
