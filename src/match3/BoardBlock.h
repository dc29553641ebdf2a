// One board cell: a piece per layer, the cells it asks for pieces, and a generator at the top of a column.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/core/StackLock.h"
#include "match3/BoardBlockGroup.h"
#include "match3/ConstData.h"
#include "match3/objects/GameBaseObject.h"
#include "match3/MatchLayoutJson.h"
#include "match3/PoolRandomer.h"

namespace MatchGame {

class BoardBlock {
 public:
  static constexpr const char* ResPath = "Prefabs/Match/BlockItem";
  // Every pull that goes on reserves another cell, and a generator's pieces may slide into other columns, so
  // more pulls than the board has cells are a fault in the board (a piece that never settles).
  static constexpr int32_t kMaxStraightPulls = ConstData::BoardMaxWidth * ConstData::BoardMaxHeight + 1;

  explicit BoardBlock(MatchGameMain& main) : m_Main(main) {}

  bool IsHole = false;
  bool NotInit = false;
  int32_t X = 0, Y = 0;
  bool ForceGenerator = false;
  bool IsInBound = false;
  engine::Ref<engine::GameObject> View;

  void Init(const MatchBlockJson& data);
  void EstablishConnectivity(bool is_generator);
  void BuildSearchDir();
  static std::pair<int32_t, int32_t> GetCoordDiffByDir(ConnectDirection dir) { return ConstData::ToMoveStep(dir); }
  void AddPreEditedGameObject(int32_t x, int32_t y, const MatchDataInBlockJson& data);
  void ProcessPreEdit();
  // Shows the border pieces under the child "bg" for the holes and edges around the cell; holes are skipped.
  void UpdateBG(const BoardBlockGroup& bbg);
  // Outside the layout bounds, or a hole.
  bool IsEmptyBlock(int32_t x, int32_t y) const;

  void RegisterOnBlockObject(GameBaseObject* piece);
  void ReleaseFilledObject(BlockType bt, GameBaseObject* piece);
  // Drops every hold the cell has on the piece, whatever layer it sits in; true when there was one.
  bool ForgetPiece(const GameBaseObject* piece);
  bool ValidateObjectPut(GameBaseObject* piece) const;
  bool IsObjectLayerFilled(BlockType bt) const;
  GameBaseObject* GetObjectFillLayer(BlockType bt) const;
  GameBaseObject* GetFilledObjectFromTop() const;
  bool Contains(BlockType bt) const;
  // Whether clearing the cell helps the level's goals (the flying specials' searches).
  bool ContainsTarget(bool restrict) const;
  bool CanDropIn() const;

  void SetWaitingObj(GameBaseObject* piece) { m_WaitingDropObject = piece; }
  bool HasWaitingObject() const { return m_WaitingDropObject != nullptr; }
  GameBaseObject* WaitingObject() const { return m_WaitingDropObject; }
  bool IsWaiting4Drop() const;

  void Lock(const char* holder = "BoardBlock") { m_Lock.Lock(holder); }
  void UnLock(const char* holder = "BoardBlock") { m_Lock.UnLock(holder); }
  void PauseSlopeCall(bool p, const char* holder = "Drop") { p ? m_SlopeLock.Lock(holder) : (void)m_SlopeLock.UnLock(holder); }
  bool IsGenerator() const { return m_Generator != nullptr; }
  bool IsLock() const { return m_Lock.IsLock(); }
  bool IsEmpty() const { return m_ObjectOnBlock.empty(); }
  bool IsSlopeLock() const { return m_SlopeLock.IsLock(); }
  bool IsBlockedLayer() const;  // the lock or the top layer holds a piece

  void GameUpdate();
  void CallStraight();
  void CallSlope();
  bool NeedEmptyCall();
  bool IsStaightGenerateable() const;
  void ClearGenerated();
  // A queued new piece that leaves play is dropped from the queue.
  void ForgetGenerated(GameBaseObject* piece);
  // One trace line per queued generated piece.
  void PrintDebugInfo() const;
  // A pull of one piece in one call, recursive up the ask list; the turn loop does not use it.
  void Check4Drop();
  GameBaseObject* Call4Drop(bool call_straight, bool call_slope);

  const std::vector<BoardBlock*>& AskPriority() const { return m_AskPriority; }
  const std::vector<GameBaseObject*>& GeneratedObjs() const { return m_GeneratedObjs; }
  const MatchBlockJson& Data() const { return m_Data; }
  GameRuntimeObjectGenerator* Generator() const { return m_Generator.get(); }

 private:
  GameBaseObject* _CallDropStaight();
  GameBaseObject* GenNewItem();
  // The generator's next piece one row above the cell, under the mask.
  GameBaseObject* MakeGenerated(const MatchDataInBlockJson& data, GameBaseObjectAppearState aps);
  void QueueGenerated(GameBaseObject* piece);
  // Only the oldest queued piece shows and moves.
  void ShowOldestGenerated();

  MatchGameMain& m_Main;
  std::vector<ConnectDirection> m_SearchPriority;
  std::vector<BoardBlock*> m_AskPriority;
  std::unique_ptr<GameRuntimeObjectGenerator> m_Generator;
  MatchBlockJson m_Data;
  std::map<int32_t, GameBaseObject*> m_ObjectOnBlock;  // by layer start
  GameBaseObject* m_WaitingDropObject = nullptr;
  std::vector<GameBaseObject*> m_GeneratedObjs;
  Framework::StackLock m_Lock{"BoardBlock"};
  bool m_SkipSlope = false;
  Framework::StackLock m_SlopeLock{"SlopeCall"};
};

}  // namespace MatchGame
