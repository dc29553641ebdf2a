// Entry component and game object.
#include "framework/core/Main.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

namespace {

// Sits in front of the engine's log handler for the run. Problems (errors, assertions,
// exceptions) always get through, so a damaged file or a failing frame is never silent;
// information and warning lines follow the SDK's debug-log switch.
class GameLogGate : public engine::ILogHandler {
 public:
  engine::ILogHandler* next = nullptr;
  bool installed = false;

  void LogFormat(engine::LogType type, const void* context, const std::string& message) override {
    bool problem = type == engine::LogType::Error || type == engine::LogType::Assert;
    if (!problem && !QuenlowSDK::DebugUtil::LogEnable) return;
    if (next) next->LogFormat(type, context, message);
  }
  void LogException(const std::exception& ex, const void* context) override {
    if (next) next->LogException(ex, context);
  }
};

GameLogGate& logGate() {
  static auto* gate = new GameLogGate;  // never destroyed: lines may be logged during exit
  return *gate;
}

// Once per run: a second entry object must not put the gate in front of itself.
void InstallLogGate() {
  GameLogGate& gate = logGate();
  if (gate.installed) return;
  engine::Logger& logger = engine::Debug::logger();
  gate.next = logger.logHandler();
  logger.SetLogHandler(&gate);
  gate.installed = true;
}

const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    Main::ResetGame();
    GameLogGate& gate = logGate();
    if (engine::Debug::logger().logHandler() == &gate) engine::Debug::logger().SetLogHandler(gate.next);
    gate.installed = false;
    gate.next = nullptr;
  });
  return true;
}();
}  // namespace

void Main::Awake() {
  // The engine's log is not switched off: its error lines are how a moved-aside save or settings store and
  // a failing frame are reported, and with it off those failures would pass as a clean run.
  InstallLogGate();
  engine::DontDestroyOnLoad(gameObject());
  _game = _CreateGame();
  if (!_game) {
    QuenlowSDK::DebugUtil::LogError("Framework.Main: no game instance created");
    return;
  }
  _game->Init();
}

void Main::Start() {
  if (_game) _game->Start();
}

void Main::Update() {
  if (_game) _game->Update();
}

void Main::OnApplicationPause(bool pauseStatus) {
  if (_game) _game->OnApplicationPause(pauseStatus);
}

void Main::OnDestroy() {
  if (_game) _game->Release();
}

Game::Game() : _subSystemManager(std::make_unique<SubSystemManager>()) {}

void Game::Init() {
  _fsm = std::make_unique<FSM<Game>>(*this);
  _subSystemManager->Init();
  _InitSubSystems();
}

void Game::Start() { _subSystemManager->Start(); }

void Game::Update() {
  _subSystemManager->Update(engine::Time::deltaTime());
  _fsm->Update(engine::Time::deltaTime());
}

void Game::OnApplicationPause(bool pauseStatus) { _subSystemManager->OnApplicationPause(pauseStatus); }

void Game::Release() { _subSystemManager->Release(); }

void Game::ChangeState(FSMState<Game>* newState, bool changeWithAnim, std::function<void()> callBack, bool force,
                       std::any param) {
  _fsm->ChangeState(newState, changeWithAnim, std::move(callBack), force, FsmParamList{std::move(param)});
}

FSMState<Game>* Game::GetCurrentState() const { return _fsm ? _fsm->CurrentState() : nullptr; }
FSMState<Game>* Game::GetPreviousState() const { return _fsm ? _fsm->PreviousState() : nullptr; }
FSMState<Game>* Game::GetPreviewState() const { return _fsm ? _fsm->PreviewState() : nullptr; }

namespace {
Game::StateHooks& Hooks() {
  static Game::StateHooks hooks;
  return hooks;
}
}  // namespace

void Game::RegisterStateHooks(StateHooks hooks) { Hooks() = std::move(hooks); }

bool Game::IsInHome() const { return Hooks().isHome && Hooks().isHome(GetCurrentState()); }
bool Game::IsInTMatchLobby() const { return Hooks().isTMatchLobby && Hooks().isTMatchLobby(GetCurrentState()); }
bool Game::IsInTMatchGame() const { return Hooks().isTMatchGame && Hooks().isTMatchGame(GetCurrentState()); }
bool Game::IsInTileGame() const { return Hooks().isTileGame && Hooks().isTileGame(); }

void Game::EnterGame(int32_t roomId, bool enterWithAnim, std::function<void()> callBack) {
  if (Hooks().enterGame) Hooks().enterGame(*this, roomId, enterWithAnim, std::move(callBack));
}

void Game::ExitGame() {
  if (auto* current = GetCurrentState()) current->Exit(*this);
  _fsm->SetCurrentState(nullptr);
  _fsm->SetPreviousState(nullptr);
}

}  // namespace Framework
