// The piece factory's recycling: destroyed or pooled scene objects, the wait for the logic to go, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>
#include <utility>

#include "engine/core/GameObject.h"
#include "framework/core/EventDispatcher.h"
#include "match3/BlockTypeTable.h"
#include "match3/BoardBlock.h"
#include "match3/BoardViewStock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

class GameObjectFactoryTest : public match3_testing::BoardTest {
 protected:
  // Off the board, as a generator makes them: a colour piece is held only inside it.
  GameBaseObject* Make(BlockType type) {
    return main->Factory().GetGameObject(static_cast<int32_t>(type), 5, 5, {}, GameBaseObjectAppearState::Appear);
  }
};

constexpr const char* kPathA = "Prefabs/Match/MatchItemA";

TEST_F(GameObjectFactoryTest, ReleasedPiecesAreDestroyedUnlessTheirTypeIsPooled) {
  Build({".."}, true);
  GameObjectFactory& f = main->Factory();
  GameBaseObject* piece = Make(BlockType::ColorTypeA);
  ASSERT_TRUE(piece->View && piece->View->GetComponent<GameBaseObjectLogic>());
  engine::Ref<engine::GameObject> first = piece->View;
  main->ReleaseObject(piece);
  RunFrames(1);
  EXPECT_FALSE(first);  // every type is destroyed by default
  EXPECT_EQ(f.CachedCount(kPathA), 0u);

  // A pooled type: the scene object waits, hidden, until its logic is gone at the end of the frame.
  f.DontRecycle = [](BlockType) { return false; };
  piece = Make(BlockType::ColorTypeA);
  engine::Ref<engine::GameObject> view = piece->View;
  main->ReleaseObject(piece);
  EXPECT_FALSE(view->activeSelf());
  f.Update();
  EXPECT_EQ(f.WaitingRecycleCount(), 1u);
  RunFrames(1);
  f.Update();
  EXPECT_EQ(f.WaitingRecycleCount(), 0u);
  EXPECT_EQ(f.CachedCount(kPathA), 1u);
  // The next piece of the path takes it back with new logic, shown.
  GameBaseObject* again = Make(BlockType::ColorTypeA);
  EXPECT_EQ(again->View.get(), view.get());
  EXPECT_TRUE(view->activeSelf());
  auto logic = view->GetComponent<GameBaseObjectLogic>();
  ASSERT_TRUE(logic);
  EXPECT_EQ(logic->Piece, again);
  EXPECT_EQ(f.CachedCount(kPathA), 0u);

  // A scene object destroyed while it waits is dropped, and a destroyed one in a queue is skipped.
  main->ReleaseObject(again);
  engine::DestroyImmediate(view);
  f.Update();
  EXPECT_EQ(f.WaitingRecycleCount(), 0u);
  auto stale = engine::GameObject::Create("stale");
  f.RecycleGameObject(kPathA, stale);
  engine::DestroyImmediate(stale);
  GameBaseObject* fresh = Make(BlockType::ColorTypeA);
  EXPECT_TRUE(fresh->View);
  EXPECT_EQ(f.CachedCount(kPathA), 0u);

  // Effects never come from a queue.
  auto effect = engine::GameObject::Create("effect");
  f.RecycleGameObject("Prefabs/MatchEffect/Bomb_Effect", effect);
  f.GenGameObject<GameObstacle>("Prefabs/MatchEffect/Bomb_Effect", BlockType::Wood);
  EXPECT_EQ(f.CachedCount("Prefabs/MatchEffect/Bomb_Effect"), 1u);
}

// Each special a level preloads reaches its own class's preload: its effects and sounds are ready before the
// first one fires.
TEST_F(GameObjectFactoryTest, EverySpecialPreloadsItsOwnResources) {
  Build({".."}, true);
  std::vector<std::string> sounds;
  Framework::EventDispatcher::Instance()->AddEventListener(
      ConstData::EventCacheSound, Framework::EventListener([&](Framework::BaseEvent& e) {
        sounds.push_back(static_cast<Framework::EventData&>(e).StringData);
      }));
  for (BlockType special : {BlockType::Rocket, BlockType::Bomb, BlockType::Fly, BlockType::LightBall}) {
    sounds.clear();
    main->Factory().CacheClassRes(special);
    RunFrames(1);  // the bus hands events over on the frame
    EXPECT_FALSE(sounds.empty()) << "block type " << static_cast<int32_t>(special) << " preloads no sound";
  }
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sfx_boosts_cube_cube_boom"), sounds.end())
      << "the light ball's own sounds";
}

TEST_F(GameObjectFactoryTest, RecycleFailureIsRethrownAndTheFrameGoesOn) {
  Build({"..", ".."}, true);
  GameObjectFactory& f = main->Factory();
  f.DontRecycle = [](BlockType) -> bool { throw std::runtime_error("pool broke"); };
  GameBaseObject* piece = Make(BlockType::ColorTypeB);
  try {
    f.RecycleGameObject(piece);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "捕获到异常： pool broke");
  }
  EXPECT_TRUE(LogContains("[RecycleGameObject - 2]  gbo = ColorTypeB, gbo.gameObject = MatchItemB"));

  // Inside a logic frame a release waits for the release step; there the failure is logged, the piece still
  // leaves the board, the other releases run and so does the rest of the frame.
  struct SelfReleasing : GameObstacle {
    SelfReleasing() : GameObstacle(BlockType::Wood) {}
    bool tried = false;
    void GameUpdate(MatchGameMain& m) override {
      if (!std::exchange(tried, true)) m.ReleaseObject(this);
    }
  };
  auto* self = main->AddObject(std::make_unique<SelfReleasing>());
  self->View = engine::GameObject::Create("self");
  auto* other = main->AddObject(std::make_unique<SelfReleasing>());
  other->View = engine::GameObject::Create("other");
  static int recycled;  // the hook is a plain function
  recycled = 0;
  f.DontRecycle = [](BlockType) -> bool {
    if (++recycled == 1) throw std::runtime_error("pool broke");
    return true;
  };
  bool genTaskRan = false;
  main->GenNewItemAfter([&] { genTaskRan = true; }, 1);
  main->LogicUpdate();
  EXPECT_TRUE(LogContains("Release failed at frame 1: 捕获到异常： pool broke"));
  EXPECT_EQ(recycled, 2);
  for (auto& p : main->Objects()) EXPECT_TRUE(p.get() != self && p.get() != other);
  EXPECT_TRUE(genTaskRan);  // the step after the releases
  f.DontRecycle = &ConstData::DontRecycle;
  Clear(0, 0);
  RunUntilSettled();
  EXPECT_TRUE(MatchPieces(0, 0));
}

TEST_F(GameObjectFactoryTest, DummiesKeepTheirSceneObjectAndComeBackInOrder) {
  Build({".."}, true);
  GameObjectFactory& f = main->Factory();
  GameBaseObject* a = f.GenDummyObject();
  GameBaseObject* b = f.GenDummyObject();
  ASSERT_TRUE(a->View);
  EXPECT_FALSE(a->View->activeSelf());
  EXPECT_EQ(a->ObjectType, BlockType::Dummy);
  engine::Ref<engine::GameObject> viewA = a->View;
  f.RecycleDummy(a);
  f.RecycleDummy(b);
  EXPECT_EQ(f.GenDummyObject(), a);  // the oldest first
  EXPECT_EQ(a->View.get(), viewA.get());
  EXPECT_EQ(f.GenDummyObject(), b);
}

// The next board's scene objects made ahead: a cell each, the pieces the layout places and the colours' share with
// a margin, a few a frame; the board takes them as it copies templates, and a later plan keeps only what it uses.
TEST_F(GameObjectFactoryTest, ABoardTakesTheSceneObjectsMadeAheadForIt) {
  const MatchLayoutJson layout = match3_testing::Board({"W...", "....", "#..."});  // 11 cells, a hole, a window
  BoardViewStock::Plan(layout);
  // 12 cells, the window's two pieces (the window, a colour), ten cells filled from four colours: 3 + 1 each.
  EXPECT_EQ(BoardViewStock::Planned(), 12u + 2u + 4u * 4u);
  bool made = false;
  BoardViewStock::MakeThen([&] { made = true; });
  int frames = 0;
  for (; !made && frames < 10; ++frames) RunFrames(1);
  EXPECT_TRUE(made);
  EXPECT_EQ(frames, 1) << "sixteen copies at once, the rest the next frame";
  EXPECT_EQ(BoardViewStock::Count(BoardBlock::ResPath), 12u);

  auto root = engine::GameObject::Create("MatchGame");
  main = std::make_unique<MatchGameMain>();
  main->GameBoard = root;
  main->BuildBoard(layout);
  EXPECT_EQ(BoardViewStock::Count(BoardBlock::ResPath), 0u) << "every cell took one";
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) {
      BoardBlock* bb = main->GetBlock(x, y);
      ASSERT_TRUE(bb && bb->View) << x << " " << y;
      EXPECT_EQ(bb->View->transform()->parent(), root->transform());
      EXPECT_EQ(bb->View->activeInHierarchy(), !bb->IsHole) << x << " " << y << ": shown, as a fresh copy is";
    }
  size_t left = 0;
  for (BlockType c : main->GetBaseBlocks()) left += BoardViewStock::Count(FindBlockTypeRow(c)->resPath);
  EXPECT_LE(left, 17u - 5u) << "the fill took its colours' copies";

  // A plan for a board of plain cells keeps its cells' and colours' copies and drops the window's.
  bool other = false;
  BoardViewStock::Plan(match3_testing::Board({"."}));
  BoardViewStock::MakeThen([&] { other = true; });
  EXPECT_TRUE(other) << "what the plan wants is made already";
  EXPECT_EQ(BoardViewStock::Count(FindBlockTypeRow(static_cast<BlockType>(4002))->resPath), 0u);
  main.reset();
}

}  // namespace
