// Replays of shipped levels at other frame rates: the same seed and the same taps at the same logic frames end on
// the same board, goals, moves and result, with the templates drawn (their clips, their drawn positions) as in
// the game, and the board takes its first tap on the same logic frame.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/core/EventDispatcher.h"
#include "match3/BoardBlock.h"
#include "match3/BoardViewStock.h"
#include "match3/CameraEnter.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "support/BoardTest.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

class FrameRateReplayTest : public engine::testing::EngineTest {
 protected:
  // What a replay comes to: the logic frame the board first took taps, the board every 15 logic frames, the goals
  // and moves at the last logic frame, and the result with the logic frame it was told in.
  struct End {
    int64_t firstFree = -1;
    std::map<int64_t, std::vector<int64_t>> boards;
    std::vector<int64_t> goals;
    int32_t leftStep = -1;
    std::string result;
    int64_t resultFrame = -1;
    bool operator==(const End&) const = default;
  };

  std::vector<int64_t> Board(MatchGameMain& m) const {
    std::vector<int64_t> out{m.FlyGenCount, m.RocketGenCount, m.BombGenCount, m.LightballGenCount};
    for (auto& p : m.Objects()) {
      out.push_back(static_cast<int64_t>(p->ObjectType));
      out.push_back(p->BoardPosX * 100 + p->BoardPosY);
      out.push_back(static_cast<int64_t>(p->CurState));
    }
    return out;
  }

  // `dts`: the drawn frame times, repeated; `tapSeed`: the draw of the taps; `stocked`: the board's scene objects
  // made ahead, as under the transition, and `taken` the cells the board took of them.
  End Replay(int32_t level, const std::vector<float>& dts, uint32_t tapSeed, bool stocked = false,
             size_t* taken = nullptr) {
    engine::Application::ResetForTests();
    engine::Random::InitState(1234);
    auto* configs = MatchConfigManager::Instance();
    configs->InitConfigs();
    const LevelConfigJson* row = configs->GetLevelConfig(level);
    EXPECT_TRUE(row && !row->LevelDiff.empty()) << level;
    if (!row || row->LevelDiff.empty()) return {};
    auto layout = GameResWrapper::GetLayoutData(row->layout);
    EXPECT_TRUE(layout) << level;
    if (!layout) return {};
    MatchGameData::Instance()->CurLevelID = level;
    InGameLevelSubSystem::Instance()->diffId = InGameLevelSubSystem::Instance()->startDiffID = row->LevelDiff.front();
    match3_testing::RegisterTargetIcons(*layout);
    MatchGameData::Instance()->CurLayout = layout;
    size_t made = 0;
    if (stocked) {
      BoardViewStock::Plan(*layout);
      for (int frame = 0; !BoardViewStock::MakeSome(BoardViewStock::kPerFrame); ++frame) EXPECT_LT(frame, 200);
      EXPECT_EQ(BoardViewStock::Planned(), 0u);
      made = BoardViewStock::Count(BoardBlock::ResPath);
    }

    End end;
    MatchGameMain* board = nullptr;
    constexpr int64_t kFrames = 40 + 100 * 4 + 150;
    auto* bus = Framework::EventDispatcher::Instance();
    // A result told past the last logic frame (the last drawn frame may run on past it) is not the replay's.
    auto told = [&](const char* result) {
      if (!end.result.empty() || (board && board->CurFrameCount() > kFrames)) return;
      end.result = result;
      end.resultFrame = board ? board->CurFrameCount() : -1;
    };
    Framework::EventListener won([&](Framework::BaseEvent&) { told("win"); });
    Framework::EventListener lost([&](Framework::BaseEvent&) { told("lose"); });
    bus->AddEventListener(ConstData::EventGameWin, won);
    bus->AddEventListener(ConstData::EventGameLose, lost);

    auto camera = engine::GameObject::Create("GameCamera");
    auto cam = camera->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    camera->transform()->SetLocalPosition(engine::Vector3(0.0f, 5.0f, -10.0f));
    camera->AddComponent<CameraEnter>();
    auto root = engine::GameObject::Create("MatchGame");
    auto scene = root->AddComponent<MatchGameMain>();
    scene->GameCamera = cam;
    scene->GameBoard = root;
    board = scene.get();

    // Taps on cells at logic frames, as a replay gives them, from the level's own draw; the board's input lock
    // is read at the start of each logic frame, where a tap is served.
    std::mt19937 pick(tapSeed);
    const int width = layout->x_max - layout->x_min + 1, height = layout->y_max - layout->y_min + 1;
    // The end is read in the last logic frame: the last drawn frame may run on past it.
    std::function<void()> watch = [&] {
      if (end.firstFree < 0 && !board->IsInputLock()) end.firstFree = board->CurFrameCount();
      if (board->CurFrameCount() % 15 == 0) end.boards[board->CurFrameCount()] = Board(*board);
      if (board->CurFrameCount() == kFrames) {
        for (BlockType bt : board->GoalStepMng().GetLevelTargets()) {
          end.goals.push_back(static_cast<int64_t>(bt));
          end.goals.push_back(board->GoalStepMng().LeftTargetCollect(bt));
          end.goals.push_back(board->GoalStepMng().LeftTargetShow(bt));
        }
        end.leftStep = board->GoalStepMng().LeftStep();
        return;
      }
      board->DelayCall(watch, 1);
    };
    for (size_t tick = 0; board->CurFrameCount() < kFrames; ++tick) {
      if (tick == 1) {  // started (its queues emptied), before the entrance ends
        board->DelayCall(watch, 1);
        for (int i = 0; i < 100; ++i)
          board->SimClickAt(40 + i * 4, layout->x_min + static_cast<int>(pick() % width),
                            layout->y_min + static_cast<int>(pick() % height));
      }
      if (tick % 25 == 0) board->ShakeCamera(tick % 50 == 0);  // drawn-time camera moves
      engine::Random::value();  // what the effects and windows draw in drawn time
      engine::Application::Tick(dts[tick % dts.size()]);
    }
    if (taken) *taken = made - BoardViewStock::Count(BoardBlock::ResPath);
    bus->RemoveEventListener(ConstData::EventGameWin, won);
    bus->RemoveEventListener(ConstData::EventGameLose, lost);
    engine::DestroyImmediate(root.get());
    engine::DestroyImmediate(camera.get());
    return end;
  }
};

std::string Describe(const std::vector<int64_t>& v) {
  std::string out;
  for (int64_t x : v) out += std::to_string(x) + " ";
  return out;
}

TEST_F(FrameRateReplayTest, ShippedLevelsEndTheSameAtAnyFrameRate) {
  const std::vector<std::pair<std::string, std::vector<float>>> rates = {
      {"12 fps", {1 / 12.0f}},  {"20 fps", {1 / 20.0f}}, {"45 fps", {1 / 45.0f}},   {"60 fps", {1 / 60.0f}},
      {"90 fps", {1 / 90.0f}},  {"144 fps", {1 / 144.0f}},
      {"uneven frame times", {1 / 90.0f, 1 / 15.0f, 1 / 40.0f, 1 / 24.0f, 1 / 120.0f, 1 / 11.0f, 1 / 61.0f}},
  };
  // Specials and falling pieces (6, 12, 23), and the first level of the layouts with the mail box and gramophone
  // (37), the candle bomb (38), ring boxes and flower pots (40), birds (41) and a window (42), each with taps
  // drawn from its number; and level 23 with taps whose light balls aim at pieces that moved earlier in the same
  // drawn frame.
  std::vector<std::pair<int32_t, uint32_t>> levels = {{6, 6}, {12, 12}, {23, 23}, {23, 5023}};
  MatchConfigManager::Instance()->InitConfigs();
  for (int32_t layout : {37, 38, 40, 41, 42})
    for (int32_t level = 1; level <= 200; ++level)
      if (const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(level); row && row->layout == layout) {
        levels.emplace_back(level, static_cast<uint32_t>(level));
        break;
      }
  ASSERT_EQ(levels.size(), 9u) << "a layout with obstacles is no level's";
  for (const auto& [level, tapSeed] : levels) {
    const End at30 = Replay(level, {1 / 30.0f}, tapSeed);
    ASSERT_FALSE(at30.boards.empty()) << level;
    EXPECT_EQ(at30.firstFree, 30) << level;
    const auto& last = at30.boards.rbegin()->second;
    EXPECT_GT(last[0] + last[1] + last[2] + last[3], 0) << "level " << level << ": the taps made specials";
    for (const auto& [name, dts] : rates) {
      const End other = Replay(level, dts, tapSeed);
      EXPECT_EQ(other.firstFree, at30.firstFree) << "level " << level << " taps " << tapSeed << " at " << name;
      EXPECT_EQ(other.result, at30.result) << "level " << level << " taps " << tapSeed << " at " << name;
      EXPECT_EQ(other.resultFrame, at30.resultFrame) << "level " << level << " taps " << tapSeed << " at " << name;
      EXPECT_EQ(other.leftStep, at30.leftStep) << "level " << level << " taps " << tapSeed << " at " << name;
      EXPECT_EQ(Describe(other.goals), Describe(at30.goals)) << "level " << level << " taps " << tapSeed << " at " << name;
      int64_t differs = -1;
      for (const auto& [frame, b] : at30.boards) {
        auto same = other.boards.find(frame);
        if (same == other.boards.end() || same->second != b) {
          differs = frame;
          break;
        }
      }
      EXPECT_EQ(differs, -1) << "level " << level << " taps " << tapSeed << " at " << name << " differs from 30 fps at logic frame " << differs;
    }
  }
  engine::Application::ResetForTests();  // the last board is cut off mid-play, with its locks held
}

// A board whose scene objects were made ahead, a few a frame, takes them as it is built and replays as one that
// copies every template in its first frame.
TEST_F(FrameRateReplayTest, ABoardFromCopiesMadeAheadReplaysAsAFreshOne) {
  MatchConfigManager::Instance()->InitConfigs();
  for (int32_t level : {6, 23}) {
    const End fresh = Replay(level, {1 / 60.0f}, static_cast<uint32_t>(level));
    size_t taken = 0;
    const End stocked = Replay(level, {1 / 60.0f}, static_cast<uint32_t>(level), true, &taken);
    EXPECT_GT(taken, 40u) << "level " << level << ": the board took the cells made ahead";
    EXPECT_EQ(BoardViewStock::Count(BoardBlock::ResPath), 0u) << "one made ahead for each cell";
    EXPECT_EQ(stocked, fresh) << "level " << level;
  }
  engine::Application::ResetForTests();
}

}  // namespace
