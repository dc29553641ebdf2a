// The level state machine's changes: old state left, new state entered, then it is current.
#include "triplematch/level/TMatchStateSystem.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "triplematch/level/TMatchCreateState.h"
#include "triplematch/level/TMatchDestoryState.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchFinishState.h"
#include "triplematch/level/TMatchPlayState.h"
#include "triplematch/level/TMatchPrepareState.h"

namespace TMatch {
namespace {

// Carries a state change from request to entry. ChangeState unpacks the bus event,
// ChangeStateAsync lets the current state exit, and EnterNew enters the registered target, which
// becomes current once its entry task completes. In between _curState is null, so Update steps
// nothing. An error, thrown or carried by a task, is logged and ends the change, so a state has to
// be registered before a change asks for it.
const char* NameOf(TMatchStateType type) {
  switch (type) {
    case TMatchStateType::Prepare: return "Prepare";
    case TMatchStateType::Create: return "Create";
    case TMatchStateType::Play: return "Play";
    case TMatchStateType::Finish: return "Finish";
    case TMatchStateType::Destory: return "Destory";
  }
  return "";
}

// The classes a state name may create: an explicit list, never a lookup of arbitrary code by name.
std::unique_ptr<TMatchBaseState> CreateByName(const std::string& name) {
  if (name == "TMatch.TMatchPrepareState") return std::make_unique<TMatchPrepareState>();
  if (name == "TMatch.TMatchCreateState") return std::make_unique<TMatchCreateState>();
  if (name == "TMatch.TMatchPlayState") return std::make_unique<TMatchPlayState>();
  if (name == "TMatch.TMatchFinishState") return std::make_unique<TMatchFinishState>();
  if (name == "TMatch.TMatchDestoryState") return std::make_unique<TMatchDestoryState>();
  return nullptr;
}

// Rethrowing is the way to reach the exception's type; the pointer must not be null.
void LogUnhandled(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogError("TMatchStateSystem: a state change failed");
  }
}

}  // namespace

TMatchStateSystem::TMatchStateSystem() : _onChange([this](Framework::BaseEvent& evt) { ChangeState(evt); }) {}

void TMatchStateSystem::Init() {
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchEventName::CHANGE_STATE, _onChange);
}

void TMatchStateSystem::Release() {
  // The exit task is not waited for. Clearing the shared flag below makes continuations still
  // pending skip their work.
  if (_curState) _curState->Exit();
  _curState = nullptr;
  *_alive = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchEventName::CHANGE_STATE, _onChange);
}

void TMatchStateSystem::Update(float deltaTime) {
  if (_curState) _curState->Update(deltaTime);
}

void TMatchStateSystem::RegisterState(TMatchStateType type) {
  if (_states.count(type)) throw std::invalid_argument(std::string("TMatchStateSystem: state registered twice: ") + NameOf(type));
  // Prepare gives "TMatch.TMatchPrepareState"; the name has to match an entry in CreateByName
  // exactly.
  auto state = CreateByName(std::string("TMatch.TMatch") + NameOf(type) + "State");
  if (!state) throw std::invalid_argument(std::string("TMatchStateSystem: no state class for ") + NameOf(type));
  _states.emplace(type, std::move(state));
}

TMatchBaseState* TMatchStateSystem::GetState(TMatchStateType type) const {
  auto it = _states.find(type);
  return it == _states.end() ? nullptr : it->second.get();
}

void TMatchStateSystem::ChangeState(Framework::BaseEvent& evt) {
  auto* change = dynamic_cast<TMatchGameChangeStateEvent*>(&evt);
  // An event of another class is ignored.
  if (!change) return;
  ChangeStateAsync(change->stateType, change->param);
}

void TMatchStateSystem::ChangeStateAsync(TMatchStateType stateType, std::shared_ptr<TMatchStateParam> param) {
  TMatchBaseState* old = _curState;
  // Cleared before Exit runs, so the state being left gets no more frame updates. If the exit
  // fails, it stays null and the next change goes straight to EnterNew.
  _curState = nullptr;
  if (!old) {
    EnterNew(stateType, std::move(param));
    return;
  }
  // The continuation may run after this object is gone, so it tests the weak flag before touching
  // any member.
  std::weak_ptr<bool> alive = _alive;
  TMatchTaskPtr exiting;
  // Exit can fail in two ways: by throwing here, or later through its task, which the continuation
  // handles.
  try {
    exiting = old->Exit();
  } catch (...) {
    LogUnhandled(std::current_exception());
    return;
  }
  exiting->Then([this, alive, stateType, param](std::exception_ptr error) {
    if (error) return LogUnhandled(error);
    if (auto a = alive.lock(); a && *a) EnterNew(stateType, param);
  });
}

void TMatchStateSystem::EnterNew(TMatchStateType stateType, std::shared_ptr<TMatchStateParam> param) {
  TMatchBaseState* next = GetState(stateType);
  if (!next) {
    LogUnhandled(std::make_exception_ptr(
        std::out_of_range(std::string("TMatchStateSystem: no state registered for ") + NameOf(stateType))));
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  TMatchTaskPtr entering;
  try {
    entering = next->Enter(std::move(param));
  } catch (...) {
    LogUnhandled(std::current_exception());
    return;
  }
  // A task that is already complete runs this at once, so the state can be current before EnterNew
  // returns. The raw pointer stays valid because _states owns the object.
  entering->Then([this, alive, next](std::exception_ptr error) {
    if (error) return LogUnhandled(error);
    if (auto a = alive.lock(); a && *a) _curState = next;
  });
}

}  // namespace TMatch
