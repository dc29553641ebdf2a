// The level's state kinds and the parameters a state is entered with.
#pragma once
#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "triplematch/FsmParamTMatch.h"

namespace TMatch {

enum class TMatchStateType : int32_t { Prepare = 0, Create = 1, Play = 2, Finish = 3, Destory = 4 };

class TMatchStateParam {
 public:
  virtual ~TMatchStateParam() = default;
};

class TMatchPrepareStateParam : public TMatchStateParam {
 public:
  std::shared_ptr<FsmParamTMatch> fsmParamTMatch;
};

// Item id to count, in the order the ids were first added (targets, normal, random).
using TMatchLayoutResult = tsl::ordered_map<int32_t, int32_t>;

class TMatchCreateStateParam : public TMatchStateParam {
 public:
  std::shared_ptr<FsmParamTMatch> fsmParamTMatch;
  TMatchLayoutResult layoutResult;
};

// Also the empty parameter of Finish and Destory (no entry parameter).
class TMatchPlayStateParam : public TMatchStateParam {
 public:
  std::shared_ptr<FsmParamTMatch> fsmParamTMatch;
};

}  // namespace TMatch
