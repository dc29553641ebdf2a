// The play state's touch handling: the screen ray, the pick, the release into the collector.
#include "triplematch/level/TMatchPlayState.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "triplematch/TMatchGuideSubSystem.h"

namespace TMatch {

namespace {
TMatchGuideSubSystem* Guide() { return TMatchGuideSubSystem::HasInstance() ? TMatchGuideSubSystem::Instance() : nullptr; }
// 0 means there is no weekly item; Release checks for it before comparing.
int32_t WeeklyItem() { return WeeklyChallengeSystem::HasInstance() ? WeeklyChallengeSystem::Instance()->CurCollectItemId : 0; }
}  // namespace

// One listener object serves both WIN and FAIL. It is built once so that Exit removes the same
// object that Enter added.
TMatchPlayState::TMatchPlayState() : _onEnd([this](Framework::BaseEvent& e) { OnGameEnd(e); }) {}

TMatchTaskPtr TMatchPlayState::Enter(std::shared_ptr<TMatchStateParam> param) {
  auto* dispatcher = Framework::EventDispatcher::Instance();
  dispatcher->AddEventListener(TMatchEventName::WIN, _onEnd);
  dispatcher->AddEventListener(TMatchEventName::FAIL, _onEnd);
  // Input left from an earlier level is dropped before START, or its old frame numbers would be
  // served at once.
  _touches.clear();
  _boosts.clear();
  _guideTaps.clear();
  _finger = _sampled = Touch{};
  // Raised after the listeners are in place, so an end triggered by a START listener is still
  // heard.
  Dispatch(TMatchEventName::START);
  auto* play = dynamic_cast<TMatchPlayStateParam*>(param.get());
  // Level 0 is passed to the guide when the parameter is null, of another type or without its
  // level parameter.
  int32_t level = play && play->fsmParamTMatch ? play->fsmParamTMatch->level : 0;
  if (auto* guide = Guide()) guide->Trigger(GuideTrigger::MatchGameStart, std::to_string(level));
  return TMatchTask::Completed();
}

TMatchTaskPtr TMatchPlayState::Exit() {
  auto* dispatcher = Framework::EventDispatcher::Instance();
  dispatcher->RemoveEventListener(TMatchEventName::WIN, _onEnd);
  dispatcher->RemoveEventListener(TMatchEventName::FAIL, _onEnd);
  return TMatchTask::Completed();
}

void TMatchPlayState::OnGameEnd(Framework::BaseEvent&) {
  Dispatch(std::make_shared<TMatchGameChangeStateEvent>(TMatchStateType::Finish, std::make_shared<TMatchPlayStateParam>()));
}

void TMatchPlayState::SampleInput(int64_t frame) {
  bool touching = engine::Input::touchCount() > 0;
  Touch now;
  now.frame = frame;
  now.down = touching || engine::Input::GetMouseButton(0);
  if (now.down) {
    // A touch's position; on a desktop without touches, the mouse's.
    engine::Vector3 p = touching ? engine::Vector3(engine::Input::GetTouch(0).position.x,
                                                   engine::Input::GetTouch(0).position.y, 0)
                                 : engine::Input::mousePosition();
    now.point = engine::Vector2(p.x, p.y);
  }
  // Only changes are queued: down or lifted, or a move while down. A mouse moving with its button
  // up adds nothing, and a finger at rest is covered by the repeated step in Update.
  if (now.down == _sampled.down && (!now.down || now.point == _sampled.point)) return;
  _sampled = now;
  _touches.push_back(now);
}

void TMatchPlayState::Update(float) {
  const int64_t frame = TMatchSystem::Running ? TMatchSystem::Running->logicFrame() : 0;
  const bool paused = TMatchSystem::LevelController && TMatchSystem::LevelController->LevelStateData().pause;
  bool served = false;
  // Serves all that is due, in order, and stops at the first later entry: with frames 10, 11 and
  // 13 queued, frame 11 takes two and leaves 13.
  while (!_touches.empty() && _touches.front().frame <= frame) {
    _finger = _touches.front();
    _touches.pop_front();
    served = true;
    // Under a popup, touches are still taken off the queue and kept in _finger, only not acted on.
    // A finger lifted meanwhile is therefore read as lifted by the first step after the popup, not
    // as still pressing.
    if (!paused) Step(_finger);
  }
  // A finger that stays where it was reads again: the pile moves under it.
  if (!served && !paused) Step(_finger);
  // A bar tap is served under a popup too: a booster guide covers the level while it asks for the tap.
  while (!_boosts.empty() && _boosts.front().frame <= frame) {
    const int32_t itemId = _boosts.front().itemId;
    _boosts.pop_front();
    // The guide's step is finished only if the booster was really used; a refused tap leaves the
    // guide waiting.
    if (TMatchBoosterSystem::HasInstance() && TMatchBoosterSystem::Instance()->UseFromBar(itemId))
      if (auto* guide = Guide()) guide->FinishCurrent(GuideTargetType::MatchBoost);
  }
  while (!_guideTaps.empty() && _guideTaps.front() <= frame) {
    _guideTaps.pop_front();
    if (auto* guide = Guide()) guide->FinishCurrent(GuideTargetType::None);
  }
}

namespace {
// The play state of a level in play, with its host; null before play and outside a level.
TMatchPlayState* PlayingState(TMatchSystem*& host) {
  // The host is returned through the reference. A non-null state implies a non-null host, so
  // callers need to check only the state.
  host = TMatchSystem::Running;
  return host && host->playing() && TMatchStateSystem::HasInstance()
             ? dynamic_cast<TMatchPlayState*>(TMatchStateSystem::Instance()->curState())
             : nullptr;
}
}  // namespace

bool TMatchPlayState::TapBoost(int32_t itemId) {
  TMatchSystem* host = nullptr;
  auto* play = PlayingState(host);
  if (!play) return false;
  // Served one frame ahead, since the current logic frame may already have run: a tap during frame
  // 40 is served at 41.
  play->QueueBoost({host->logicFrame() + 1, itemId});
  return true;
}

bool TMatchPlayState::TapGuide() {
  TMatchSystem* host = nullptr;
  auto* play = PlayingState(host);
  if (!play) return false;
  play->QueueGuideTap(host->logicFrame() + 1);
  return true;
}

void TMatchPlayState::Step(const Touch& touch) {
  // The lock keeps the held item alive for the whole step, even after HitTest clears or replaces
  // _hitItem. An item destroyed in the meantime simply counts as nothing held.
  auto held = _hitItem.lock();
  if (held) held->Pick();
  if (touch.down) {
    auto camera = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance()->tMatchCamera : engine::Ref<engine::Camera>();
    if (camera) HitTest(camera->ScreenPointToRay(engine::Vector3(touch.point.x, touch.point.y, 0)), TMatchBaseItem::kItemLayerMask);
    // Compared after the ray test, so an item still under the finger isn't dropped and picked
    // again. Sliding from A to B picks B first and then unpicks A; sliding off the pile only
    // unpicks A.
    if (held && _hitItem.lock() != held) held->UnPick();
    return;
  }
  // A lift casts no new ray: it collects what the last reading held, or nothing if that reading
  // missed.
  if (held) Release(held);
}

void TMatchPlayState::HitTest(const engine::Ray& ray, int layerMask) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kRayDistance, layerMask)) {
    _hitItem.reset();
    return;
  }
  TMatchBaseItem* found = TMatchItemSystem::Instance()->FindItem(hit.rigidbody());
  // Items that have left the Scene state can still be hit by the ray, but must not be picked a
  // second time.
  if (!found || found->OperState() != OperStateType::Scene) {
    _hitItem.reset();
    return;
  }
  std::shared_ptr<TMatchBaseItem> item = found->shared_from_this();
  // While a guide shows, only the item whose transform is the guide's target can be picked. A
  // guide id not listed here blocks every pick.
  if (auto* guide = Guide(); guide && guide->IsShowingGuide()) {
    const std::string& id = guide->GetCurGuideId();
    GuideTargetType type;
    std::string param;
    if (id == "GUIDE_101") type = GuideTargetType::MatchItemTripleOfOne, param = "233";
    else if (id == "GUIDE_102") type = GuideTargetType::MatchItemTripleOfTwo, param = "233";
    else if (id == "GUIDE_103") type = GuideTargetType::MatchItemTripleOfThree, param = "233";
    else if (id == "GUIDE_121") type = GuideTargetType::MatchItemGlodenHatter, param = "50022";
    else if (id == "GUIDE_122") type = GuideTargetType::MatchItemGlodenHatter, param = "50023";
    else if (id == "GUIDE_123") type = GuideTargetType::MatchItemWeeklyChallenge, param = std::to_string(WeeklyItem());
    else {
      _hitItem.reset();
      return;
    }
    if (!item->Obj() || guide->GetTarget(type, param) != item->Obj()->transform()) {
      _hitItem.reset();
      return;
    }
  }
  _hitItem = item;
  item->Pick();
}

void TMatchPlayState::Release(const std::shared_ptr<TMatchBaseItem>& item) {
  item->UnPick();
  TMatchModel::Instance()->PlaySound("Yx_Botton_tip", false);
  // Comes before the guide checks below, which count the items left in the scene after this one
  // was handed over.
  TMatchCollectorSystem::Instance()->Collect({item}, true, false, 0.2f, engine::Ease::OutQuad);
  auto* guide = Guide();
  if (guide && item->Id() == 233) {
    int32_t inScene = 0;
    for (const auto& other : TMatchItemSystem::Instance()->Items())
      if (other->Id() == 233 && other->OperState() == OperStateType::Scene) ++inScene;
    // With three such items, the releases leave 2, 1 and 0 and finish the first, second and third
    // step in turn. With more than 2 left, no step is finished.
    if (inScene == 2) guide->FinishCurrent(GuideTargetType::MatchItemTripleOfOne);
    else if (inScene == 1) guide->FinishCurrent(GuideTargetType::MatchItemTripleOfTwo);
    else if (inScene == 0) guide->FinishCurrent(GuideTargetType::MatchItemTripleOfThree);
  }
  int32_t booster = item->Cfg() ? item->Cfg()->BoosterId : 0;
  if (guide && (booster == 50022 || booster == 50023)) guide->FinishCurrent(GuideTargetType::MatchItemGlodenHatter);
  int32_t weekly = WeeklyItem();
  // Without the zero test, an item with no booster (0) would match an unset weekly item (0) and
  // finish the step.
  if (guide && weekly != 0 && (booster == weekly || item->Id() == weekly))
    guide->FinishCurrent(GuideTargetType::MatchItemWeeklyChallenge);
  // Update repeats the lifted finger in the following frames, so an item still held here would be
  // collected again.
  _hitItem.reset();
}

}  // namespace TMatch
