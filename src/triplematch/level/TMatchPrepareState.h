// Prepare: turns the level's layout row into the item ids and counts to spawn.
#pragma once
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchPrepareState : public TMatchBaseState {
 public:
  TMatchStateType Type() const override { return TMatchStateType::Prepare; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam> param) override;
  void Update(float) override {}

  // The spawn list of a layout: targets, then normal items, then (level type 2) the drawn random items.
  static TMatchLayoutResult BuildLayoutResult(const Quenlow::Config::TMatch::Layout& layout);
  const TMatchLayoutResult& layoutResult() const { return _layoutResult; }

 private:
  TMatchLayoutResult _layoutResult;
};

}  // namespace TMatch
