// A returning player's home with stars to spend, for the decoration tests that run the real game: the boot,
// the landing home, and taps on the decoration window where it draws them.
#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BoardPixels.h"
#include "app/PlayerSession.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Scene.h"
#include "home/RoomManager.h"
#include "home/story/StorySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/windows/UITouchMaskController.h"

namespace halvory::testing {

// With 10101 and 10103 owned, 10106 opens: a node of several prices, sold for stars.
constexpr int32_t kDecorationNode = 10106;

class DecorationHome : public PlayerSession {
 protected:
  // A new player's first boot reaches the first level; the save then holds six passed levels, the room's first
  // nodes and 40 stars, and the next run starts home.
  bool BootHomeWithStars() {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
    Room* room = RoomManager::Instance()->GetRoom(1);
    if (!room) return false;
    room->BuyNode(10101);
    room->BuyNode(10103);
    room->UpdateCurrentSuggestNode();
    UserData::Instance()->SetRes(ResourceId::Coin, 40);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    AfterNewProcess();
    return LandHome();
  }
  // What a test sets up again in the new process before it boots.
  virtual void AfterNewProcess() {}
  bool LandHome() {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    int quiet = 0;
    int64_t lastSkip = -1000;
    return RunUntil([&] {
      // A story that waits on the first visit home (and the name window it opens) is skipped by the back key.
      const bool story = StorySubSystem::Instance()->IsShowing() ||
                         UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow);
      if (story && engine::Time::frameCount() - lastSkip >= 30) {
        lastSkip = engine::Time::frameCount();
        engine::testing::PressKey(engine::KeyCode::Escape);
      }
      const bool home = Scene() == SceneType::Home && UIDecorationMainController::Instance &&
                        UIMainGroupController::Instance && !GuideSubSystem::Instance()->IsRunning() && ShownWindows() <= 3;
      quiet = home ? quiet + 1 : 0;
      return quiet >= 90;
    }, 60 * 40) || [] {
      std::string open;
      for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max); ++layer)
        for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
          if (w) open += " " + w->WindowName() + (w->gameObject()->activeInHierarchy() ? "+" : "-");
      ADD_FAILURE() << "home not reached: windows " << UIManager::Instance()->GetCurWindowCount() << open << ", story "
                    << StorySubSystem::Instance()->IsShowing() << ", guide " << GuideSubSystem::Instance()->IsRunning();
      return false;
    }();
  }
  // Windows on screen (a story window closed after its story stays loaded, hidden).
  static int ShownWindows() {
    int shown = 0;
    for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max); ++layer)
      for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
        shown += w && w->gameObject()->activeInHierarchy() ? 1 : 0;
    return shown;
  }
  static UIDecorationMainController* Deco() { return UIDecorationMainController::Instance.get(); }
  static std::string BubblePath(int32_t id) {
    UIBubble* b = Deco() ? Deco()->Bubble(id) : nullptr;
    return b ? "ScreenOrigin/" + b->Name() + "/PlaceBg" : std::string();
  }
  // Taps once the window lets taps through again.
  bool TapWhenFree(const std::string& path) {
    return RunUntil([] { return UITouchMaskController::OutstandingRequests() == 0; }, 120) &&
           TapButton(UINameConst::UIDecorationMain, path);
  }
};

// The same home with each frame's draw list built, also after a restart, and the screenshot folder made: for
// tests that read drawn frames.
class DrawnDecorationHome : public DecorationHome {
 protected:
  void SetUp() override {
    DecorationHome::SetUp();
    engine::DrawList::Enable(true);
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    DecorationHome::TearDown();
  }
  void AfterNewProcess() override { engine::DrawList::Enable(true); }
  // The frame as drawn now, kept as <name>.png in the screenshot folder.
  void Shoot(const std::string& name) {
    engine::DrawList::Main().Build();
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
  }
  // The save kept, then a new process over the same data drawing on a screen of w x h and landed home; null,
  // after a failure, when it did not land.
  std::unique_ptr<engine::testing::SdlOffscreen> RestartHomeOnAScreen(int w, int h) {
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) {
      ADD_FAILURE() << "the save was not kept";
      return nullptr;
    }
    NewProcessOnTheSameData();
    auto shot = std::make_unique<engine::testing::SdlOffscreen>(w, h);
    if (!shot->ok()) {
      ADD_FAILURE() << shot->error();
      return nullptr;
    }
    shot->Start();
    return LandHome() ? std::move(shot) : nullptr;
  }
  engine::testing::SdlOffscreen screen{kWidth, kHeight};
};

}  // namespace halvory::testing
