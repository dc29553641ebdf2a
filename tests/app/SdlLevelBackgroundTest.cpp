// The board's background as the desktop back end draws it off-screen in the real game: the guide picture on a
// new player's first level, and on the second (entered from home) the home room as it was drawn when the
// player left it. Both frames are kept as PNG files in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "app/HomeLoop.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/media/SpriteRenderer.h"
#include "ui/CameraManager.h"

namespace {

using engine::testing::SdlOffscreen;

class SdlLevelBackgroundTest : public halvory::testing::HomeLoop {
 protected:
  void SetUp() override {
    HomeLoop::SetUp();
    engine::DrawList::Enable(true);
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    HomeLoop::TearDown();
  }
  static engine::SpriteRenderer* Background() {
    engine::Ref<engine::GameObject> camera = engine::GameObject::Find("BGCamera");
    engine::Transform* bg = camera ? camera->transform()->Find("BG") : nullptr;
    return bg ? bg->gameObject()->GetComponent<engine::SpriteRenderer>().get() : nullptr;
  }
  void Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    ASSERT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png"));
  }
  // A pixel of the screen's left edge, half way up: beside the board, where only the background shows.
  engine::Color32 Beside() const { return screen.At(2, kHeight / 2); }
  SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlLevelBackgroundTest, TheFirstLevelShowsTheGuidePictureAndTheSecondTheHomeRoomLeftBehind) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the first level never took taps";
  engine::SpriteRenderer* bg = Background();
  ASSERT_NE(bg, nullptr) << "the match scene has no BGCamera/BG";
  ASSERT_NE(bg->sprite, nullptr);
  EXPECT_EQ(bg->sprite, engine::LoadSprite("Icons/guide_bg")) << "level 1: the guide picture";
  RunFrames(2);
  ASSERT_NO_FATAL_FAILURE(Shoot("level1_background"));
  const engine::Color32 guide = Beside();
  EXPECT_FALSE(SdlOffscreen::Near(guide, engine::Color32(0x1E, 0x1E, 0x28, 255), 6)) << "no picture beside the board";

  // Won, home, and the next level from the level button.
  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30));
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::UIGameSuccess); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([this] {
    if (LiveBoard() && Scene() == SceneType::MatchGame) return true;
    if (Open(UINameConst::GameBegin)) {
      TapButton(UINameConst::GameBegin, "Root/MiddleGroup/ButtonPlay");
    } else if (Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsRunning()) {
      if (HomeTakesTaps()) TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath);
      else TapWindowOverHomeAway();
    }
    return false;
  }, 60 * 90)) << "the second level's board never took taps";
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurLevelCount(), 2);
  bg = Background();
  ASSERT_NE(bg, nullptr);
  auto room = Framework::CameraManager::BGTexture();
  ASSERT_NE(room, nullptr) << "leaving home drew no picture of the room";
  ASSERT_NE(bg->sprite, nullptr);
  EXPECT_EQ(bg->sprite->texture, room) << "level 2: the home room";
  EXPECT_EQ(room->width, kWidth / 2);
  RunFrames(2);
  ASSERT_NO_FATAL_FAILURE(Shoot("level2_background"));
  // The room's picture fills the screen: its own pixel where the screen shows it.
  const engine::Color roomPixel = room->GetPixel(1, room->height / 2);
  EXPECT_TRUE(SdlOffscreen::Near(Beside(), engine::Color32(roomPixel), 24))
      << "beside the board " << Beside() << ", the room there " << engine::Color32(roomPixel);
}

}  // namespace
