// The first level as the desktop back end draws it off-screen: a new player's boot, the bot's taps at screen
// positions to the win, and the board and the victory window kept as PNG files in the build folder to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/BoardPixels.h"
#include "app/BootToBoard.h"
#include "app/SceneFsm.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "support/InputTesting.h"
#include "support/PlayerBot.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/MatchTopUI.h"
#include "ui/match3/UIMatchGameMainController.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SdlOffscreen;

class SdlFirstLevelScreenshotTest : public halvory::testing::BootToBoard {
 protected:
  void SetUp() override {
    BootToBoard::SetUp();
    engine::DrawList::Enable(true);  // as the desktop back end does before the first scene
    fs::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    BootToBoard::TearDown();
  }
  // The last frame drawn, read back through the drawing device and kept as `name`.png; the file holds what
  // was drawn, pixel for pixel.
  void Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    ASSERT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        differ += SdlOffscreen::Near(shot.GetPixel(x, kHeight - 1 - y), screen.At(x, y), 0) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "pixels read back unlike those drawn in " << path;
    std::printf("screenshot: %s\n", path.c_str());
  }
  std::pair<int, int> Centre(const std::string& windowPath, const std::string& child) {
    auto* window = UIManager::Instance()->GetOpenedWindowByPath(windowPath);
    engine::Transform* t = window ? window->transform()->Find(child) : nullptr;
    EXPECT_NE(t, nullptr) << windowPath << "/" << child;
    return t ? halvory::testing::RectCentrePixel(t, kHeight) : std::pair{0, 0};
  }
  // A shown text sitting on an image fits across it: a wider one spills onto what is around the shape.
  static void ExpectTextsInsideTheirImages(engine::GameObject* root) {
    ASSERT_NE(root, nullptr);
    for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
      engine::Transform* parent = text->transform()->parent();
      if (!parent || !parent->gameObject()->GetComponent<engine::Image>()) continue;
      const float room = static_cast<engine::RectTransform*>(parent)->rect().width;
      EXPECT_LE(text->preferredWidth(), room + 1.0f)
          << root->name << ": \"" << text->text() << "\" on " << parent->gameObject()->name;
    }
  }
  SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlFirstLevelScreenshotTest, TheFirstLevelPlayedByTapsToItsVictoryWindowIsDrawnAndKept) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the board never took taps";
  auto* window = UIMatchGameMainController::Instance.get();
  ASSERT_NE(window, nullptr);
  RunFrames(30);  // the head-up display's opening lands
  Shoot("first-level-board");
  const int cells = (board->xMax() - board->xMin() + 1) * (board->yMax() - board->yMin() + 1);
  EXPECT_GE(halvory::testing::ExpectPiecesInTheirColours(screen, *board, kHeight), cells / 2);
  ExpectTextsInsideTheirImages(window->gameObject());
  ASSERT_TRUE(MatchTopUI::Instance);
  ExpectTextsInsideTheirImages(MatchTopUI::Instance->gameObject());

  // The bot's taps, at the cells' pixels, until the level is won.
  halvory::testing::PlayerBot bot(1);
  std::string taps;
  const int32_t budget = MatchGame::GoalStepManager::Instance()->TotalStep + 10;
  for (int32_t tap = 0; !window->IsWin(); ++tap) {
    ASSERT_LT(tap, budget) << "no win; taps: " << taps;
    ASSERT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIAddFiveStep), nullptr)
        << "the level was lost; taps: " << taps;
    std::optional<std::pair<int32_t, int32_t>> cell;
    for (int f = 0; f < 1200 && !window->IsWin() && !(halvory::testing::BoardQuiet(*board) && (cell = bot.Choose(*board)));
         ++f) {
      RunFrames(1);
      FollowGuide();  // a tutorial step holds the board until its hole is tapped
    }
    if (window->IsWin()) break;
    ASSERT_TRUE(cell) << "the board never took a tap again; taps: " << taps;
    taps += fmt::format(" {}_{}", cell->first, cell->second);
    const engine::Vector3 at = board->CellToScreen(cell->first, cell->second);
    engine::testing::Tap(engine::Vector2(at.x, at.y));
    RunFrames(4);
    if (tap == 0) Shoot("first-level-blast");
  }

  // The banner, the bonus and the window's opening.
  for (int f = 0; f < 60 * 30 && !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); ++f)
    RunFrames(1);
  ASSERT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess), nullptr)
      << "the victory window never opened";
  RunSeconds(1.5f);
  Shoot("first-level-victory");
  ExpectTextsInsideTheirImages(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess)->gameObject());
  // Its three stars are drawn in the star's gold at their centres.
  for (const char* star : {"Root/Stars/Star1", "Root/Stars/Star2", "Root/Stars/Star3"}) {
    auto [sx, sy] = Centre(UINameConst::UIGameSuccess, star);
    EXPECT_TRUE(SdlOffscreen::Near(screen.At(sx, sy), engine::Color32(0xFF, 0xC8, 0x3D, 255), 60))
        << star << ": " << screen.At(sx, sy);
  }

  // Its button shows its colour beside the label, and its title is drawn in the title's colour.
  auto [bx, by] = Centre(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue");
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(bx - 90, by), engine::Color32(0x3C, 0xB0, 0x43, 255), 6))
      << screen.At(bx - 90, by);
  auto [tx, ty] = Centre(UINameConst::UIGameSuccess, "Root/Title");
  EXPECT_GT(screen.Count(tx - 140, ty - 18, tx + 140, ty + 18, engine::Color32(0x1E, 0x84, 0x49, 255), 40), 50)
      << "no title glyphs";

  // The button answers a tap where it is drawn: the window closes and the player leaves the level.
  engine::testing::Tap(engine::Vector2(static_cast<float>(bx), static_cast<float>(kHeight - 1 - by)));
  for (int f = 0; f < 60 * 10 && SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::MatchGame; ++f)
    RunFrames(1);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess), nullptr);
  ASSERT_TRUE(SceneFsm::mInstance);
  EXPECT_NE(SceneFsm::mInstance->GetCurrSceneType(), SceneType::MatchGame);
}

}  // namespace
