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
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "ui/match3/MatchTopUI.h"
#include "ui/match3/UIMatchGameMainController.h"
#include "ui/match3/UIMatchVictoryController.h"
#include "economy/UserData.h"
#include "framework/core/ConstDefine.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SdlOffscreen;

class SdlFirstLevelScreenshotTest : public halvory::testing::BootToBoard {
 protected:
  // The screen distance from `at` to the nearest particle drawn by the board's camera; none without particles.
  static std::optional<float> NearestParticle(const MatchGame::MatchGameMain& board, engine::Vector2 at) {
    engine::Camera* cam = board.GameCamera.get();
    if (!cam) return std::nullopt;
    std::optional<float> best;
    for (auto* entry : engine::ui_detail::Registered<engine::ParticleSystem>::All()) {
      engine::ParticleSystem* ps = entry->self();
      if (!ps->gameObject()->activeInHierarchy()) continue;
      for (const auto& p : ps->looks()) {
        const engine::Vector3 world = ps->main.simulationSpace == engine::ParticleSystemSimulationSpace::World
                                          ? p.position
                                          : ps->transform()->TransformPoint(p.position);
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        const float d = std::hypot(s.x - at.x, s.y - at.y);
        if (!best || d < *best) best = d;
      }
    }
    return best;
  }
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
  // Each colour target's icon in the top bar shows the colour of the pieces it counts.
  void ExpectTargetIconsInTheirPiecesColours(const MatchGame::MatchGameMain& board) {
    int checked = 0;
    for (BlockType bt : MatchGame::GoalStepManager::Instance()->GetLevelTargets()) {
      if (!MatchGame::ConstData::IsMatchItem(bt)) continue;
      std::shared_ptr<engine::Sprite> piece;
      for (const auto& p : board.Objects())
        if (p->ObjectType == bt && p->View)
          if (auto r = p->View->GetComponentInChildren<engine::SpriteRenderer>(true); r && r->sprite) piece = r->sprite;
      ASSERT_TRUE(piece) << "no piece of target " << static_cast<int32_t>(bt) << " on the board";
      auto icon = MatchTopUI::Instance->targetGo[bt];
      ASSERT_TRUE(icon);
      engine::Transform* image = icon->transform()->Find("Icon");
      auto [ix, iy] = halvory::testing::RectCentrePixel(image ? image : icon->transform(), kHeight);
      EXPECT_TRUE(SdlOffscreen::Near(screen.At(ix, iy), piece->placeholderColor, 16))
          << "target " << static_cast<int32_t>(bt) << " icon at " << ix << "," << iy << ": " << screen.At(ix, iy) << " for " << piece->placeholderColor;
      ++checked;
    }
    EXPECT_GT(checked, 0) << "the first level asks for no colour";
  }
  // A piece waiting above its generator is not drawn until it enters the board: where it waits, the screen
  // shows no piece colour. Returns how many were checked.
  int ExpectNoWaitingPieceDrawn(const MatchGame::MatchGameMain& board) {
    int checked = 0;
    for (const auto& p : board.Objects()) {
      if (!p->InMask || !p->View || !p->View->activeInHierarchy()) continue;
      const engine::Vector3 world = p->View->transform()->position();
      if (world.y < static_cast<float>(board.yMax()) + 0.6f) continue;  // partly in its cell already
      auto r = p->View->GetComponentInChildren<engine::SpriteRenderer>();
      if (!r || !r->sprite) continue;
      const engine::Vector3 at = board.GameCamera->WorldToScreenPoint(world);
      const int px = static_cast<int>(at.x), py = kHeight - 1 - static_cast<int>(at.y);
      EXPECT_FALSE(SdlOffscreen::Near(screen.At(px, py), r->sprite->placeholderColor, 12))
          << r->sprite->name << " drawn above the board at " << p->BoardPosX << "," << p->BoardPosY;
      ++checked;
    }
    return checked;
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
  ExpectTargetIconsInTheirPiecesColours(*board);
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  {
    // The settings button shows a cog in its difficulty's colour: light on the wheel, the disc in its hole.
    auto* icon = window->transform()->Find("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconNormal");
    ASSERT_TRUE(icon && icon->gameObject()->activeInHierarchy());
    const auto r = halvory::testing::ScreenRect(icon);
    auto at = [&](float fx) {
      return screen.At(static_cast<int>(r[0] + fx * (r[2] - r[0])), kHeight - 1 - static_cast<int>((r[1] + r[3]) / 2));
    };
    const engine::Color32 light{255, 253, 245, 255};
    EXPECT_TRUE(SdlOffscreen::Near(at(0.68f), light, 24)) << "no cog on the settings button";
    EXPECT_FALSE(SdlOffscreen::Near(at(0.5f), light, 24)) << "the settings button's cog has no hole";
  }
  ASSERT_TRUE(MatchTopUI::Instance);
  halvory::testing::ExpectTextsInsideTheirImages(MatchTopUI::Instance->gameObject());
  // The bonus display's gold counter sits clear of the moves.
  MatchTopUI::Instance->StartBonus();
  RunFrames(1);
  {
    auto box = [](engine::Transform* t) {
      engine::Vector3 c[4];
      dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
      return std::pair{c[0], c[2]};
    };
    ASSERT_TRUE(MatchTopUI::Instance->ObjReward && MatchTopUI::Instance->ObjReward->activeInHierarchy());
    const auto [r0, r1] = box(MatchTopUI::Instance->ObjReward->transform());
    const auto [m0, m1] = box(MatchTopUI::Instance->transform()->Find("TopGroup/MovesGroup"));
    EXPECT_TRUE(r0.x >= m1.x || r1.x <= m0.x || r0.y >= m1.y || r1.y <= m0.y) << "the gold counter covers the moves";
    halvory::testing::ExpectTextsInsideTheirImages(MatchTopUI::Instance->gameObject());
  }
  MatchTopUI::Instance->OnGameStart();

  const int32_t starsBefore = UserData::Instance()->GetRes(ResourceId::Coin);
  const int32_t goldBefore = UserData::Instance()->GetRes(ResourceId::Diamond);
  // The bot's taps, at the cells' pixels, until the level is won.
  halvory::testing::PlayerBot bot(1);
  std::string taps;
  int waitingChecked = 0;
  bool blastShot = false;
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
    const int32_t stepsBefore = MatchGame::GoalStepManager::Instance()->LeftStep();
    engine::testing::Tap(engine::Vector2(at.x, at.y));
    RunFrames(4);
    if (!blastShot && MatchGame::GoalStepManager::Instance()->LeftStep() < stepsBefore) {
      // The first blast the board took, in mid-air: its effect's particles are drawn at the tapped group.
      const float cellPixels = std::abs(board->CellToScreen(cell->first + 1, cell->second).x - at.x);
      std::optional<float> nearest;
      for (int f = 0; f < 20 && !nearest; ++f) {
        nearest = NearestParticle(*board, engine::Vector2(at.x, at.y));
        if (!nearest) RunFrames(1);
      }
      Shoot("first-level-blast");
      blastShot = true;
      ASSERT_TRUE(nearest) << "the blast drew no particle";
      EXPECT_LT(*nearest, 3.0f * cellPixels) << "the blast's particles are drawn away from the tapped group";
    }
    for (int f = 0; f < 6; ++f) {
      screen.Draw(engine::DrawList::Main());
      waitingChecked += ExpectNoWaitingPieceDrawn(*board);
      RunFrames(1);
    }
  }
  EXPECT_GT(waitingChecked, 0) << "no piece was seen waiting above the board";
  EXPECT_TRUE(blastShot) << "no tap blasted a group";

  // The banner, the bonus and the window's opening.
  for (int f = 0; f < 60 * 30 && !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); ++f)
    RunFrames(1);
  ASSERT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess), nullptr)
      << "the victory window never opened";
  RunSeconds(1.5f);
  Shoot("first-level-victory");
  halvory::testing::ExpectTextsInsideTheirImages(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess)->gameObject());
  // It draws its three stars in the star's gold, as its picture has them, whatever the win brought.
  for (const char* star : {"Root/Stars/Star1", "Root/Stars/Star2", "Root/Stars/Star3"}) {
    auto [sx, sy] = Centre(UINameConst::UIGameSuccess, star);
    EXPECT_TRUE(SdlOffscreen::Near(screen.At(sx, sy), engine::Color32(0xFF, 0xC8, 0x3D, 255), 60)) << star << ": " << screen.At(sx, sy);
  }

  // The top bar's gold counter, shown while the win is counted, draws the coin: a round picture, not a square
  // of one colour.
  ASSERT_TRUE(MatchTopUI::Instance && MatchTopUI::Instance->ObjReward);
  ASSERT_TRUE(MatchTopUI::Instance->ObjReward->activeInHierarchy());
  engine::Transform* coin = MatchTopUI::Instance->ObjReward->transform()->Find("Icon");
  ASSERT_NE(coin, nullptr);
  const auto c = halvory::testing::ScreenRect(coin);
  const auto [cx, cy] = halvory::testing::RectCentrePixel(coin, kHeight);
  const engine::Color32 corner = screen.At(static_cast<int>(c[0]) + 2, kHeight - 1 - static_cast<int>(c[3]) + 2);
  EXPECT_FALSE(SdlOffscreen::Near(corner, screen.At(cx, cy), 24)) << "the counter's coin is a plain square: " << corner;

  // The win was paid before the window opened: one star and the level's gold; the window shows neither.
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess)->transform()->Find("Root/Rewards"), nullptr);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), starsBefore + 1);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), goldBefore + ConstantUtil::EarnGoldCoinNumber);
  EXPECT_GT(ConstantUtil::EarnGoldCoinNumber, 0);

  // Its button shows its colour beside the label, and its title is drawn in the title's colour.
  auto [bx, by] = Centre(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue");
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(bx - 90, by), engine::Color32(0x2E, 0x7D, 0x32, 255), 6))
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
