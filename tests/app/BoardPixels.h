// Where a board's cells fall on an off-screen frame, and the check that its pieces show their colours there.
#pragma once
#include <gtest/gtest.h>

#include <utility>

#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace halvory::testing {

// A cell's centre in pixels from the top-left of a frame `height` pixels high.
inline std::pair<int, int> CellPixel(const MatchGame::MatchGameMain& board, int32_t x, int32_t y, int height) {
  engine::Vector3 s = board.CellToScreen(x, y);
  return {static_cast<int>(s.x), height - 1 - static_cast<int>(s.y)};
}

// Every base-colour piece shows its atlas colour at its cell's centre; returns how many were checked.
inline int ExpectPiecesInTheirColours(const engine::testing::SdlOffscreen& screen, const MatchGame::MatchGameMain& board,
                                      int height) {
  int checked = 0;
  for (int32_t y = board.yMin(); y <= board.yMax(); ++y)
    for (int32_t x = board.xMin(); x <= board.xMax(); ++x) {
      MatchGame::BoardBlock* cell = board.GetBlock(x, y);
      MatchGame::GameBaseObject* piece = cell ? cell->GetFilledObjectFromTop() : nullptr;
      if (!piece || !piece->View || !MatchGame::ConstData::IsMatchItem(piece->ObjectType)) continue;
      auto renderer = piece->View->GetComponentInChildren<engine::SpriteRenderer>();  // the face shown
      EXPECT_TRUE(renderer && renderer->sprite) << x << "," << y;
      if (!renderer || !renderer->sprite) continue;
      auto [px, py] = CellPixel(board, x, y, height);
      engine::Color32 want = renderer->sprite->placeholderColor;
      EXPECT_TRUE(engine::testing::SdlOffscreen::Near(screen.At(px, py), want, 12))
          << renderer->sprite->name << " at " << x << "," << y << ": " << screen.At(px, py) << " for " << want;
      ++checked;
    }
  return checked;
}

}  // namespace halvory::testing
