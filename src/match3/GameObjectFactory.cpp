#include "match3/GameObjectFactory.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BlockTypeTable.h"
#include "match3/BoardBlock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
void SetLayerRecursively(engine::GameObject& go, int32_t layer) {
  go.layer = layer;
  engine::Transform* t = go.transform();
  for (int32_t i = 0; i < t->childCount(); ++i) SetLayerRecursively(*t->GetChild(i)->gameObject(), layer);
}

bool IsMultiCell(BlockType bt) {
  return bt == BlockType::CupBoard || bt == BlockType::ColorPotions || bt == BlockType::SafeBox || bt == BlockType::Bush ||
         bt == BlockType::CandleBomb;
}
}  // namespace

std::shared_ptr<engine::Prefab> GameObjectFactory::Template(const std::string& res_path) {
  if (auto it = m_RawObjs.find(res_path); it != m_RawObjs.end()) return it->second;
  auto prefab = engine::Resources::Load<engine::Prefab>(res_path);
  if (prefab) m_RawObjs.emplace(res_path, prefab);
  return prefab;
}

engine::Ref<engine::GameObject> GameObjectFactory::LoadGameObject(const std::string& res_path) {
  auto prefab = Template(res_path);
  if (!prefab) return {};
  auto go = engine::Instantiate(prefab, GameBoard ? GameBoard->transform() : nullptr, false);
  if (go) SetLayerRecursively(*go, ConstData::MatchLayer);
  return go;
}

void GameObjectFactory::CacheRes(const std::string& fp) {
  if (!fp.empty()) Template(fp);
}

std::unique_ptr<BoardBlock> GameObjectFactory::CreateBlock(const MatchBlockJson& data) {
  auto bb = std::make_unique<BoardBlock>(m_Main);
  if (MakeViews) bb->View = LoadGameObject(BoardBlock::ResPath);
  bb->Init(data);
  return bb;
}

GameBaseObject* GameObjectFactory::GetGameObject(int32_t block_type, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                                 GameBaseObjectAppearState aps) {
  auto type = static_cast<BlockType>(block_type);
  if (IsMultiCell(type) && data.data_param != 0) return nullptr;
  const BlockTypeRow* row = FindBlockTypeRow(type);
  if (!row || !*row->pieceClass || !*row->resPath) {
    engine::Debug::LogError("uncode Gen GameBaseObject type " + BlockTypeName(type));
    return nullptr;
  }
  std::unique_ptr<GameBaseObject> piece;
  if (ConstData::IsMatchItem(type))
    piece = std::make_unique<GameMatchItem>(type);
  else if (ConstData::IsItem(type))
    piece = std::make_unique<GameMoveableItemOne>(type);
  else
    piece = std::make_unique<GameObstacle>(type);
  if (MakeViews) {
    piece->View = LoadGameObject(row->resPath);
    if (piece->View) piece->View->SetActive(true);
  }
  piece->Init(m_Main, x, y, data, aps);
  piece->SetID(GenAID());
  piece->SetAlive(true);
  return m_Main.AddObject(std::move(piece));
}

void GameObjectFactory::RecycleGameObject(GameBaseObject* gbo) {
  if (!gbo || (MakeViews && !gbo->View)) {
    engine::Debug::LogWarning("[RecycleGameObject - 1]  gbo = " + std::string(gbo ? BlockTypeName(gbo->ObjectType) : "null") +
                              ", gbo.gameObject = null");
    return;
  }
  try {
    // No piece kind is pooled: the scene object goes with the piece.
    if (gbo->View) engine::Destroy(gbo->View.get());
    gbo->SetAlive(false);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("[RecycleGameObject - 2]  gbo = " + BlockTypeName(gbo->ObjectType) + ", gbo.gameObject = " +
                              (gbo->View ? gbo->View->name : std::string("null")));
    throw std::runtime_error(std::string("捕获到异常： ") + e.what());
  }
}

void GameObjectFactory::RecycleBoardBlock(BoardBlock* bb) {
  if (bb && bb->View) engine::Destroy(bb->View.get());
}

GameBaseObject* GameObjectFactory::GenDummyObject() {
  if (!m_DummyCache.empty()) {
    auto dummy = std::move(m_DummyCache.front());
    m_DummyCache.pop_front();
    m_DummiesOut.push_back(std::move(dummy));
  } else {
    m_DummiesOut.push_back(std::make_unique<DummyGameBaseObject>());
  }
  return m_DummiesOut.back().get();
}

void GameObjectFactory::RecycleDummy(GameBaseObject* gbo) {
  for (auto it = m_DummiesOut.begin(); it != m_DummiesOut.end(); ++it)
    if (it->get() == gbo) {
      m_DummyCache.push_back(std::move(*it));
      m_DummiesOut.erase(it);
      return;
    }
}

}  // namespace MatchGame
