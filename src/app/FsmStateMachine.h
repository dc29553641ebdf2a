// The small state machine of the scene modes: one state object per mode, changes never nested.
#pragma once
#include <any>
#include <vector>

#include "sdk/util/DebugUtil.h"

using FsmObjs = std::vector<std::any>;

// Runs one state at a time on behalf of an owner: a change calls Exit on the old state, then sets
// mTarget and calls Enter on the new one, and FsmUpdate ticks whichever is current. The machine
// holds plain pointers and deletes nothing, so a state must stay alive while it is current or
// previous.
template <typename T>
class FsmState {
 public:
  virtual ~FsmState() = default;
  T* mTarget = nullptr;
  virtual void Enter(const FsmObjs& /*objs*/) {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void Exit() {}
};

template <typename T>
class FsmStateMachine {
 public:
  explicit FsmStateMachine(T* owner) : mOwner(owner) {}

  // Calls no Exit, records no previous state and does not raise the changing flag.
  void InitCurrentState(FsmState<T>* state, const FsmObjs& objs) {
    if (!state) {
      QuenlowSDK::DebugUtil::LogError("can't set null state");
      return;
    }
    mCurrentState = state;
    state->mTarget = mOwner;
    state->Enter(objs);
  }

  void FsmUpdate(float deltaTime) {
    if (mCurrentState) mCurrentState->Update(deltaTime);
  }

  void ChangeState(FsmState<T>* newState, const FsmObjs& objs) {
    if (!newState) {
      QuenlowSDK::DebugUtil::LogError("can't use null state");
      return;
    }
    // The flag stays up through Exit and Enter, so a change requested from inside either is
    // dropped, not queued.
    if (mIsChangingState) {
      QuenlowSDK::DebugUtil::LogError("state is changing. ignore other changes");
      return;
    }
    // A step that throws must not leave the machine refusing every later change.
    struct Changing {
      bool& flag;
      explicit Changing(bool& f) : flag(f) { flag = true; }
      ~Changing() { flag = false; }
    } changing(mIsChangingState);
    if (mCurrentState) mCurrentState->Exit();
    // Both pointers move before Enter, so the new state already sees itself as current.
    mPreviouState = mCurrentState;
    mCurrentState = newState;
    newState->mTarget = mOwner;
    newState->Enter(objs);
  }

  // Reverting swaps the two: after A to B it returns to A, and a second call goes to B.
  void ReverToPreviousState() { ChangeState(mPreviouState, {}); }
  FsmState<T>* GetCurrentState() const { return mCurrentState; }
  FsmState<T>* GetPreviousState() const { return mPreviouState; }
  bool IsChangingState() const { return mIsChangingState; }

 private:
  T* mOwner;
  FsmState<T>* mCurrentState = nullptr;
  FsmState<T>* mPreviouState = nullptr;
  bool mIsChangingState = false;
};
