// The level's step budget and collect targets. Every target is counted twice: in the simulation when what counts
// leaves the board, and on screen when its fly effect lands; the win is decided on the shown count, the loss when a
// real step uses up the budget, and either is announced once the board has settled.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "framework/core/Manager.h"
#include "framework/core/StackLock.h"
#include "match3/BlockType.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class MatchGameMain;
class CollectiveGameBaseObject;

class GoalStepManager : public Framework::Singleton<GoalStepManager> {
 public:
  // The name under which the manager holds the board's input while a decision is due.
  static constexpr const char* InputHolder = "GoalStepManager";

  void Init(const MatchLayoutJson& data);
  int32_t LeftStep() const { return m_MaxStep > m_CurStep ? m_MaxStep - m_CurStep : 0; }
  void OneStepOp(bool real_step);
  void AddFiveStep();

  bool TargetUpdate(BlockType bt);
  void TargetShowUpdate(BlockType bt);
  void AddTarget(BlockType bt, int32_t num);
  bool HasTarget(BlockType bt) const;
  bool IsTargetFinished(BlockType bt) const;
  bool IsTargetAbsolutelyFinished(BlockType bt) const;
  int32_t LeftTargetCollect(BlockType bt) const;
  int32_t LeftTargetShow(BlockType bt) const;
  int32_t GetLeftTargetCount() const;
  std::vector<BlockType> GetLevelTargets() const;
  bool IsAllTargetFinished() const;
  bool IsTopLayerTarget(BlockType) const { return false; }
  static int32_t GetTargetMulVar(BlockType bt);
  // Required count of a target type, 0 for any other.
  int32_t TargetCount(BlockType bt) const;

  void RegisterCollectiveObj(CollectiveGameBaseObject* obj);
  // An obstacle that leaves the board is asked no more.
  void UnRegisterCollectiveObj(CollectiveGameBaseObject* obj);
  bool IsCollectTarget(BlockType bt) const;
  bool ObjectCollected(BlockType bt, engine::Vector3 pos);

  void RegisterFlyToPos(BlockType bt, engine::Vector3 screen_pos);
  engine::Vector3 GetTargetDestPos(BlockType bt) const;

  // One level of the decision lock; the board holds it while a ground spawn may still add targets.
  void Lock(bool l, const char* holder = "Spawn") { l ? m_Endlock.Lock(holder) : (void)m_Endlock.UnLock(holder); }
  bool IsLock() const { return m_Endlock.IsLock(); }
  void Update(MatchGameMain& main);

  // Mission-chain collection; plays the type's collect effect at pos when it counted.
  void Collect(BlockType bt, int32_t count, engine::Vector3 pos);
  void UpdateGoldCoin();
  bool checkTargets() const;
  int32_t GetBlockNum(BlockType bt) const;

  // A decision waits for the board to settle; true = win.
  bool IsDecisionPending() const { return m_CheckNormal; }
  bool IsWinPending() const { return m_CheckNormal && m_NotifySuc; }

  int32_t AddFiveCount = 0;
  int32_t TotalStep = 0;
  // Raised after every spent step.
  engine::Event<> onSteped;
  // What the top bar shows: a new level's targets and steps are set, and a target's count grew.
  engine::Event<> onLevelBuilt;
  engine::Event<BlockType> onTargetAdded;
  int32_t TotalGoal = 0;

 private:
  void HoldInput(MatchGameMain* main);
  void ReleaseInput(MatchGameMain* main);

  int32_t m_MaxStep = 0;
  std::map<BlockType, int32_t> m_Targets;
  std::map<BlockType, int32_t> m_CurProgress;
  std::map<BlockType, int32_t> m_ShowProgress;
  int32_t m_CurStep = 0;
  bool m_CheckNormal = false;
  bool m_NotifySuc = false;
  Framework::StackLock m_Endlock{"GoalStepManager Lock"};
  std::vector<CollectiveGameBaseObject*> m_CollectObjs;
  std::map<BlockType, engine::Vector3> m_RegisteredFlyToPos;
  int32_t m_StepFallBackTrigger = 0;
  std::vector<CollectiveGameBaseObject*> m_Finished;
};

}  // namespace MatchGame
