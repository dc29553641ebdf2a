// The pile's creation, its settling, the first level's tutorial layout and the booster-guide check.
#include "triplematch/level/TMatchCreateState.h"

#include <algorithm>
#include <set>
#include <string>

#include "config/tables/TMatchConfigManager.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Wait.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchSystem.h"

namespace TMatch {

using engine::Quaternion;
using engine::Vector3;

const std::vector<Vector3> TMatchCreateState::Level1Vectors = {
    {-1.810033f, 0.9712707f, 1.690079f},   {0.0f, 0.9712707f, 1.690079f},   {1.810033f, 0.9712707f, 1.690079f},
    {-1.869996f, 0.8783228f, -0.5499966f}, {0.0f, 0.8783228f, -0.5499966f}, {1.869996f, 0.8783228f, -0.5499966f},
    {-1.928859f, 0.6821452f, -2.669963f},  {0.0f, 0.6821452f, -2.669963f},  {1.928859f, 0.6821452f, -2.669963f}};
const std::vector<Quaternion> TMatchCreateState::Level1Quaternions = {
    Quaternion::Euler(0, 0, 0),     Quaternion::Euler(0, 0, 0),     Quaternion::Euler(0, 0, 0),
    Quaternion::Euler(0, 0, 0),     Quaternion::Euler(0, 0, 0),     Quaternion::Euler(0, 0, 0),
    Quaternion::Euler(0, 46.96f, 0), Quaternion::Euler(0, 46.96f, 0), Quaternion::Euler(0, 46.96f, 0)};

namespace {
bool GuideFinished(const char* id) {
  return TMatchGuideSubSystem::HasInstance() && TMatchGuideSubSystem::Instance()->IsFinished(id, true);
}
}  // namespace

TMatchCreateState::~TMatchCreateState() {
  *_alive = false;
  if (_entering.IsRunning()) engine::RoutineRunner::Stop(_entering);
}

TMatchTaskPtr TMatchCreateState::Enter(std::shared_ptr<TMatchStateParam> param) {
  auto* create = dynamic_cast<TMatchCreateStateParam*>(param.get());
  auto fsm = create ? create->fsmParamTMatch : nullptr;
  QuenlowSDK::DebugUtil::Log("[PlayInfo] LevelID : {0}, LayoutID : {1}", fsm ? fsm->level : 0,
                             fsm && fsm->layoutCfg ? fsm->layoutCfg->Id : 0);
  std::vector<int32_t> pile;
  if (create)
    for (const auto& [id, count] : create->layoutResult)
      for (int32_t k = 0; k < count; ++k) pile.push_back(id);
  auto done = std::make_shared<TMatchTask>();
  _entering = engine::RoutineRunner::Start(EnterRoutine(fsm, std::move(pile), done, _alive));
  return done;
}

engine::Routine TMatchCreateState::CreateItems(std::vector<int32_t> pile, bool hidden, std::shared_ptr<bool> alive) {
  // Nothing moves between the frames: each item is placed against those made before it exactly as when
  // all were made in one frame, and the random positions are drawn in the same order.
  engine::Physics::SetAutoSimulation(false);
  auto* items = TMatchItemSystem::Instance();
  items->making = true;
  for (size_t i = 0; i < pile.size(); ++i) {
    if (i > 0 && i % kItemsPerFrame == 0) {
      co_await engine::NextFrame{};
      if (!*alive) {
        if (TMatchItemSystem::HasInstance()) TMatchItemSystem::Instance()->making = false;
        co_return;
      }
    }
    auto item = items->Create(pile[i]);
    if (hidden && item) item->HideRender();  // shown when settled, never floating
  }
}

engine::Routine TMatchCreateState::EnterRoutine(std::shared_ptr<FsmParamTMatch> fsm, std::vector<int32_t> pile,
                                               TMatchTaskPtr done, std::shared_ptr<bool> alive) {
  int32_t level = fsm ? fsm->level : 0;
  const bool settle = level != 1 || GuideFinished("GUIDE_101");
  // The frames after the first that the making takes come off the settle's, so that play begins on the same
  // frame whatever the pile (the fixed steps of play fall on the same frames).
  const int making = static_cast<int>((pile.size() + kItemsPerFrame - 1) / kItemsPerFrame);
  co_await CreateItems(std::move(pile), settle, alive);
  if (!*alive) co_return;
  if (settle) {
    co_await SettleItems(alive, std::max(1, kSettleFrames - std::max(0, making - 1)));
  } else {
    // Measured on the next frame, when the event is delivered too.
    TMatchItemSystem::Instance()->making = false;
    Dispatch(TMatchEventName::CREATE);
    LayoutLevel1();
  }
  if (!*alive) co_return;
  auto play = std::make_shared<TMatchPlayStateParam>();
  play->fsmParamTMatch = fsm;
  Dispatch(std::make_shared<TMatchGameChangeStateEvent>(TMatchStateType::Play, play));
  // On the third logic frame of play, whatever the frame rate.
  if (auto* host = TMatchSystem::Running) host->DelayCall(3, [fsm, alive] { BoosterGuideCheck(fsm, alive); });
  done->Complete();
}

engine::Routine TMatchCreateState::SettleItems(std::shared_ptr<bool> alive, int frames) {
  auto* items = TMatchItemSystem::Instance();
  for (const auto& item : items->Items()) {
    item->HideRender();
    item->DisbaleGravity();
  }
  engine::Physics::SetAutoSimulation(false);
  items->making = true;
  // The steps run on this frame, the next `frames - 1` and the one the pile shows on: a few on this one (it made
  // items too), the rest spread evenly, the later frames taking one more. After the first kAnnounceSteps the
  // pile is measured and announced at once, between two steps, so that what the announcement adds (the week's
  // items, placed on the pile) meets the same pile whatever the frames; nothing else touches the bodies.
  frames = std::clamp(frames, 1, kSettleSteps - kFirstFrameSteps) + 1;
  const int first = std::min(kFirstFrameSteps, kSettleSteps), rest = kSettleSteps - first, others = frames - 1;
  int done = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame > 0) {
      co_await engine::NextFrame{};
      if (!*alive) {
        if (TMatchItemSystem::HasInstance()) TMatchItemSystem::Instance()->making = false;
        co_return;
      }
    }
    const int steps = frame == 0 ? first : rest / others + (frame - 1 >= others - rest % others ? 1 : 0);
    for (int step = 0; step < steps; ++step, ++done) {
      if (done == kAnnounceSteps) Announce();
      engine::Physics::Simulate(kSettleStep);
    }
  }
  if (done <= kAnnounceSteps) Announce();
  for (const auto& item : items->Items()) {
    item->ShowRender();
    item->EnableGravity();
  }
  // From here the physics steps in the level host's logic frames.
}

void TMatchCreateState::Announce() {
  auto* items = TMatchItemSystem::Instance();
  items->making = false;
  items->MeasurePileOnce();
  Framework::BaseEvent created(TMatchEventName::CREATE);
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(created);
}

void TMatchCreateState::LayoutLevel1() {
  const auto& items = TMatchItemSystem::Instance()->Items();
  static const GuideTargetType kTargets[3] = {GuideTargetType::MatchItemTripleOfOne,
                                              GuideTargetType::MatchItemTripleOfTwo,
                                              GuideTargetType::MatchItemTripleOfThree};
  // Registers the items of id 233 that exist, up to three.
  int registered = 0;
  for (const auto& item : items) {
    if (registered == 3) break;
    if (item->Id() != 233 || !item->Obj()) continue;
    TMatchGuideSubSystem::Instance()->RegisterTarget(kTargets[registered++], item->Obj()->transform(), "233");
  }
  if (items.size() != Level1Vectors.size()) {
    QuenlowSDK::DebugUtil::LogError("第一关物品数量不是9，无法为引导预设位置！！！");
    return;
  }
  for (size_t i = 0; i < items.size(); ++i)
    if (auto* go = items[i]->Obj()) go->transform()->SetPositionAndRotation(Level1Vectors[i], Level1Quaternions[i]);
}

void TMatchCreateState::BoosterGuideCheck(std::shared_ptr<FsmParamTMatch> fsm, std::shared_ptr<bool> alive) {
  if (!*alive || !fsm) return;
  int32_t unlock = 0;
  try {
    unlock = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->GlobalConfig().MatchLevelBoosterUnlock2;
  } catch (const std::exception&) {
    return;
  }
  if (fsm->level != unlock || GuideFinished("GUIDE_112")) return;
  // The head-up window's targets are the layout's target ids.
  std::set<int32_t> targets;
  if (fsm->layoutCfg) targets.insert(fsm->layoutCfg->TargetItemId.begin(), fsm->layoutCfg->TargetItemId.end());
  std::set<int32_t> seen;
  std::vector<std::shared_ptr<TMatchBaseItem>> kept;
  for (const auto& item : TMatchItemSystem::Instance()->Items()) {
    if (targets.count(item->Id()) || !seen.insert(item->Id()).second) continue;
    kept.push_back(item);
    if (kept.size() == 3) break;
  }
  TMatchCollectorSystem::Instance()->Collect(kept, true, false, 0.2f, engine::Ease::OutQuad);
}

}  // namespace TMatch
