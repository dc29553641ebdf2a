// Finish: announces the level's end and moves on to Destory.
#pragma once
#include "triplematch/level/TMatchBaseState.h"
#include "triplematch/level/TMatchEvents.h"

namespace TMatch {

// Entering raises FINISH before the change to Destory, so in the level's queue the end stands
// ahead of the state change; the task returned is already complete and Update has nothing to do.
class TMatchFinishState : public TMatchBaseState {
 public:
  TMatchStateType Type() const override { return TMatchStateType::Finish; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam>) override {
    Dispatch(TMatchEventName::FINISH);
    Dispatch(std::make_shared<TMatchGameChangeStateEvent>(TMatchStateType::Destory,
                                                          std::make_shared<TMatchPlayStateParam>()));
    return TMatchTask::Completed();
  }
  void Update(float) override {}
};

}  // namespace TMatch
