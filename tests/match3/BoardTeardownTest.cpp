// A board with its views built and torn down again and again, each way it can go: what it made leaves the
// world, and the heap comes back to where it was.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match3/MatchGameData.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

constexpr int32_t kBusiestLayout = 27;  // the most placed obstacles of the shipped layouts

enum class Teardown {
  Destroyed,             // the board object goes with no release first
  ReleasedThenDestroyed, // ReleaseAll, then the board object goes
  RebuiltInPlace,        // the same board builds another level over this one
  SceneObjectDestroyed,  // the scene object holding the board is destroyed by the engine
};

size_t LiveObjects() { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

class BoardTeardownTest : public match3_testing::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    layout = GameResWrapper::GetLayoutData(kBusiestLayout);
    ASSERT_TRUE(layout);
    layout->max_step = 1 << 30;
    // Only errors are kept: a hundred boards' ordinary lines would grow the heap under test.
    engine::Debug::SetOutput([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Error || type == engine::LogType::Exception) log.push_back({type, text});
    });
  }

  // A special on the first colour pieces of every third column, tapped, and the board run into their flight.
  static void FireSpecials(MatchGameMain& m) {
    const BlockType kinds[] = {BlockType::Rocket, BlockType::Bomb, BlockType::Fly};
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t x = m.xMin(); x <= m.xMax() && cells.size() < 3; x += 3)
      for (int32_t y = m.yMin() + 2; y <= m.yMax(); ++y) {
        BoardBlock* bb = m.GetBlock(x, y);
        GameBaseObject* top = bb && !bb->IsHole ? bb->GetFilledObjectFromTop() : nullptr;
        if (!top || !ConstData::IsMatchItem(top->ObjectType)) continue;
        m.ReleaseObject(top);
        MatchDataInBlockJson data;
        data.data_content = static_cast<int32_t>(kinds[cells.size()]);
        m.Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold);
        cells.emplace_back(x, y);
        break;
      }
    for (int i = 0; i < 3; ++i) m.GameUpdate();
    for (auto [x, y] : cells) m.SimClick(x, y);
    for (int i = 0; i < 6; ++i) m.GameUpdate();  // rockets, bomb and fly in the air, effects playing
  }

  MatchGameMain& Play(MatchGameMain& m) {
    GoalStepManager::Instance()->Init(m.Layout());
    match3_testing::RegisterTargetIcons(m.Layout());
    FireSpecials(m);
    return m;
  }

  // One board built, played into its blasts and torn down; the engine's frame then ends.
  void Cycle(Teardown way) {
    switch (way) {
      case Teardown::Destroyed:
      case Teardown::ReleasedThenDestroyed: {
        Build(*layout, true);
        Play(*main);
        if (way == Teardown::ReleasedThenDestroyed) main->ReleaseAll();
        main.reset();
        break;
      }
      case Teardown::RebuiltInPlace: {
        Build(*layout, true);
        Play(*main);
        main->BuildBoard(*layout);
        main.reset();
        break;
      }
      case Teardown::SceneObjectDestroyed: {
        MatchGameData::Instance()->CurLayout = layout;
        auto host = engine::GameObject::Create("MatchGame");
        auto scene = host->AddComponent<MatchGameMain>();
        engine::Application::Tick(1.0f / 30.0f);  // Start builds the level
        ASSERT_TRUE(scene);
        Play(*scene);
        engine::Destroy(host.get());
        break;
      }
    }
    // Deferred destroys; what the board's own OnDestroy destroys goes at the end of the next frame.
    engine::Application::Tick(0.0f);
    engine::Application::Tick(0.0f);
  }

  std::shared_ptr<MatchLayoutJson> layout;
};

TEST_F(BoardTeardownTest, EveryWayOfTearingDownLeavesTheWorldAndTheHeapAsTheyWere) {
  constexpr Teardown kWays[] = {Teardown::Destroyed, Teardown::ReleasedThenDestroyed, Teardown::RebuiltInPlace,
                                Teardown::SceneObjectDestroyed};
  // A first round of each way loads the templates and fills the engine's caches.
  for (Teardown way : kWays) Cycle(way);
  const size_t objects = LiveObjects();
  const size_t heap = HeapInUse();
  constexpr int kBoards = 60;  // a few seconds; each way 15 times
  for (int i = 0; i < kBoards; ++i) {
    Teardown way = kWays[i % std::size(kWays)];
    Cycle(way);
    ASSERT_EQ(LiveObjects(), objects) << "board " << i << ", way " << static_cast<int>(way);
    log.clear();
  }
  // A board's views and pieces weigh a few megabytes; what is left after sixty is allocator slack.
  const size_t after = HeapInUse();
  EXPECT_LT(after, heap + (1u << 20)) << "grew by " << (after - heap) << " bytes over " << kBoards << " boards";
}

}  // namespace
