// Board test helpers: layouts drawn as rows of text, and a fixture that builds and runs a board.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/media/MediaCommon.h"
#include "framework/core/StackLock.h"
#include "match3/MatchGameMain.h"
#include "support/EngineTest.h"

namespace match3_testing {
using namespace MatchGame;

// Rows of text from the top: '.' a cell to fill, '#' a hole, 'W' a window (top layer) over a colour piece,
// 'G' a forced generator.
inline MatchLayoutJson Board(const std::vector<std::string>& rows, nlohmann::json extraBlocks = nlohmann::json::array()) {
  nlohmann::json blocks = nlohmann::json::array();
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      char c = rows[r][x];
      nlohmann::json b = {{"x", x}, {"y", h - 1 - r}, {"block_type", c == '#' ? -1 : 0}, {"is_new_gate", c == 'G'}};
      if (c == 'W') {
        b["block_type"] = 1;
        b["datas"] = {{{"data_content", 4002}, {"data_sub_param", "1_1_206_10_0"}}, {{"data_content", 201}}};
      }
      blocks.push_back(b);
    }
  for (auto& b : extraBlocks) blocks.push_back(b);
  nlohmann::json j = {{"x_min", 0}, {"x_max", w - 1}, {"y_min", 0}, {"y_max", h - 1}, {"color_count", 4},
                      {"max_step", 20}, {"blocks", blocks}, {"level_target", {{"201", 5}}}};
  return ReadLayout(j.dump(), "test");
}

class BoardTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(42);
  }
  void Build(const std::vector<std::string>& rows, bool views = false) { Build(Board(rows), views); }
  void Build(const MatchLayoutJson& layout, bool views = false) {
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = views;
    main->BuildBoard(layout);
  }
  void Clear(int x, int y) {
    BoardBlock* bb = main->GetBlock(x, y);
    main->ReleaseObject(bb->GetObjectFillLayer(BlockType::MatchLayer));
  }
  bool Settled() const {
    for (auto& p : main->Objects())
      if (p->CurState != GameBaseObjectCurrentState::Normal) return false;
    for (auto* gate : main->Gates())
      if (!gate->GeneratedObjs().empty()) return false;
    return true;
  }
  void RunUntilSettled(int maxFrames = 200) {
    // Two quiet frames in a row: a cell emptied at the end of one frame is pulled in the next.
    for (int i = 0, quiet = 0; i < maxFrames; ++i) {
      main->LogicUpdate();
      quiet = Settled() ? quiet + 1 : 0;
      if (quiet >= 2 && i > 2) return;
    }
    FAIL() << "board did not settle";
  }
  int MatchPieces(int x, int y) const {
    auto* p = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer);
    return p && p->CurState == GameBaseObjectCurrentState::Normal && p->BoardPosX == x && p->BoardPosY == y;
  }
  std::unique_ptr<MatchGameMain> main;
};

// Where the tests' target icons sit: every target of the layout flies here.
inline const engine::Vector3 kTargetIcon{4.0f, 14.0f, 0.0f};

// The fly-in points of a layout's targets, as the in-level window registers them.
inline void RegisterTargetIcons(const MatchLayoutJson& layout) {
  for (const auto& [bt, count] : layout.level_target)
    GoalStepManager::Instance()->RegisterFlyToPos(static_cast<BlockType>(bt), kTargetIcon);
}

// A level that plays: the goals are set up from the layout and its targets have their icons; whatever the
// scenario took it gives back once the board has settled.
class BoardScenarioTest : public BoardTest {
 protected:
  void TearDown() override {
    for (int i = 0; main && i < 60 && !Framework::StackLock::Ledger().empty(); ++i) main->GameUpdate();
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    BoardTest::TearDown();
  }
  void Play(const MatchLayoutJson& layout, bool views = false) {
    Build(layout, views);
    GoalStepManager::Instance()->Init(main->Layout());
    RegisterTargetIcons(main->Layout());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->GameUpdate();
  }
  GameBaseObject* Top(int x, int y) const { return main->GetBlock(x, y)->GetFilledObjectFromTop(); }
  GameMatchItem* ItemAt(int x, int y) const { return main->GetMatchItemAt(x, y); }
  BlockType TypeAt(int x, int y) const {
    GameBaseObject* p = Top(x, y);
    return p ? p->ObjectType : BlockType::Empty;
  }
};

// A scenario whose templates play: the media requests are recorded, and a step is one logic frame and then one
// drawn frame of the same length, in which the templates' clips raise their events.
class BoardMediaTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    engine::MediaRequestLog::SetRecording(true);
  }
  void TearDown() override {
    BoardScenarioTest::TearDown();
    engine::MediaRequestLog::SetRecording(false);
  }
  void Step() {
    main->GameUpdate();
    RunFrames(1, 1.0f / 30.0f);
  }
};

// Rows from the top: 'A'..'F' a fixed colour 201..206, 'x' a checker of B and C that never joins its
// neighbours, '#' a hole, '.' a cell the bag fills, 'W' a window over A, 'H' honey over A, 'O' a wood
// obstacle of one level, 'g' grass (level 2) under A, 'l' grass of level 1 under A, 'f' flower ground under A,
// 'b' a bird, 'e' an egg, 'v' a vase, 'p' a pig, 'r' a ring box, 't' a flower pot.
inline MatchLayoutJson Level(const std::vector<std::string>& rows, nlohmann::json targets = {{"201", 50}}, int max_step = 30) {
  nlohmann::json blocks = nlohmann::json::array();
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      char c = rows[r][x];
      const int y = h - 1 - r;
      nlohmann::json b = {{"x", x}, {"y", y}, {"block_type", c == '#' ? -1 : 0}};
      if (c == 'x') c = (x + y) % 2 ? 'B' : 'C';
      auto datum = [](int type, int param = 0) { return nlohmann::json{{"data_content", type}, {"data_param", param}}; };
      // One cell, collecting ten of a colour these boards never hold.
      const nlohmann::json kOneCellWindow = {{"data_content", 4002}, {"data_sub_param", "1_1_206_10_0"}};
      nlohmann::json datas = nlohmann::json::array();
      if (c >= 'A' && c <= 'F') datas.push_back(datum(201 + (c - 'A')));
      if (c == 'W') datas = nlohmann::json::array({kOneCellWindow, datum(201)});
      if (c == 'H') datas = nlohmann::json::array({datum(3002), datum(201)});
      if (c == 'g' || c == 'l') datas = nlohmann::json::array({datum(10, c == 'g' ? 2 : 1), datum(201)});
      if (c == 'f') datas = nlohmann::json::array({datum(11), datum(201)});
      if (c == 'O') datas.push_back(datum(220, 1));
      static constexpr std::pair<char, int> kOnePieces[] = {{'b', 240}, {'e', 223}, {'v', 227}, {'p', 235}, {'r', 241}, {'t', 243}};
      for (auto [letter, type] : kOnePieces)
        if (c == letter) datas.push_back(datum(type));
      if (!datas.empty()) {
        b["block_type"] = 1;
        b["datas"] = datas;
      }
      blocks.push_back(b);
    }
  nlohmann::json j = {{"x_min", 0},         {"x_max", w - 1},         {"y_min", 0},      {"y_max", h - 1},
                      {"color_count", 4}, {"max_step", max_step}, {"blocks", blocks}, {"level_target", targets}};
  return ReadLayout(j.dump(), "test");
}

}  // namespace match3_testing
