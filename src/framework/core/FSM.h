// A small state machine over an entity: states are single objects; a switch happens 0.1 s after it is asked.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/routines/Wait.h"
#include "framework/core/Manager.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

enum class FsmStateType : int32_t { Non = 0, Login = 1, Loading = 2, InHome = 3, TripleMatchLobby = 4, TripleMatch = 5 };

// Base of the parameter records handed to a state on entry.
class FsmParam {
 public:
  virtual ~FsmParam() = default;
};

using FsmParamList = std::vector<std::any>;

template <typename T>
class FSMState {
 public:
  virtual ~FSMState() = default;
  virtual FsmStateType Type() const = 0;
  virtual void Enter(T& entity, std::function<void()> onChangeSuccess, const FsmParamList& param) = 0;
  virtual void Update(T& entity, float deltaTime) = 0;
  virtual void Exit(T& entity) = 0;
};

template <typename T>
class FSM {
 public:
  explicit FSM(T& entity) : _entity(&entity) {}

  FSMState<T>* CurrentState() const { return _currentState; }
  FSMState<T>* PreviousState() const { return _previousState; }
  FSMState<T>* PreviewState() const { return _previewState; }
  void SetCurrentState(FSMState<T>* s) { _currentState = s; }
  void SetPreviousState(FSMState<T>* s) { _previousState = s; }
  void SetPreviewState(FSMState<T>* s) { _previewState = s; }

  void Update(float deltaTime) {
    if (_currentState) _currentState->Update(*_entity, deltaTime);
  }

  // The switch runs 0.1 s of game time later, from the routine runner, never inside this call.
  void ChangeState(FSMState<T>* newState, bool /*changeWithAnim*/, std::function<void()> onChangeSuccess, bool force,
                   FsmParamList param) {
    if (!newState) {
      QuenlowSDK::DebugUtil::LogError("{0}.ChangeState, new state is null!", detail::TypeFullName(typeid(*this)));
      return;
    }
    if (newState == _currentState && !force) {
      QuenlowSDK::DebugUtil::LogError("the same as current state!");
      return;
    }
    _previewState = newState;
    engine::RoutineRunner::Start(Switch(newState, std::move(onChangeSuccess), std::move(param), _alive));
  }

 private:
  engine::Routine Switch(FSMState<T>* newState, std::function<void()> onChangeSuccess, FsmParamList param,
                         std::shared_ptr<bool> alive) {
    co_await engine::WaitForSeconds{0.1f};
    if (!*alive) co_return;
    if (_currentState) _currentState->Exit(*_entity);
    _previousState = _currentState;
    _currentState = newState;
    newState->Enter(*_entity, std::move(onChangeSuccess), param);
  }

 public:
  ~FSM() { *_alive = false; }
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

 private:
  T* _entity;
  FSMState<T>* _currentState = nullptr;
  FSMState<T>* _previousState = nullptr;
  FSMState<T>* _previewState = nullptr;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // a pending switch outliving the machine does nothing
};

}  // namespace Framework
