// The level's state machine: one object per state kind, changes asked for on the bus, entries and exits
// that may span frames, and the current state's frame step.
#pragma once
#include <memory>
#include <unordered_map>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchStateSystem : public Framework::GlobalSystem<TMatchStateSystem>,
                          public Framework::IInitable,
                          public Framework::IUpdatable {
 public:
  TMatchStateSystem();
  void Init() override;
  void Release() override;
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltaTime) override;

  // Creates the state class named "TMatch.TMatch{0}State"; a kind registered twice throws.
  void RegisterState(TMatchStateType type);
  void ChangeState(Framework::BaseEvent& evt);
  void ChangeStateAsync(TMatchStateType stateType, std::shared_ptr<TMatchStateParam> param);

  TMatchBaseState* curState() const { return _curState; }
  TMatchBaseState* GetState(TMatchStateType type) const;

 private:
  void EnterNew(TMatchStateType stateType, std::shared_ptr<TMatchStateParam> param);
  std::unordered_map<TMatchStateType, std::unique_ptr<TMatchBaseState>> _states;
  TMatchBaseState* _curState = nullptr;
  Framework::EventListener _onChange;
  // Changes whose tasks still run; a change that completes after Release changes nothing.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TMatch
