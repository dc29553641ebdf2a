// Makes the scene objects of a level.
#include "match3/GameObjectFactory.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/core/DebugSettings.h"
#include "match3/BlockTypeTable.h"
#include "match3/BoardBlock.h"
#include "match3/BoardViewStock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/boosters/GamePowerHammer.h"
#include "match3/boosters/GamePowerLine.h"
#include "match3/boosters/GamePowerShuffle.h"
#include "match3/objects/GameGroundItemFour.h"
#include "match3/objects/GameMatchItem.h"
#include "match3/objects/GameObstacleBird.h"
#include "match3/objects/GameObstacleBush.h"
#include "match3/objects/GameObstacleCandleBomb.h"
#include "match3/objects/GameObstacleColorPotion.h"
#include "match3/objects/GameObstacleFalling.h"
#include "match3/objects/GameObstacleGrass.h"
#include "match3/objects/GameObstacleHoney.h"
#include "match3/objects/GameObstacleLogCrasher.h"
#include "match3/objects/GameObstacleMailBox.h"
#include "match3/objects/GameObstacleWindow.h"
#include "match3/objects/GameObstacleWineShelf.h"
#include "match3/objects/GameObstacleWood.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemColorBall.h"
#include "match3/objects/GameItemFly.h"
#include "match3/objects/GameItemLightBall.h"
#include "match3/objects/GameItemRocket.h"

namespace MatchGame {

void GameObjectFactory::SetLayerRecursively(engine::GameObject& go, int32_t layer) {
  go.layer = layer;
  engine::Transform* t = go.transform();
  for (int32_t i = 0; i < t->childCount(); ++i) SetLayerRecursively(*t->GetChild(i)->gameObject(), layer);
}

namespace {

// The obstacle classes by block type, with the class-level cache of each.
struct ObstacleClass {
  BlockType type;
  std::unique_ptr<GameBaseObject> (*make)(GameObjectFactory&, const char* res_path, BlockType);
  // Takes a block type of its own because it is not always the entry's type: for the colour wood,
  // CacheClassRes passes the wood's colour.
  void (*cache)(MatchGameMain&, BlockType);
};
template <typename T>
std::unique_ptr<GameBaseObject> Make(GameObjectFactory& f, const char* res_path, BlockType bt) {
  return f.GenGameObject<T>(res_path, bt);
}
template <typename T>
constexpr ObstacleClass Class(BlockType bt) {
  return {bt, &Make<T>, &T::CacheRes};
}
// One entry gives a type both its class and its cached resources. A type left out that no other
// branch of GetGameObject takes becomes a plain GameObstacle, and CacheClassRes finds no obstacle
// resources for it.
constexpr ObstacleClass kObstacleClasses[] = {
    Class<GameObstacleWood>(BlockType::Wood),
    Class<GameObstacleColorWood>(BlockType::ColorWood),
    Class<GameObstacleOwlStatue>(BlockType::OwlStatue),
    Class<GameObstacleGrass>(BlockType::Grass),
    Class<GameObstacleFlowerGround>(BlockType::FlowerGround),
    Class<GameObstacleHoney>(BlockType::Honey),
    Class<GameObstacleWineShelf>(BlockType::WineShelf),
    Class<GameObstacleBush>(BlockType::Bush),
    Class<GameObstacleCupBoard>(BlockType::CupBoard),
    Class<GameObstacleSafeBox>(BlockType::SafeBox),
    Class<GameObstacleColorPotion>(BlockType::ColorPotions),
    Class<GameObstacleLogCrasher>(BlockType::LogCrasher),
    Class<GameObstacleMailBox>(BlockType::MailBox),
    Class<GameObstacleGramophone>(BlockType::Gramophone),
    Class<GameObstacleCandleBomb>(BlockType::CandleBomb),
    Class<GameObstacleEgg>(BlockType::Egg),
    Class<GameObstacleVase>(BlockType::Vase),
    Class<GameObstaclePig>(BlockType::Pig),
    Class<GameObstacleRingBox>(BlockType::RingBox),
    Class<GameObstacleFlowerPot>(BlockType::FlowerPot),
    Class<GameObstacleBird>(BlockType::Bird),
    Class<GameObstacleWindow>(BlockType::Window),
};
const ObstacleClass* FindObstacleClass(BlockType bt) {
  for (const auto& c : kObstacleClasses)
    if (c.type == bt) return &c;
  return nullptr;
}

// GetGameObject makes such a piece only from the cell whose data_param is 0. If four cells carried
// 0, 1, 2 and 3, the first would give the piece and the other three nullptr.
bool IsMultiCell(BlockType bt) {
  return bt == BlockType::CupBoard || bt == BlockType::ColorPotions || bt == BlockType::SafeBox || bt == BlockType::Bush ||
         bt == BlockType::CandleBomb;
}
}  // namespace

// Keeps one loaded prefab per path. A failed load is not stored, so the next request for that path
// tries again.
std::shared_ptr<engine::Prefab> GameObjectFactory::Template(const std::string& res_path) {
  if (auto it = m_RawObjs.find(res_path); it != m_RawObjs.end()) return it->second;
  auto prefab = GameResWrapper::LoadGameRes(res_path);
  if (prefab) m_RawObjs.emplace(res_path, prefab);
  return prefab;
}

engine::Ref<engine::GameObject> GameObjectFactory::LoadGameObject(const std::string& res_path) {
  auto prefab = Template(res_path);
  if (!prefab) return {};
  // A copy made ahead behind the loading or transition screen, else a new one.
  engine::Ref<engine::GameObject> go;
  if (GameBoard) go = BoardViewStock::Take(res_path, GameBoard->transform());
  if (!go) go = engine::Instantiate(prefab, GameBoard ? GameBoard->transform() : nullptr, false);
  if (go) SetLayerRecursively(*go, ConstData::MatchLayer);
  return go;
}

void GameObjectFactory::CacheRes(const std::string& fp) {
  if (!fp.empty()) Template(fp);
}

void GameObjectFactory::CacheClassRes(BlockType bt) {
  switch (bt) {
    case BlockType::Rocket: return GameItemRocket::CacheRes(m_Main);
    case BlockType::Bomb: return GameItemBomb::CacheRes(m_Main);
    case BlockType::Fly: return GameItemFly::CacheRes(m_Main);
    case BlockType::LightBall: return GameItemLightBall::CacheRes(m_Main);
    default: break;
  }
  if (ConstData::IsMatchItem(bt)) return GameMatchItem::CacheRes(m_Main, bt);
  const ObstacleClass* oc = FindObstacleClass(bt);
  if (!oc) return;
  if (bt != BlockType::ColorWood) return oc->cache(m_Main, bt);
  // The colour wood caches the effects of the first colour wood's colour; with none on the board, nothing.
  for (const auto& p : m_Main.Objects())
    if (auto* cw = dynamic_cast<const GameObstacleColorWood*>(p.get())) return oc->cache(m_Main, cw->GetDestColor());
}

// Takes the object that has waited longest under this path, dropping dead references on the way;
// with none left it loads a new one. Paths containing MatchEffect skip the queue and go straight
// to LoadGameObject.
engine::Ref<engine::GameObject> GameObjectFactory::TakeSceneObject(const std::string& res_path) {
  if (res_path.find("MatchEffect") == std::string::npos)
    if (auto it = m_ObjCaches.find(res_path); it != m_ObjCaches.end())
      while (!it->second.empty()) {
        engine::Ref<engine::GameObject> go = it->second.front();
        it->second.pop_front();
        if (!go) continue;  // destroyed with the board while it waited
        // It may come back from a generator's mask; pieces are placed relative to the board.
        if (GameBoard) go->transform()->SetParent(GameBoard->transform(), false);
        return go;
      }
  return LoadGameObject(res_path);
}

// Ties a piece and its scene object together in both directions. Each call with a scene object
// adds a fresh GameBaseObjectLogic, so a pooled object must have lost its former one first, which
// Update waits for.
void GameObjectFactory::AttachLogic(GameBaseObject& piece, engine::Ref<engine::GameObject> go) {
  piece.View = go;
  if (!go) return;
  if (auto logic = go->AddComponent<GameBaseObjectLogic>()) logic->Piece = &piece;
}

std::unique_ptr<BoardBlock> GameObjectFactory::CreateBlock(const MatchBlockJson& data) {
  auto bb = std::make_unique<BoardBlock>(m_Main);
  if (MakeViews) bb->View = LoadGameObject(BoardBlock::ResPath);
  bb->Init(data);
  return bb;
}

// Destroys the scene object only; the block itself stays with its owner, and the view is not
// pooled.
void GameObjectFactory::RecycleBoardBlock(BoardBlock* bb) {
  if (bb && bb->View) engine::Destroy(bb->View.get());
}

// Checks the request, picks the class, prepares the piece and moves it to the board; the caller
// gets a plain pointer without ownership. nullptr means that no piece was made: silently for a
// further cell of a multi-cell piece, with a logged error for a type without a usable row or a
// resting match item outside the board.
GameBaseObject* GameObjectFactory::GetGameObject(int32_t block_type, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                                 GameBaseObjectAppearState aps) {
  auto type = static_cast<BlockType>(block_type);
  if (IsMultiCell(type) && data.data_param != 0) return nullptr;
  const BlockTypeRow* row = FindBlockTypeRow(type);
  if (!row || !*row->pieceClass || !*row->resPath) {
    engine::Debug::LogError("uncode Gen GameBaseObject type " + BlockTypeName(type));
    return nullptr;
  }
  // Limited to match items that appear in the Hold state; in other states they may start outside
  // the board.
  if (ConstData::IsMatchItem(type) && aps == GameBaseObjectAppearState::Hold && !m_Main.IsXYInBound(x, y)) {
    // It would rest in no cell: never matched, never counted, never gone.
    engine::Debug::LogError(fmt::format("{0} placed outside the board at {1} {2}", BlockTypeName(type), x, y));
    return nullptr;
  }
  // The first test that fits decides the class. IsItem and the closing GameObstacle are broad, so
  // a type that needs a class of its own has to be tested above them.
  std::unique_ptr<GameBaseObject> piece;
  if (ConstData::IsMatchItem(type))
    piece = MakeMatchItem(row->resPath, type);
  else if (type == BlockType::Rocket)
    piece = GenGameObject<GameItemRocket>(row->resPath, type);
  else if (type == BlockType::Bomb)
    piece = GenGameObject<GameItemBomb>(row->resPath, type);
  else if (type == BlockType::Fly)
    piece = GenGameObject<GameItemFly>(row->resPath, type);
  else if (type == BlockType::LightBall)
    piece = GenGameObject<GameItemLightBall>(row->resPath, type);
  else if (type == BlockType::ColorBall)
    piece = GenGameObject<GameItemColorBall>(row->resPath, type);
  else if (type == BlockType::LightBallTrail)
    piece = GenGameObject<GameExtraLightBallTrail>(row->resPath, type);
  else if (ConstData::IsItem(type))
    piece = GenGameObject<GameMoveableItemOne>(row->resPath, type);
  else if (const ObstacleClass* oc = FindObstacleClass(type))
    piece = oc->make(*this, row->resPath, type);
  else if (type == BlockType::PowerHammer)
    piece = GenGameObject<GamePowerHammer>(row->resPath, type);
  else if (type == BlockType::PowerHorizon)
    piece = GenGameObject<GamePowerHorizon>(row->resPath, type);
  else if (type == BlockType::PowerVertical)
    piece = GenGameObject<GamePowerVertical>(row->resPath, type);
  else if (type == BlockType::PowerShuffle)
    piece = GenGameObject<GamePowerShuffle>(row->resPath, type);
  else if (IsMultiCell(type))
    piece = GenGameObject<GameGroundItemFour>(row->resPath, type);
  else
    piece = GenGameObject<GameObstacle>(row->resPath, type);
  if (piece->View) {
    piece->View->SetActive(true);
    piece->m_Ani = piece->View->GetComponentInChildren<engine::Animator>(true);
  }
  // Init runs before the id is assigned, before SetAlive(true) and before the piece is added to
  // the board's objects, so it cannot count on any of these.
  piece->_Awake();
  piece->Init(m_Main, x, y, data, aps);
  piece->SetID(GenAID());
  piece->SetAlive(true);
  return m_Main.AddObject(std::move(piece));
}

// The default takes each match item type without a case, so a new colour becomes a GameMatchItemF
// until it gets its own line.
std::unique_ptr<GameBaseObject> GameObjectFactory::MakeMatchItem(const std::string& res_path, BlockType type) {
  switch (type) {
    case BlockType::ColorTypeA: return GenGameObject<GameMatchItemA>(res_path, type);
    case BlockType::ColorTypeB: return GenGameObject<GameMatchItemB>(res_path, type);
    case BlockType::ColorTypeC: return GenGameObject<GameMatchItemC>(res_path, type);
    case BlockType::ColorTypeD: return GenGameObject<GameMatchItemD>(res_path, type);
    case BlockType::ColorTypeE: return GenGameObject<GameMatchItemE>(res_path, type);
    default: return GenGameObject<GameMatchItemF>(res_path, type);
  }
}

// Retires a piece without deleting the piece itself: it is marked not alive, and its scene object
// is either destroyed or put on the waiting list, from which Update moves it to the pool. With no
// view and MakeViews off, only the alive flag changes.
void GameObjectFactory::RecycleGameObject(GameBaseObject* gbo) {
  auto name = [](GameBaseObject* p) { return p ? BlockTypeName(p->ObjectType) : std::string("null"); };
  auto goName = [](GameBaseObject* p) { return p && p->View ? p->View->name : std::string("null"); };
  // A missing view is normal with MakeViews off; with views on it is logged and the piece is left
  // unchanged.
  if (!gbo || (MakeViews && !gbo->View)) {
    engine::Debug::LogWarning("[RecycleGameObject - 1]  gbo = " + name(gbo) + ", gbo.gameObject = " + goName(gbo));
    return;
  }
  try {
    bool destroy = DontRecycle(gbo->ObjectType);
    gbo->SetAlive(false);
    if (destroy) {
      if (gbo->View) engine::Destroy(gbo->View.get());
      return;
    }
    if (engine::GameObject* go = gbo->View.get()) {
      // The logic goes at the end of the frame; Update queues the scene object after that.
      if (auto logic = go->GetComponent<GameBaseObjectLogic>()) {
        // Cleared at once, because the component lives on until the end of the frame and would
        // otherwise still point at a piece that may be deleted by then.
        logic->Piece = nullptr;
        engine::Destroy(logic);
      }
      go->SetActive(false);
      // Filed under the path of the block type; TakeSceneObject finds it only when asked for that
      // very path.
      m_WaitingRecycleObjs.push_back({ConstData::ToResPath(gbo->ObjectType), gbo->View});
    }
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("[RecycleGameObject - 2]  gbo = " + name(gbo) + ", gbo.gameObject = " + goName(gbo));
    // Callers still see the failure, but as a std::runtime_error: of the first exception only its
    // what() text survives.
    throw std::runtime_error(std::string("捕获到异常： ") + e.what());
  }
}

void GameObjectFactory::RecycleGameObject(const std::string& res_path, engine::Ref<engine::GameObject> go) {
  m_ObjCaches[res_path].push_back(std::move(go));
}

// Reports pieces that stay too long in one state other than Normal. With a bound of 300, a piece
// first seen in a state at frame 1000 is logged at 1300; if it is seen in another state at 1200,
// the count restarts and ends at 1500. The test is for equality, so a logic frame without this
// call can miss the moment. A bound of zero or less switches the watch off.
void GameObjectFactory::WatchStates() {
  const int32_t bound = DebugSettings::Instance()->NotNormalWatchFrames;
  if (bound <= 0) return;
  const int64_t now = m_Main.CurFrameCount();
  for (const auto& p : m_Main.Objects()) {
    if (p->CurState == GameBaseObjectCurrentState::Normal) {
      p->m_LeftNormalAt = -1;
    } else if (p->m_LeftNormalAt < 0 || p->m_WatchedState != p->CurState) {
      // Each stay is timed on its own: a special made to wait for a light ball's finish and then sent flying
      // moves on, however long the two take together.
      p->m_LeftNormalAt = now;
      p->m_WatchedState = p->CurState;
    } else if (now - p->m_LeftNormalAt == bound) {
      // Once per stay: a flow that waits for an animation event which never came leaves its piece here.
      engine::Debug::LogError(fmt::format("{0} at {1} left in state {2} for {3} logic frames", BlockTypeName(p->ObjectType),
                                          p->BoardPosStr(), static_cast<int32_t>(p->CurState), bound));
    }
  }
}

void GameObjectFactory::Update() {
  WatchStates();
  for (size_t i = 0; i < m_WaitingRecycleObjs.size();) {
    RecycleObj& entry = m_WaitingRecycleObjs[i];
    // Queued any earlier, the object could be reused while still carrying its old logic next to
    // the new one from AttachLogic.
    if (entry.obj && entry.obj->GetComponent<GameBaseObjectLogic>()) {
      ++i;
      continue;
    }
    // A scene object destroyed meanwhile (the board released) is dropped rather than queued.
    if (entry.obj) RecycleGameObject(entry.res_path, std::move(entry.obj));
    m_WaitingRecycleObjs.erase(m_WaitingRecycleObjs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Destroys the pooled and waiting scene objects and the dummies, both free and handed out, so
// pointers from GenDummyObject dangle afterwards. Prefabs in m_RawObjs stay loaded, and pieces in
// play are not touched.
void GameObjectFactory::ReleaseAll() {
  auto destroy = [](engine::Ref<engine::GameObject>& go) {
    if (go) engine::Destroy(go.get());
    go = {};
  };
  for (auto& [path, queue] : m_ObjCaches)
    for (auto& go : queue) destroy(go);
  m_ObjCaches.clear();
  for (auto& entry : m_WaitingRecycleObjs) destroy(entry.obj);
  m_WaitingRecycleObjs.clear();
  for (auto& dummy : m_DummyCache) destroy(dummy->View);
  for (auto& dummy : m_DummiesOut) destroy(dummy->View);
  m_DummyCache.clear();
  m_DummiesOut.clear();
}

// Counts queue entries, including references whose object was destroyed while it waited, but not
// objects still on the waiting list.
size_t GameObjectFactory::CachedCount(const std::string& res_path) const {
  auto it = m_ObjCaches.find(res_path);
  return it == m_ObjCaches.end() ? 0 : it->second.size();
}

// Hands out a placeholder piece, reusing the one returned longest ago before making a new one.
// m_DummiesOut keeps ownership until RecycleDummy. A dummy gets no id here and is not added to the
// board's objects, and a reused one is not reset.
GameBaseObject* GameObjectFactory::GenDummyObject() {
  if (!m_DummyCache.empty()) {
    auto dummy = std::move(m_DummyCache.front());
    m_DummyCache.pop_front();
    m_DummiesOut.push_back(std::move(dummy));
  } else {
    auto dummy = std::make_unique<DummyGameBaseObject>();
    if (MakeViews) {
      // A scene object with the dummy logic alone; it draws nothing and stays inactive.
      auto go = engine::GameObject::Create("Dummy");
      if (GameBoard) go->transform()->SetParent(GameBoard->transform(), false);
      go->SetActive(false);
      AttachLogic(*dummy, go);
    }
    m_DummiesOut.push_back(std::move(dummy));
  }
  return m_DummiesOut.back().get();
}

// Moves a dummy back for reuse together with its view. A pointer that is not out, such as null, an
// ordinary piece or a dummy already returned, changes nothing, so the same dummy cannot be queued
// twice.
void GameObjectFactory::RecycleDummy(GameBaseObject* gbo) {
  for (auto it = m_DummiesOut.begin(); it != m_DummiesOut.end(); ++it)
    if (it->get() == gbo) {
      m_DummyCache.push_back(std::move(*it));
      m_DummiesOut.erase(it);
      return;
    }
}

}  // namespace MatchGame
