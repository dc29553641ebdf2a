// The level's targets and steps: counts collections, spends steps and raises the win or loss once the
// board is quiet.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/core/Manager.h"
#include "framework/core/StackLock.h"
#include "match3/BlockType.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class MatchGameMain;

class GoalStepManager : public Framework::Singleton<GoalStepManager> {
 public:
  void Init(const MatchLayoutJson& layout);
  // Raises "GameWin" or "GameLose" once due, with its own lock free, every piece normal and the
  // board's finish lock free; releases the input hold taken when the result became due.
  void Update(MatchGameMain& main);
  int32_t LeftStep() const { return m_LeftStep; }
  // A step that is not real never ends the level.
  void OneStepOp(bool real_step);
  void Collect(BlockType bt, int32_t count, engine::Vector3 pos);
  bool HasTarget(BlockType bt) const { return m_Targets.count(bt) != 0; }
  bool IsTargetFinished(BlockType bt) const;
  bool IsTopLayerTarget(BlockType) const { return false; }
  int32_t LeftTargetCollect(BlockType bt) const;
  void Lock(bool l) { l ? m_Lock.Lock() : m_Lock.UnLock(); }
  bool IsLock() const { return m_Lock.IsLock(); }
  // A raised target takes back a win that was due on the old targets.
  void AddTarget(BlockType bt, int32_t n);
  std::vector<BlockType> GetLevelTargets() const;

 private:
  enum class Result { None, Win, Lose };
  void MakeDue(Result r);

  int32_t m_LeftStep = 0;
  std::map<BlockType, int32_t> m_Targets, m_Progress;
  Result m_Due = Result::None;
  bool m_Dispatched = false;
  bool m_HoldsInput = false;  // the hold on the board's input taken when the result became due
  Framework::StackLock m_Lock{"GoalStep"};
};

}  // namespace MatchGame
