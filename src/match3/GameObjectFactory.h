// Makes the scene objects of a level: cells, pieces by block type, the gravity search's dummies, effects.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "match3/GameBaseObject.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class BoardBlock;

class GameObjectFactory {
 public:
  explicit GameObjectFactory(MatchGameMain& main) : m_Main(main) {}

  int32_t GenAID() { return ++m_IDGen; }
  std::unique_ptr<BoardBlock> CreateBlock(const MatchBlockJson& data);
  // Null for a multi-cell obstacle's datum other than the first, and null with
  // "uncode Gen GameBaseObject type {name}" for a type the board cannot make.
  GameBaseObject* GetGameObject(int32_t block_type, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                GameBaseObjectAppearState aps);
  // A copy of a path's template under the board, or null when the path has no template.
  engine::Ref<engine::GameObject> LoadGameObject(const std::string& res_path);
  void CacheRes(const std::string& fp);
  void RecycleGameObject(GameBaseObject* gbo);
  // A cell of a released board: its scene object goes with it.
  void RecycleBoardBlock(BoardBlock* bb);
  GameBaseObject* GenDummyObject();
  void RecycleDummy(GameBaseObject* gbo);
  void Update() {}

  // Off for runs without scene objects (the logic alone).
  bool MakeViews = true;
  engine::Ref<engine::GameObject> GameBoard;

 private:
  std::shared_ptr<engine::Prefab> Template(const std::string& res_path);

  MatchGameMain& m_Main;
  int32_t m_IDGen = 0;
  std::unordered_map<std::string, std::shared_ptr<engine::Prefab>> m_RawObjs;
  std::deque<std::unique_ptr<GameBaseObject>> m_DummyCache;
  std::vector<std::unique_ptr<GameBaseObject>> m_DummiesOut;
};

}  // namespace MatchGame
