// Board test helpers: layouts drawn as rows of text, and a fixture that builds and runs a board.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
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
        b["datas"] = {{{"data_content", 4002}}, {{"data_content", 201}}};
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

}  // namespace match3_testing
