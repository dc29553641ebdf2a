// The framework's entry component and the game object it creates: sub-systems, game state machine, room entry.
#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/core/FSM.h"
#include "framework/core/SubSystemManager.h"

namespace Framework {

class Game;

class Main : public engine::Behaviour {
 private:
  static inline std::unique_ptr<Framework::Game> _game;

 public:
  // The one game object of the run; none before the entry component wakes.
  static Framework::Game* Game() { return _game.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnDestroy() override;

  static void ResetGame() { _game.reset(); }

 protected:
  virtual std::unique_ptr<Framework::Game> _CreateGame() = 0;
};

class Game {
 public:
  Game();
  virtual ~Game() = default;

  void Init();
  void Start();
  void Update();
  void OnApplicationPause(bool pauseStatus);
  void Release();

  void ChangeState(FSMState<Game>* newState, bool changeWithAnim, std::function<void()> callBack, bool force,
                   std::any param);
  FSMState<Game>* GetCurrentState() const;
  FSMState<Game>* GetPreviousState() const;
  FSMState<Game>* GetPreviewState() const;
  bool IsInHome() const;
  bool IsInTMatchLobby() const;
  bool IsInTMatchGame() const;
  bool IsInTileGame() const;
  void EnterGame(int32_t roomId, bool enterWithAnim, std::function<void()> callBack);
  void ExitGame();

  SubSystemManager& subSystemManager() { return *_subSystemManager; }

  // What the game's own states and managers tell every entry object: which states are home and the
  // triple-match lobby and level, whether a match-3 level is on, and how a room is entered. The game
  // registers them once; unregistered, the questions answer false and entering does nothing.
  struct StateHooks {
    std::function<bool(const FSMState<Game>*)> isHome;
    std::function<bool(const FSMState<Game>*)> isTMatchLobby;
    std::function<bool(const FSMState<Game>*)> isTMatchGame;
    std::function<bool()> isTileGame;
    std::function<void(Game& game, int32_t roomId, bool enterWithAnim, std::function<void()> callBack)> enterGame;
  };
  static void RegisterStateHooks(StateHooks hooks);

 protected:
  virtual void _InitSubSystems() = 0;
  std::unique_ptr<SubSystemManager> _subSystemManager;

 private:
  std::unique_ptr<FSM<Game>> _fsm;
};

struct Constants {
  // The smallest positive single-precision value, not a double epsilon.
  static inline const float DOUBLE_EPSILON = std::numeric_limits<float>::denorm_min();
};

struct RunOSType {
  static constexpr bool IsAndroid = true;
  static constexpr bool IsEditor = false;
  static constexpr bool IsIOS = false;
};

}  // namespace Framework
