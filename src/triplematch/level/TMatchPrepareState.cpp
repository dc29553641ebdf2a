// The layout's spawn list and the change to Create.
#include "triplematch/level/TMatchPrepareState.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/level/TMatchEvents.h"

namespace TMatch {
namespace {

// Turns a layout row into an item id to spawn count map and passes it on to the Create state.
// Enter empties the previous list, has BuildLayoutResult fill a new one, then dispatches a change
// event carrying a copy. AddAll adds onto the map entry, so an id listed twice, or as both target
// and normal item, ends up with the summed count.
void AddAll(TMatchLayoutResult& result, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
            int32_t layoutId, const char* what) {
  if (ids.size() != counts.size())
    QuenlowSDK::DebugUtil::LogError("TMatch layout {0}: {1} ids and counts differ in length", layoutId, what);
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) result[ids[i]] += counts[i];
}

}  // namespace

TMatchLayoutResult TMatchPrepareState::BuildLayoutResult(const Quenlow::Config::TMatch::Layout& layout) {
  TMatchLayoutResult result;
  AddAll(result, layout.TargetItemId, layout.TargetItemCnt, layout.Id, "target");
  AddAll(result, layout.NormalItemId, layout.NormalItemCnt, layout.Id, "normal");
  if (layout.LevelType != 2) return result;
  // The four lists are read in parallel, so the shortest one limits how many candidates take part.
  const size_t candidates = std::min({layout.RandomItemId.size(), layout.RandomItemCnt.size(),
                                      layout.RandomItemCntRange.size(), layout.RandomItemMustHold.size()});
  if (candidates != layout.RandomItemId.size())
    QuenlowSDK::DebugUtil::LogError("TMatch layout {0}: random item lists differ in length", layout.Id);
  int32_t n = engine::Random::Range(layout.RandomItemIdCntMin, layout.RandomItemIdCntMax + 1);
  std::vector<int32_t> chosen(layout.RandomItemMustHold.begin(), layout.RandomItemMustHold.begin() + candidates);
  int32_t unforced = 0;
  // Forced candidates use up the drawn number: with n = 3 and flags 1, 0, 0, n drops to 2 and both
  // open ones are drawn. A negative n draws nothing.
  for (int32_t c : chosen) {
    if (c == 1) --n;
    if (c == 0) ++unforced;
  }
  // A draw never asks for more candidates than are left to choose from.
  n = std::min(n, unforced);
  std::vector<size_t> open;
  for (int32_t k = 0; k < n; ++k) {
    // Rebuilt on each pass, so a candidate already drawn cannot be drawn again.
    open.clear();
    for (size_t j = 0; j < chosen.size(); ++j)
      if (chosen[j] == 0) open.push_back(j);
    if (open.empty()) break;
    chosen[open[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(open.size())))]] = 1;
  }
  for (size_t j = 0; j < chosen.size(); ++j) {
    if (chosen[j] != 1) continue;
    // r is 0 or 1: count 3 with range 3 spawns 3 or 6.
    int32_t r = engine::Random::Range(0, 2);
    result[layout.RandomItemId[j]] += layout.RandomItemCnt[j] + layout.RandomItemCntRange[j] * r;
  }
  return result;
}

TMatchTaskPtr TMatchPrepareState::Enter(std::shared_ptr<TMatchStateParam> param) {
  auto* prepare = dynamic_cast<TMatchPrepareStateParam*>(param.get());
  auto fsm = prepare ? prepare->fsmParamTMatch : nullptr;
  _layoutResult.clear();
  // Without a layout the list stays empty, and Create is still requested.
  if (fsm && fsm->layoutCfg) _layoutResult = BuildLayoutResult(*fsm->layoutCfg);
  auto create = std::make_shared<TMatchCreateStateParam>();
  create->fsmParamTMatch = fsm;
  create->layoutResult = _layoutResult;
  Dispatch(std::make_shared<TMatchGameChangeStateEvent>(TMatchStateType::Create, create));
  return TMatchTask::Completed();
}

}  // namespace TMatch
