// The level's board: its cells by coordinates, pieces, generators and colour bags, run in logic frames.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/StackLock.h"
#include "match3/BoardBlock.h"
#include "match3/GameObjectFactory.h"
#include "match3/MatchLayoutJson.h"
#include "match3/PoolRandomer.h"

namespace MatchGame {

class MatchGameMain {
 public:
  MatchGameMain();
  ~MatchGameMain();

  // Cells from the layout, connectivity from the top non-hole cell of each column, waiting pieces handed to
  // their generators, layout pieces placed and the rest filled from the base colours' bag.
  void BuildBoard(const MatchLayoutJson& layout);
  // One logic frame: pieces, then the gravity passes over the cells from the bottom row up.
  void LogicUpdate();

  const MatchLayoutJson& Layout() const { return m_Layout; }
  BoardBlock* GetBlock(int32_t x, int32_t y) const;
  bool IsInBound(int32_t x, int32_t y) const { return m_Layout.InBounds(x, y); }
  std::vector<BlockType> GetBaseBlocks() const;
  std::shared_ptr<PoolRandomer> GetRandomPool(GeneratorParam gp);
  std::unique_ptr<GameRuntimeObjectGenerator> GetGenerator(const MatchBlockJson& data);
  void RegisterGate(BoardBlock* bb) { m_GateBlock.push_back(bb); }
  const std::vector<BoardBlock*>& Gates() const { return m_GateBlock; }

  GameBaseObject* AddObject(std::unique_ptr<GameBaseObject> gbo);
  void ReleaseObject(GameBaseObject* gbo);
  const std::vector<std::unique_ptr<GameBaseObject>>& Objects() const { return m_Objects; }
  // A live drop-to-bottom piece, not disappearing, lies above row y (in column x when restrict).
  bool IsUnderDropableObject(int32_t x, int32_t y, bool restrict) const;

  GameObjectFactory& Factory() { return m_Factory; }
  Framework::StackLock& GenerateLock() { return m_GenerateLock; }
  int32_t Frame() const { return m_Frame; }
  PoolRandomerHost* RandomerHost = nullptr;

 private:
  MatchLayoutJson m_Layout;
  GameObjectFactory m_Factory;
  std::vector<std::unique_ptr<BoardBlock>> m_Blocks;  // bottom row first, then by column
  std::vector<BoardBlock*> m_XY2Block;                // by (y - y_min) * width + (x - x_min)
  std::vector<BoardBlock*> m_GateBlock;
  std::map<std::string, std::shared_ptr<PoolRandomer>> m_Randomers;
  std::vector<std::unique_ptr<GameBaseObject>> m_Objects;  // ascending id
  Framework::StackLock m_GenerateLock{"GenerateLock"};
  int32_t m_Frame = 0;
};

}  // namespace MatchGame
