// Board cells: generators at the column tops, straight and diagonal pulls, refill, and the factory's rules.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/BlockTypeTable.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchSpriteView.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

// Small boards are built from text maps, chosen cells are emptied, and logic frames run until
// nothing moves. The tests then look at which cells hold pieces again and how many objects the
// game owns. The first text row is the highest y, a hash is a hole, W is a window and G a forced
// generator. A board has to be built before cells are cleared, and the cells may be read for
// pieces only once it has settled. Other tests call the factory and the layout reader directly.
class BoardGravityTest : public match3_testing::BoardTest {};

using match3_testing::Board;

TEST_F(BoardGravityTest, GeneratorsSitOnTheFirstCellBelowHolesAndCellsAskPastHoles) {
  Build({"#..",
         "#.#",
         "...",
         "..."});
  EXPECT_FALSE(main->GetBlock(0, 3)->IsGenerator());
  EXPECT_FALSE(main->GetBlock(0, 2)->IsGenerator());
  // Column 0 has holes at y = 3 and y = 2, so its generator is the first real cell below them.
  // Column 2 also has a hole, but with a cell above it, so its generator stays at the top.
  EXPECT_TRUE(main->GetBlock(0, 1)->IsGenerator());
  EXPECT_TRUE(main->GetBlock(1, 3)->IsGenerator());
  EXPECT_TRUE(main->GetBlock(2, 3)->IsGenerator());
  EXPECT_EQ(main->Gates().size(), 3u);
  // (2,1) looks past the hole at (2,2) for its straight source, then up-left.
  const auto& ask = main->GetBlock(2, 1)->AskPriority();
  // There is no column 3, so the up-right source is left out and not stored as null. The order
  // matters, as the straight source comes first.
  ASSERT_EQ(ask.size(), 2u);
  EXPECT_EQ(ask[0], main->GetBlock(2, 3));
  EXPECT_EQ(ask[1], main->GetBlock(1, 2));
  EXPECT_TRUE(main->GetBlock(0, 3)->AskPriority().empty());
  // 2 + 1 + 3 + 3 cells from the top row down.
  EXPECT_EQ(main->Objects().size(), 9u);  // every non-hole cell filled at build
}

TEST_F(BoardGravityTest, ColumnRefillsFromItsGenerator) {
  Build({"...", "...", "...", "..."});
  size_t before = main->Objects().size();
  Clear(1, 0);
  Clear(1, 2);
  RunUntilSettled();
  for (int y = 0; y < 4; ++y) EXPECT_TRUE(MatchPieces(1, y)) << y;
  // Two pieces were removed and two generated, so none was lost or made in excess on the way.
  EXPECT_EQ(main->Objects().size(), before);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(BoardGravityTest, PiecesSlideRoundAHoleAndUnderABlockedCell) {
  // The cells under the hole and under the window have no straight source: they fill diagonally.
  Build({".#.",
         "...",
         ".W.",
         "..."});
  Clear(1, 2);
  Clear(1, 0);
  RunUntilSettled();
  EXPECT_TRUE(MatchPieces(1, 2));
  EXPECT_TRUE(MatchPieces(1, 0));
  // The refill has to go round the window without moving or replacing it.
  EXPECT_TRUE(main->GetBlock(1, 1)->Contains(BlockType::Window));
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(BoardGravityTest, ForcedGeneratorFeedsTheCellsUnderAHole) {
  Build({"...",
         ".#.",
         ".G.",
         "..."});
  // Column 1 already has its top cell at y = 3, so without the G mark this cell below the hole
  // would not be a generator.
  EXPECT_TRUE(main->GetBlock(1, 1)->IsGenerator());
  Clear(1, 1);
  Clear(1, 0);
  RunUntilSettled();
  EXPECT_TRUE(MatchPieces(1, 1));
  EXPECT_TRUE(MatchPieces(1, 0));
}

TEST_F(BoardGravityTest, SameSeedSameBoard) {
  auto run = [this] {
    // The seed is set before the build because the first fill draws random pieces too, not only
    // the refill.
    engine::Random::InitState(7);
    Build({"....", "....", "....", "...."});
    for (int x = 0; x < 4; ++x) Clear(x, 1);
    RunUntilSettled();
    // Read row by row from the bottom. Each piece is used without a null check, so the board must
    // have settled with every cell filled.
    std::vector<int32_t> grid;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) grid.push_back(static_cast<int32_t>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)->ObjectType));
    return grid;
  };
  // Each run seeds and builds for itself, so it does not matter which of the two arguments is
  // evaluated first.
  EXPECT_EQ(run(), run());
}

TEST_F(BoardGravityTest, FactoryRules) {
  Build({"..", ".."});
  GameObjectFactory& f = main->Factory();
  MatchDataInBlockJson part;
  part.data_param = 1;
  // A part with position number 1 yields no object of its own, and the same type with number 0
  // below does.
  EXPECT_EQ(f.GetGameObject(233, 0, 0, part, GameBaseObjectAppearState::Hold), nullptr);
  size_t count = main->Objects().size();
  part.data_param = 0;
  GameBaseObject* bush = f.GetGameObject(233, 5, 5, part, GameBaseObjectAppearState::Hold);
  ASSERT_NE(bush, nullptr);
  // IDs come from one counter. Asking for one by hand uses it up, so the next piece skips it.
  int32_t gap = f.GenAID();
  GameBaseObject* next = f.GetGameObject(201, 5, 6, part, GameBaseObjectAppearState::Appear);
  EXPECT_EQ(gap, bush->ID + 1);
  EXPECT_EQ(next->ID, gap + 1);
  EXPECT_EQ(main->Objects().size(), count + 2);

  // The type has a name in the table but no class to build, so the factory logs it and answers
  // null. Callers have to expect that.
  EXPECT_EQ(f.GetGameObject(247, 0, 0, part, GameBaseObjectAppearState::Hold), nullptr);
  EXPECT_TRUE(LogContains("uncode Gen GameBaseObject type BirdNest"));

  GameBaseObject* dummy = f.GenDummyObject();
  f.RecycleDummy(dummy);
  // A recycled dummy is kept and handed out again, so nobody may hold on to one after giving it
  // back.
  EXPECT_EQ(f.GenDummyObject(), dummy);
  f.RecycleGameObject(nullptr);
  EXPECT_TRUE(LogContains("[RecycleGameObject - 1]  gbo = null"));
}

TEST_F(BoardGravityTest, EveryPieceTemplateShowsItsOwnSprite) {
  // Made directly and without a board, since the first half needs only the factory.
  main = std::make_unique<MatchGameMain>();
  std::set<const engine::Sprite*> seen;
  int count = 0;
  const BlockTypeRow* rows = BlockTypeRows(count);
  for (int i = 0; i < count; ++i) {
    std::string path = rows[i].resPath;
    // Searching backwards from index 0 can match only at the start, so this is a prefix test. Rows
    // with other paths are skipped.
    if (path.rfind("Prefabs/Match/", 0) != 0) continue;
    auto go = main->Factory().LoadGameObject(path);
    ASSERT_TRUE(go) << path;
    EXPECT_EQ(go->layer, ConstData::MatchLayer);
    auto renderer = go->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_TRUE(renderer && renderer->sprite) << path;
    EXPECT_TRUE(seen.insert(renderer->sprite.get()).second) << path << " shares a sprite";
  }
  // A lower bound, so that the test cannot pass because the loop skipped nearly every row.
  EXPECT_GE(seen.size(), 37u);

  // A board with scene objects: generator cells show their mask.
  main->BuildBoard(Board({"#.", ".."}));
  // Cell 0, 0 lies below a hole and is the generator of its column. Cell 1, 0 has a real cell
  // above it and shows no mask, and the hole hides its whole view.
  EXPECT_TRUE(main->GetBlock(0, 0)->View->transform()->Find("mask")->gameObject()->activeSelf());
  EXPECT_FALSE(main->GetBlock(1, 0)->View->transform()->Find("mask")->gameObject()->activeSelf());
  EXPECT_FALSE(main->GetBlock(0, 1)->View->activeSelf());
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

// A failure inside one logic frame (a piece, a release) is logged and the frame's other passes still run.
TEST_F(BoardGravityTest, FrameDriverLogsAFailureAndGoesOn) {
  struct Faulty : GameObstacle {
    Faulty() : GameObstacle(BlockType::Wood) {}
    // Throws in every logic frame, so each frame up to the settled board has to survive it.
    void GameUpdate(MatchGameMain&) override { throw std::runtime_error("piece broke"); }
  };
  Build({"..", ".."});
  main->AddObject(std::make_unique<Faulty>());
  // The emptied cell can fill only if the dropping still runs in the frames where the piece fails.
  Clear(0, 0);
  RunUntilSettled();
  EXPECT_TRUE(LogContains("Piece update failed at frame 1: piece broke"));
  EXPECT_TRUE(MatchPieces(0, 0));
}

TEST_F(BoardGravityTest, RefusedLayoutDoesNotReachTheBoard) {
  // drop_dir is refused when the layout is read, so no build fails half-way.
  nlohmann::json j = {{"x_min", 0}, {"x_max", 0}, {"y_min", 0}, {"y_max", 0}, {"drop_dir", 2}, {"color_count", 4},
                      {"max_step", 5}, {"blocks", {{{"x", 0}, {"y", 0}}}}, {"level_target", {{"201", 1}}}};
  // The reader throws on the text alone, before any game or board exists in this test.
  EXPECT_THROW(ReadLayout(j.dump(), "L"), std::runtime_error);
}

}  // namespace
