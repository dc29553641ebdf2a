#include "match3/GoalStepManager.h"

#include <memory>
#include <utility>

#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

void GoalStepManager::Init(const MatchLayoutJson& layout) {
  m_LeftStep = layout.max_step;
  m_Targets.clear();
  m_Progress.clear();
  for (auto [bt, n] : layout.level_target) m_Targets[static_cast<BlockType>(bt)] = n;
  std::vector<BlockType> targets = GetLevelTargets();
  MatchGameData::Instance()->SetCollectTargets(targets);
  m_Due = Result::None;
  m_Dispatched = false;
  m_HoldsInput = false;
  m_Lock = Framework::StackLock("GoalStep");
}

std::vector<BlockType> GoalStepManager::GetLevelTargets() const {
  std::vector<BlockType> out;
  for (auto& [bt, n] : m_Targets) out.push_back(bt);
  return out;
}

bool GoalStepManager::IsTargetFinished(BlockType bt) const {
  auto t = m_Targets.find(bt);
  if (t == m_Targets.end()) return false;
  auto p = m_Progress.find(bt);
  return (p == m_Progress.end() ? 0 : p->second) >= t->second;
}

int32_t GoalStepManager::LeftTargetCollect(BlockType bt) const {
  auto t = m_Targets.find(bt);
  if (t == m_Targets.end()) return 0;
  auto p = m_Progress.find(bt);
  return std::max(0, t->second - (p == m_Progress.end() ? 0 : p->second));
}

void GoalStepManager::MakeDue(Result r) {
  if (m_Due != Result::None || m_Dispatched) return;
  m_Due = r;
  // The board takes no taps until the result is out.
  if (auto* main = MatchGameMain::Instance()) {
    main->PauseInput(true);
    m_HoldsInput = true;
  }
}

void GoalStepManager::Collect(BlockType bt, int32_t count, engine::Vector3) {
  if (!HasTarget(bt)) return;
  m_Progress[bt] = std::min(m_Targets[bt], m_Progress[bt] + count);
  MatchGameData::Instance()->CollectTarget(bt, count);
  for (auto& [t, n] : m_Targets)
    if (!IsTargetFinished(t)) return;
  MakeDue(Result::Win);
}

void GoalStepManager::AddTarget(BlockType bt, int32_t n) {
  m_Targets[bt] += n;
  if (m_Due != Result::Win || IsTargetFinished(bt)) return;
  m_Due = Result::None;
  if (std::exchange(m_HoldsInput, false))
    if (auto* main = MatchGameMain::Instance()) main->PauseInput(false);
}

void GoalStepManager::OneStepOp(bool real_step) {
  if (m_LeftStep <= 0) return;
  --m_LeftStep;
  if (real_step && m_LeftStep == 0) MakeDue(Result::Lose);
}

void GoalStepManager::Update(MatchGameMain& main) {
  if (m_Due == Result::None || m_Lock.IsLock() || !main.IsAllObjNormal() || main.IsFinishLock()) return;
  const char* event = m_Due == Result::Win ? ConstData::EventGameWin : ConstData::EventGameLose;
  m_Due = Result::None;
  m_Dispatched = true;
  if (std::exchange(m_HoldsInput, false)) main.PauseInput(false);
  Framework::EventDispatcher::Instance()->DispatchEvent(event, std::make_shared<Framework::EventData>());
}

}  // namespace MatchGame
