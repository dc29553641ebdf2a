// The interface of a level state: its kind, an entry and an exit that may take frames, and a frame step.
#pragma once
#include <memory>

#include "triplematch/level/TMatchStateParam.h"
#include "triplematch/level/TMatchTask.h"

namespace TMatch {

class TMatchBaseState {
 public:
  virtual ~TMatchBaseState() = default;
  virtual TMatchStateType Type() const = 0;
  virtual TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam> param) = 0;
  virtual void Update(float deltaTime) = 0;
  virtual TMatchTaskPtr Exit() { return TMatchTask::Completed(); }
};

}  // namespace TMatch
