// Destory: the last, empty state; it stays current until the level host is released.
#pragma once
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchDestoryState : public TMatchBaseState {
 public:
  TMatchStateType Type() const override { return TMatchStateType::Destory; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam>) override { return TMatchTask::Completed(); }
  void Update(float) override {}
};

}  // namespace TMatch
