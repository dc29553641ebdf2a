// Makes the scene objects of a level: cells, pieces by block type, the gravity search's dummies, effects.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "match3/ConstData.h"
#include "match3/objects/GameBaseObject.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class BoardBlock;

// A scene object given back while its piece logic is still being destroyed.
struct RecycleObj {
  std::string res_path;
  engine::Ref<engine::GameObject> obj;
};

class GameObjectFactory {
 public:
  explicit GameObjectFactory(MatchGameMain& main) : m_Main(main) {}

  int32_t GenAID() { return ++m_IDGen; }
  std::unique_ptr<BoardBlock> CreateBlock(const MatchBlockJson& data);
  void RecycleBoardBlock(BoardBlock* bb);
  // Null for a multi-cell obstacle's datum other than the first, and null with
  // "uncode Gen GameBaseObject type {name}" for a type the board cannot make.
  GameBaseObject* GetGameObject(int32_t block_type, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                GameBaseObjectAppearState aps);
  // A copy of a path's template under the board, or null when the path has no template.
  engine::Ref<engine::GameObject> LoadGameObject(const std::string& res_path);
  void CacheRes(const std::string& fp);
  // What a piece class loads ahead of play for a type the level uses (effects, sounds); nothing for a class
  // without such a list.
  void CacheClassRes(BlockType bt);
  // Destroys the piece's scene object, or, for a pooled type, queues it once its logic is gone. A failure logs
  // "[RecycleGameObject - 2] ..." and is thrown again as std::runtime_error "捕获到异常： <what>".
  void RecycleGameObject(GameBaseObject* gbo);
  // Appends a scene object to its path's queue.
  void RecycleGameObject(const std::string& res_path, engine::Ref<engine::GameObject> go);
  GameBaseObject* GenDummyObject();
  void RecycleDummy(GameBaseObject* gbo);
  // Once per logic frame: scene objects whose piece logic is gone move to their path's queue, and pieces out of
  // Normal for longer than the debug settings allow are logged.
  void Update();

  // A piece with logic class T on a scene object of the path: a queued one when there is one (never for
  // effects), else a new copy of the template.
  template <typename T>
  std::unique_ptr<T> GenGameObject(const std::string& res_path, BlockType type) {
    auto piece = std::make_unique<T>(type);
    if (MakeViews) AttachLogic(*piece, TakeSceneObject(res_path));
    return piece;
  }

  // Off for runs without scene objects (the logic alone).
  bool MakeViews = true;
  engine::Ref<engine::GameObject> GameBoard;
  // Which types are destroyed rather than pooled; every type, unless a test says otherwise.
  bool (*DontRecycle)(BlockType) = &ConstData::DontRecycle;

  // The board goes: every scene object waiting in a queue, pooled or held by a dummy is destroyed.
  void ReleaseAll();

  size_t CachedCount(const std::string& res_path) const;
  // Puts the object and all its descendants on a drawing layer.
  static void SetLayerRecursively(engine::GameObject& go, int32_t layer);
  size_t WaitingRecycleCount() const { return m_WaitingRecycleObjs.size(); }

 private:
  std::shared_ptr<engine::Prefab> Template(const std::string& res_path);
  engine::Ref<engine::GameObject> TakeSceneObject(const std::string& res_path);
  static void AttachLogic(GameBaseObject& piece, engine::Ref<engine::GameObject> go);
  // The colour's own class.
  std::unique_ptr<GameBaseObject> MakeMatchItem(const std::string& res_path, BlockType type);
  void WatchStates();

  MatchGameMain& m_Main;
  int32_t m_IDGen = 0;
  std::unordered_map<std::string, std::shared_ptr<engine::Prefab>> m_RawObjs;
  std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> m_ObjCaches;
  // The dummies themselves are kept with their scene objects: a dummy is handed out again as it was.
  std::deque<std::unique_ptr<GameBaseObject>> m_DummyCache;
  std::vector<std::unique_ptr<GameBaseObject>> m_DummiesOut;
  std::vector<RecycleObj> m_WaitingRecycleObjs;
};

}  // namespace MatchGame
