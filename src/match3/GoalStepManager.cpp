// The level's step budget and collect targets.
#include "match3/GoalStepManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/ConstData.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/CollectiveGameBaseObject.h"
#include "match3/level/InGameLevelSubSystem.h"

namespace MatchGame {

namespace {
// Lookup for the const methods: operator[] would insert a missing type and cannot be called on a
// const map.
int32_t Get(const std::map<BlockType, int32_t>& m, BlockType bt) {
  auto it = m.find(bt);
  return it == m.end() ? 0 : it->second;
}
}  // namespace

// Units per object in the layout's count. Three CupBoard in the layout become a target of 30, so
// progress for that type has to arrive as 30 single TargetUpdate() calls.
int32_t GoalStepManager::GetTargetMulVar(BlockType bt) {
  switch (bt) {
    case BlockType::CupBoard: return 10;
    case BlockType::ColorPotions: return 4;
    case BlockType::CandleBomb: return 8;
    default: return 1;
  }
}

void GoalStepManager::Init(const MatchLayoutJson& data) {
  m_MaxStep = data.max_step;
  m_Targets.clear();
  m_CurProgress.clear();
  m_ShowProgress.clear();
  m_CollectObjs.clear();
  MatchGameData::Instance()->ClearCollectCount();
  AddFiveCount = 0;
  TotalGoal = 0;
  // All three maps get the same keys here, which lets the update methods use operator[] on the
  // progress maps once the type is found in m_Targets.
  for (auto [type, count] : data.level_target) {
    auto bt = static_cast<BlockType>(type);
    int32_t required = count * GetTargetMulVar(bt);
    m_Targets[bt] = required;
    m_CurProgress[bt] = 0;
    m_ShowProgress[bt] = 0;
    TotalGoal += required;
  }
  m_CheckNormal = false;
  m_CurStep = 0;
  // Keeps the budget the level started with; AddFiveStep() raises only m_MaxStep.
  TotalStep = m_MaxStep;
  const LevelConfigJson* cfg = InGameLevelSubSystem::Instance()->GetCurLevelConfig();
  // Zero switches the fallback off, both without a level config and with a fallback_step that is
  // not positive.
  m_StepFallBackTrigger = cfg && cfg->fallback_step > 0 ? cfg->fallback_step : 0;
  // A level built again starts without the last attempt's input hold; the decision lock and the fly-in points stay.
  if (auto* main = MatchGameMain::Instance()) ReleaseInput(main);
}

void GoalStepManager::HoldInput(MatchGameMain* main) {
  // One level at most: the decision and the all-clear share it, and only this manager gives it back.
  if (main && main->InputHeldBy(InputHolder) == 0) main->PauseInput(true, InputHolder);
}

// Does nothing when this manager holds no level, so every path that may end a decision can call it
// without unbalancing the board's pause count.
void GoalStepManager::ReleaseInput(MatchGameMain* main) {
  if (main && main->InputHeldBy(InputHolder) > 0) main->PauseInput(false, InputHolder);
}

void GoalStepManager::OneStepOp(bool real_step) {
  // With the budget used up, a further step is neither counted nor announced to the listeners.
  if (m_CurStep >= m_MaxStep) return;
  ++m_CurStep;
  // Raised after the counter moved, so LeftStep() already gives the new value, but before a loss
  // is scheduled.
  onSteped.Invoke();
  // The loss is only scheduled here and announced by Update() once the board rests. Until then
  // pieces still in motion can finish the targets, and TargetUpdate() then withdraws it.
  if (m_CurStep == m_MaxStep && !IsAllTargetFinished() && real_step) {
    CommonUtils::Log("Step Exhausted");
    HoldInput(MatchGameMain::Instance());
    m_CheckNormal = true;
    m_NotifySuc = false;
    return;
  }
  // Compared for equality, so it fires on the one step that reaches the value: with 20 steps and a
  // trigger of 5, on the 15th. That step skips the difficulty change below.
  if (m_StepFallBackTrigger > 0 && LeftStep() == m_StepFallBackTrigger) {
    if (auto* main = MatchGameMain::Instance()) main->FallbackRandomPool();
    return;
  }
  InGameLevelSubSystem::Instance()->TriggerDiffcultChange();
}

void GoalStepManager::AddFiveStep() {
  if (auto* main = MatchGameMain::Instance()) main->isGameProgressing = true;
  ++AddFiveCount;
  m_MaxStep += ConstData::FiveStep;
}

bool GoalStepManager::TargetUpdate(BlockType bt) {
  auto t = m_Targets.find(bt);
  // Anything beyond the required count is refused, so progress stops exactly at the target and the
  // equality tests for "finished" hold. False tells the caller that the object did not count.
  if (t == m_Targets.end() || m_CurProgress[bt] >= t->second) return false;
  ++m_CurProgress[bt];
  if (!IsAllTargetFinished()) return true;
  // While the lock is held more targets may still be added, so reaching all of them is not yet
  // treated as the end and the input stays as it was.
  if (m_Endlock.IsLock()) return true;
  CommonUtils::Log("Level Targets All Clear");
  // The win itself waits for the shown counts in TargetShowUpdate(). Holding the input now keeps
  // the player from spending steps while the last effects are still flying.
  HoldInput(MatchGameMain::Instance());
  // Otherwise Update() could announce the loss before the last effect lands. TargetShowUpdate()
  // raises the flag again, this time as a win.
  if (m_CheckNormal && LeftStep() == 0) m_CheckNormal = false;  // the last step's loss is withdrawn
  return true;
}

void GoalStepManager::TargetShowUpdate(BlockType bt) {
  auto t = m_Targets.find(bt);
  if (t == m_Targets.end() || m_ShowProgress[bt] >= t->second) return;
  // The screen may trail the simulation but never lead it: an effect landing for something not yet
  // counted is logged and dropped.
  if (m_ShowProgress[bt] >= m_CurProgress[bt]) {
    engine::Debug::LogError(BlockTypeName(bt) + " Update Show Finish Forward 2 Logic Progress");
    return;
  }
  ++m_ShowProgress[bt];
  InGameLevelSubSystem::Instance()->TriggerDiffcultChange();
  // One unfinished type is enough to wait. With targets of 10 and 4, shown counts of 10 and 3
  // decide nothing; the landing that makes it 10 and 4 schedules the win.
  for (auto& [type, required] : m_Targets)
    if (m_ShowProgress[type] != required) return;
  m_CheckNormal = true;
  m_NotifySuc = true;
}

void GoalStepManager::AddTarget(BlockType bt, int32_t num) {
  auto t = m_Targets.find(bt);
  if (t == m_Targets.end()) {
    // Only the level's own targets grow; a new type would have no icon to fly to.
    engine::Debug::LogError(fmt::format("AddTarget {0} that is no target of the level", BlockTypeName(bt)));
    return;
  }
  // TotalGoal stays the level's count at Init: the analytics report the goal the level was built with.
  t->second += num;
  onTargetAdded.Invoke(bt);
  MatchGameMain* main = MatchGameMain::Instance();
  // A win was already scheduled when the target grew, so it no longer holds. With steps left the
  // decision is dropped and play goes on; with none left it turns into a loss.
  if (m_CheckNormal && m_NotifySuc) {
    if (LeftStep() == 0) {
      m_NotifySuc = false;
      // Announces the loss at once if the board is settled. If not, m_CheckNormal is still set and
      // a later Update() does it.
      if (main) Update(*main);
      return;
    }
    m_CheckNormal = false;
  }
  // Targets open again and nothing is due: the hold taken at the all-clear goes, so the board takes taps.
  if (!m_CheckNormal && !IsAllTargetFinished()) ReleaseInput(main);
}

bool GoalStepManager::HasTarget(BlockType bt) const {
  // Gramophone has no entry of its own in this test: both the level's targets and the collectors
  // are asked about ColorTypeE instead.
  if (bt == BlockType::Gramophone) bt = BlockType::ColorTypeE;
  return m_Targets.count(bt) != 0 || IsCollectTarget(bt);
}

bool GoalStepManager::IsTargetFinished(BlockType bt) const {
  if (!HasTarget(bt)) return false;
  if (auto t = m_Targets.find(bt); t != m_Targets.end()) return Get(m_CurProgress, bt) == t->second;
  return !IsCollectTarget(bt);
}

// Stricter than a met count: no registered collector may want the type any more, and for
// FlowerGround and Grass no FlowerPot or Bush may be left on the board.
bool GoalStepManager::IsTargetAbsolutelyFinished(BlockType bt) const {
  if (!HasTarget(bt) || LeftTargetCollect(bt) > 0 || IsCollectTarget(bt)) return false;
  if (bt == BlockType::FlowerGround && GetBlockNum(BlockType::FlowerPot) > 0) return false;
  if (bt == BlockType::Grass && GetBlockNum(BlockType::Bush) > 0) return false;
  return true;
}

// Zero stands both for a finished target and for a type that is no target; HasTarget() tells them
// apart.
int32_t GoalStepManager::LeftTargetCollect(BlockType bt) const {
  auto t = m_Targets.find(bt);
  return t == m_Targets.end() ? 0 : t->second - Get(m_CurProgress, bt);
}

int32_t GoalStepManager::LeftTargetShow(BlockType bt) const {
  auto t = m_Targets.find(bt);
  return t == m_Targets.end() ? 0 : t->second - Get(m_ShowProgress, bt);
}

// Sums units, not objects: a single CupBoard with 3 of its 10 units collected adds 7.
int32_t GoalStepManager::GetLeftTargetCount() const {
  int32_t left = 0;
  for (auto& [bt, required] : m_Targets) left += required - Get(m_CurProgress, bt);
  return left;
}

std::vector<BlockType> GoalStepManager::GetLevelTargets() const {
  std::vector<BlockType> out;
  for (auto& [bt, n] : m_Targets) out.push_back(bt);
  return out;
}

// True for a level without targets, so such a level never runs into the loss in OneStepOp();
// callers that need a real goal must also check that the list is not empty.
bool GoalStepManager::IsAllTargetFinished() const {
  for (auto& [bt, required] : m_Targets)
    if (Get(m_CurProgress, bt) != required) return false;
  return true;
}

int32_t GoalStepManager::TargetCount(BlockType bt) const { return Get(m_Targets, bt); }

// The pointers are not owned, so an object has to be unregistered before it is destroyed. Lower
// GetOrder() is asked first, and equal orders keep the order of registration.
void GoalStepManager::RegisterCollectiveObj(CollectiveGameBaseObject* obj) {
  if (!obj) return;
  m_CollectObjs.push_back(obj);
  std::stable_sort(m_CollectObjs.begin(), m_CollectObjs.end(),
                   [](CollectiveGameBaseObject* a, CollectiveGameBaseObject* b) { return a->GetOrder() < b->GetOrder(); });
}

void GoalStepManager::UnRegisterCollectiveObj(CollectiveGameBaseObject* obj) {
  std::erase(m_CollectObjs, obj);
  std::erase(m_Finished, obj);
}

bool GoalStepManager::IsCollectTarget(BlockType bt) const {
  for (auto* obj : m_CollectObjs)
    if (obj->GetCollectTarget() == bt) return true;
  return false;
}

// Offers the object to the collectors in order until one takes it. Collect() answers 0 for not
// wanted, 1 for taken, and 2 for taken and now complete; any other value is logged and the next
// collector is asked.
bool GoalStepManager::ObjectCollected(BlockType bt, engine::Vector3 pos) {
  bool taken = false;
  for (auto* obj : m_CollectObjs) {
    int32_t answer = obj->Collect(bt, pos);
    if (answer == 0) continue;
    if (answer == 1) {
      taken = true;
      break;
    }
    if (answer == 2) {
      m_Finished.push_back(obj);
      taken = true;
      break;
    }
    engine::Debug::LogError(fmt::format("unknown collect return value {0} when {1} collect {2}", answer,
                                        BlockTypeName(obj->ObjectType), BlockTypeName(bt)));
  }
  // Complete collectors leave the list only after the loop, because erasing inside it would
  // invalidate the iterator.
  for (auto* done : m_Finished) std::erase(m_CollectObjs, done);
  m_Finished.clear();
  return taken;
}

// The conversion happens once, at registration, so the stored point does not follow a camera that
// moves later. Without a camera the screen point is stored unchanged.
void GoalStepManager::RegisterFlyToPos(BlockType bt, engine::Vector3 screen_pos) {
  engine::Vector3 world = screen_pos;
  if (auto* main = MatchGameMain::Instance(); main && main->GameCamera)
    world = main->GameCamera->ScreenToWorldPoint(screen_pos);
  m_RegisteredFlyToPos[bt] = world;
}

engine::Vector3 GoalStepManager::GetTargetDestPos(BlockType bt) const {
  auto it = m_RegisteredFlyToPos.find(bt);
  if (it != m_RegisteredFlyToPos.end()) return it->second;
  engine::Debug::LogError("GetTargetDestPos with not register " + BlockTypeName(bt));
  return engine::Vector3(0.0f, 0.0f, 0.0f);
}

void GoalStepManager::Update(MatchGameMain& main) {
  // A blocked decision is not lost: the flag stays set and the next call tries again.
  if (!m_CheckNormal || m_Endlock.IsLock() || !main.IsAllObjNormal() || main.IsFinishLock()) return;
  // The hold and the flag go before the dispatch, since the listeners run inside it. Clearing them
  // afterwards could wipe a state a listener has just set and would leave the decision pending
  // while it is being announced.
  ReleaseInput(&main);
  m_CheckNormal = false;
  // Told in this logic frame, not at the bus's next drain: queued, a drawn frame that runs several logic frames
  // would run the rest (the input free again, the no-move check counting) before the listeners pause the board and
  // settle the gold, and the same taps would end with another board and gold at another frame rate.
  Framework::EventData result;
  result.type = m_NotifySuc ? ConstData::EventGameWin : ConstData::EventGameLose;
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(result);
}

void GoalStepManager::Collect(BlockType bt, int32_t count, engine::Vector3 pos) {
  // A type the mission data does not count gets no effect either.
  if (!MatchGameData::Instance()->CollectTarget(bt, count)) return;
  std::string path = ConstData::ToCollectEffectPath(bt);
  auto* main = MatchGameMain::Instance();
  if (path.empty() || !main) return;
  engine::Ref<engine::GameObject> eff = main->EffMng().PlayEffect(path, pos, 100);
  if (!eff) return;
  if (engine::Transform* t = eff->transform()->Find("img/Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(fmt::format("{0}", count));
}

void GoalStepManager::UpdateGoldCoin() {
  if (auto* main = MatchGameMain::Instance(); main && main->isBonusTime) main->GameCloseMng().AddGold(1);
}

bool GoalStepManager::checkTargets() const {
  for (auto& [bt, required] : m_Targets)
    CommonUtils::Log(fmt::format("{0} target {1} progress {2} show {3}", BlockTypeName(bt), required, Get(m_CurProgress, bt),
                                 Get(m_ShowProgress, bt)));
  return false;
}

// Walks all the board's objects on each call, and gives 0 when there is no board.
int32_t GoalStepManager::GetBlockNum(BlockType bt) const {
  auto* main = MatchGameMain::Instance();
  if (!main) return 0;
  int32_t n = 0;
  for (auto& p : main->Objects())
    if (p->ObjectType == bt) ++n;
  return n;
}

}  // namespace MatchGame
