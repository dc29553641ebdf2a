// The level host's set-up, tick and release.
#include "triplematch/TMatchSystem.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/routines/TweenManual.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchPlayState.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchGoldenHatterSystem.h"
#include "triplematch/level/TMatchLevelBoostSystem.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"
#include "triplematch/TMatchGuideSubSystem.h"

namespace {
TMatch::TMatchPlayState* CurrentPlay() {
  if (!TMatch::TMatchStateSystem::HasInstance()) return nullptr;
  return dynamic_cast<TMatch::TMatchPlayState*>(TMatch::TMatchStateSystem::Instance()->curState());
}

// The logic frame's own event queue, in place while the frame runs.
struct FrameEvents {
  std::deque<std::shared_ptr<Framework::BaseEvent>> queue;
  FrameEvents() { TMatch::TMatchFrameEvents::queue = &queue; }
  ~FrameEvents() { TMatch::TMatchFrameEvents::queue = nullptr; }
};
}  // namespace

// A test reset ends the run: a level still entered in it is no longer the running one.
[[maybe_unused]] const bool kReset = (engine::Application::AddResetHook([] { TMatchSystem::Running = nullptr; }), true);

TMatchSystem::~TMatchSystem() {
  if (Running == this) Running = nullptr;
}

void TMatchSystem::Enter(std::shared_ptr<FsmParamTMatch> enterParam) {
  _enterParam = std::move(enterParam);
  _entered = true;
  Running = this;
  _logicFrame = 0;
  _logicTime = 0.0f;
  _playing = false;
  _delayed.clear();
  // The level's physics steps only in its logic frames (and in the pile's own settle steps).
  engine::Physics::SetAutoSimulation(false);
  _subSystemManager->Init();
  if (_subSystemManager->AddGroup("Framework")) {
    _subSystemManager->AddSubSystem<TMatchEnvSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchItemSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchCollectorSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatch::TMatchStateSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchBoosterSystem>("Framework");
    InitLevelController(_enterParam);
  }
  if (_subSystemManager->AddGroup("Gameplay")) {
    _subSystemManager->AddSubSystem<TMatchLevelBoostSystem>("Gameplay");
    _subSystemManager->AddSubSystem<TMatchGoldenHatterSystem>("Gameplay");
    _subSystemManager->AddSubSystem<TMatchPruchaseBoostSystem>("Gameplay");
  }
  if (LevelController) TMatchNormalLevelController::Instance()->Build(_enterParam);
  TMatch::Dispatch(TMatch::TMatchEventName::ENTER);
}

void TMatchSystem::InitLevelController(const std::shared_ptr<FsmParamTMatch>& enterParam) {
  auto* controller = TMatchNormalLevelController::Instance();
  controller->Init(enterParam);
  LevelController = controller;
}

void TMatchSystem::Update(float deltaTime) {
  ++updates;
  if (!_playing) {
    // Before play, the states run on drawn frames (the pile makes and settles with steps of its own).
    _subSystemManager->Update(deltaTime);
    if (!CurrentPlay()) return;
    _playing = true;
    _logicTime = 0.0f;
  }
  // A touch is served at the next logic frame; a long stall runs no more than the engine's frame cap.
  if (auto* play = CurrentPlay()) play->SampleInput(_logicFrame + 1);
  _logicTime += std::clamp(deltaTime, 0.0f, engine::Time::maximumDeltaTime());
  while (_logicTime >= kLogicStep && _entered) {
    _logicTime -= kLogicStep;
    LogicFrame();
  }
}

void TMatchSystem::LogicFrame() {
  ++_logicFrame;
  FrameEvents events;
  while (!_delayed.empty() && _delayed.begin()->first <= _logicFrame) {
    auto call = std::move(_delayed.begin()->second.call);
    _delayed.erase(_delayed.begin());
    if (call) call();
  }
  if (!engine::Physics::autoSimulation()) engine::Physics::Simulate(kLogicStep);
  _subSystemManager->Update(kLogicStep);
  if (auto* hud = TMatchMainModel::Opened()) hud->Update(kLogicStep);
  if (LevelController && TMatchItemSystem::HasInstance()) TMatchItemSystem::Instance()->KeepItemsInBound(kLogicStep);
  engine::ManualUpdateTweens(kLogicStep, kLogicStep);
  // What the delivered events raise is delivered in this frame too.
  while (!events.queue.empty()) {
    auto evt = std::move(events.queue.front());
    events.queue.pop_front();
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(*evt);
  }
}

void TMatchSystem::DelayCall(int64_t frames, std::function<void()> call, std::function<void()> dropped) {
  _delayed.emplace(_logicFrame + std::max<int64_t>(frames, 1), Delayed{std::move(call), std::move(dropped)});
}

void TMatchSystem::DelayCareDestory(Framework::SubSystem& owner, int millisecondsDelay, std::function<void(bool)> then) {
  if (!Running) return owner.DelayCareDestory(millisecondsDelay, std::move(then));
  auto self = owner.shared_from_this();
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(then));
  const int64_t frames = std::llround(millisecondsDelay * static_cast<double>(kLogicFramePerSecond) / 1000.0);
  Running->DelayCall(
      frames, [self, shared] { if (*shared) (*shared)(self->Enable); },
      [shared] { if (*shared) (*shared)(false); });
}

void TMatchSystem::LateUpdate(float) {
  if (!LevelController || !TMatchItemSystem::HasInstance()) return;
  auto* items = TMatchItemSystem::Instance();
  if (!items->making) items->MeasurePileOnce();
}

void TMatchSystem::Exit() {
  if (!_entered) return;
  _entered = false;
  // A level entered meanwhile keeps its own stepping.
  if (Running == this) {
    Running = nullptr;
    engine::Physics::SetAutoSimulation(true);
  }
  // After an entry that failed before its controller existed, only the members it built are released.
  if (!LevelController) {
    _subSystemManager->Release();
    DropDelayed();
    return;
  }
  if (LevelController->LevelData() && LevelController->LevelData()->level == 1 && TMatchGuideSubSystem::HasInstance())
    TMatchGuideSubSystem::Instance()->ClearCacheFinishedGuide();
  TMatchNormalLevelController::Instance()->Release();
  _subSystemManager->Release();
  LevelController = nullptr;
  DropDelayed();
  TMatch::Dispatch(TMatch::TMatchEventName::EXIT);
}

void TMatchSystem::DropDelayed() {
  auto waiting = std::move(_delayed);
  _delayed.clear();
  for (auto& [frame, delayed] : waiting)
    if (delayed.dropped) delayed.dropped();
}
