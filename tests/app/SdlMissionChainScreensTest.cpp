// The mission chain as a returning player meets it on home, drawn off-screen by the desktop back end: the
// panel, its window with the rows and their bubbles, the help, and the windows a finished mission opens; the
// pictures are kept in the screenshot folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "support/InputTesting.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "ui/missionchain/MissionChainRewardWindow.h"
#include "ui/missionchain/UIMissionChainController.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "match3/MatchConfigManager.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageManager;

class SdlMissionChainScreensTest : public halvory::testing::DrawnDecorationHome {
 protected:
  static StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<StorageM3Game>(); }
  // A returning player past the chain's first level, home again; `prepare` changes the save before.
  bool HomeWithTheChain(const std::function<void()>& prepare = nullptr) {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    M3()->SetPlayedLevelCount(30);
    if (!Restart()) return false;
    if (prepare) {
      prepare();
      if (!Restart()) return false;
    }
    return true;
  }
  bool Restart() {
    auto* storage = StorageManager::Instance();
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);
    return LandHome();
  }
};

// A window named by its path, once it is open and shown.
UIWindow* Shown(const std::string& path) {
  UIWindow* w = UIManager::Instance()->GetOpenedWindowByPath(path);
  return w && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

engine::Image* ImageAt(engine::Transform* root, const std::string& path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<engine::Image>().get() : nullptr;
}

std::string TextAt(engine::Transform* root, const std::string& path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  return text ? text->text() : "";
}

// An image on screen draws a picture of the atlas, not its placeholder shape.
void ExpectDrawn(engine::Transform* root, const std::string& path) {
  engine::Image* image = ImageAt(root, path);
  ASSERT_NE(image, nullptr) << path;
  EXPECT_TRUE(image->gameObject()->activeInHierarchy()) << path << " is not shown";
  ASSERT_TRUE(image->sprite()) << path << " has no picture";
  EXPECT_TRUE(image->sprite()->texture) << path << ": " << image->sprite()->name << " is a plain placeholder";
}

// A row's panel and, as its state has them, its lock, reward or finished mark are drawn pictures lying side by
// side, none over another.
void ExpectRowReadable(engine::Transform* row, int state) {
  const std::string group = state == 0 ? "FinishGroup" : "NormalGroup";
  ExpectDrawn(row, group);
  std::vector<std::string> parts;
  if (state == 0) {
    ExpectDrawn(row, "FinishGroup/Mark");
    parts.insert(parts.end(), {"FinishGroup/Done", "FinishGroup/Mark"});
  } else {
    for (const char* part : {"NormalGroup/ImageLock", "NormalGroup/RewardCoin", "NormalGroup/RewardChest",
                             "NormalGroup/RewardIcon"})
      if (row->Find(part) && row->Find(part)->gameObject()->activeInHierarchy()) parts.push_back(part);
  }
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) halvory::testing::ExpectNoOverlap(row->Find(parts[i]), row->Find(parts[j]));
}

// Home's panel opens the chain's window: its help sign, clock, each step's mark, the locks of the steps to come
// and every reward are drawn pictures, the reward of a row its resource's own icon.
TEST_F(SdlMissionChainScreensTest, TheChainWindowDrawsItsSignsStepMarksLocksAndEachRewardsOwnIcon) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(HomeWithTheChain());
  RunFrames(60);
  auto* home = UIMainGroupController::Instance->MissionChainPart();
  ASSERT_NE(home, nullptr) << "home shows no mission chain";
  Shoot("mission-chain-home");
  // The entrances down home's sides stand clear of the panel.
  for (const char* side : {"Root/LeftGroup", "Root/RightGroup"}) {
    engine::Transform* group = UIMainGroupController::Instance->transform()->Find(side);
    ASSERT_NE(group, nullptr) << side;
    for (int i = 0; i < group->childCount(); ++i)
      if (group->GetChild(i)->gameObject()->activeInHierarchy())
        halvory::testing::ExpectNoOverlap(home->transform(), group->GetChild(i));
  }
  const auto [x, y] = halvory::testing::RectCentrePixel(home->transform(), kHeight);
  engine::testing::Tap(engine::Vector2(static_cast<float>(x), static_cast<float>(kHeight - 1 - y)));
  ASSERT_TRUE(RunUntil([] { return Shown(UINameConst::UIMissionChain) != nullptr; }, 120)) << "the panel opens no window";
  RunFrames(90);
  Shoot("mission-chain-window");
  auto* window = dynamic_cast<UIMissionChainController*>(Shown(UINameConst::UIMissionChain));
  ASSERT_NE(window, nullptr);
  engine::Transform* root = window->transform();
  ExpectDrawn(root, "Root/MiddleGroup/ButtonHelp");
  ExpectDrawn(root, "Root/MiddleGroup/TimeGroup/Clock");
  ExpectDrawn(root, "Root/MiddleGroup/Slider/TargetIcon");
  ASSERT_EQ(window->Missions().size(), 3u) << "the first chain has three missions";
  for (const auto& item : window->Missions()) {
    SCOPED_TRACE("mission " + std::to_string(item->_data->order));
    engine::Transform* row = item->_go->transform();
    ExpectDrawn(row, item->state == 1 ? "NumGroup/NormalGroup/ep_UI_Available" : "NumGroup/NormalGroup");
    if (item->state == 2) ExpectDrawn(row, "NormalGroup/ImageLock");
    ExpectRowReadable(row, item->state);
  }
  // Nothing collected yet: the window's bar, and home's below it, are empty.
  for (engine::Transform* fill : {root->Find("Root/MiddleGroup/Slider/Fill"), home->transform()->Find("Slider/Fill")}) {
    ASSERT_NE(fill, nullptr);
    const auto r = halvory::testing::ScreenRect(fill);
    EXPECT_LT(r[2] - r[0], 1.0f) << fill->parent()->gameObject()->name << " is drawn full at 0/30";
  }
  // The shipped chain pays 100 coins, 5 lives, then a chest.
  struct Reward {
    int order;
    const char* node;
    const char* picture;
  };
  for (const Reward& r : {Reward{1, "NormalGroup/RewardCoin/Icon", "icon_coin"},
                          Reward{2, "NormalGroup/RewardIcon/Icon", "icon_energy_ribbon"},
                          Reward{3, "NormalGroup/RewardChest/Box", "chest_box"}}) {
    engine::Transform* row = window->Missions()[3 - r.order]->_go->transform();
    ExpectDrawn(row, r.node);
    ASSERT_TRUE(ImageAt(row, r.node)->sprite());
    EXPECT_EQ(ImageAt(row, r.node)->sprite()->name, r.picture) << "mission " << r.order;
  }
  // A tap on the help sign shows the help, with its clock drawn too.
  ASSERT_TRUE(TapButton(UINameConst::UIMissionChain, "Root/MiddleGroup/ButtonHelp"));
  ASSERT_TRUE(RunUntil([] { return Shown(UINameConst::UIMissionChainHelp) != nullptr; }, 180)) << "no help";
  RunFrames(90);
  Shoot("mission-chain-help");
  ExpectDrawn(Shown(UINameConst::UIMissionChainHelp)->transform(), "Root/MiddleGroup/TimeGroup/Clock");
  // Further on, the finished steps carry the tick the chain's tip shows.
  M3()->SetCurMissionChainOrder(3);
  ASSERT_TRUE(Restart());
  ASSERT_NE(UIManager::Instance()->OpenWindow(UINameConst::UIMissionChain), nullptr);
  RunFrames(90);
  Shoot("mission-chain-window-3");
  window = dynamic_cast<UIMissionChainController*>(Shown(UINameConst::UIMissionChain));
  ASSERT_NE(window, nullptr);
  int finished = 0;
  for (const auto& item : window->Missions())
    if (item->state == 0) {
      ++finished;
      ExpectDrawn(item->_go->transform(), "NumGroup/FinishGroup");
      ExpectRowReadable(item->_go->transform(), 0);
      EXPECT_EQ(TextAt(item->_go->transform(), "FinishGroup/Done"), "Completed");
    }
  EXPECT_EQ(finished, 2);
  // The chest's bubble waits for a tap on the chest, clear of the title, and the next touch puts it away.
  const std::string bubble = "Root/MiddleGroup/Slider/RewardChest/BubbleBoxGroup";
  EXPECT_FALSE(window->transform()->Find(bubble)->gameObject()->activeInHierarchy()) << "the bubble covers the title";
  ASSERT_TRUE(TapButton(UINameConst::UIMissionChain, "Root/MiddleGroup/Slider/RewardChest"));
  RunFrames(30);
  Shoot("mission-chain-window-chest");
  EXPECT_TRUE(window->transform()->Find(bubble)->gameObject()->activeInHierarchy()) << "the chest's tap shows nothing";
  ASSERT_TRUE(TapButton(UINameConst::UIMissionChain, "Root/MiddleGroup/TimeGroup"));
  RunFrames(5);
  EXPECT_FALSE(window->transform()->Find(bubble)->gameObject()->activeInHierarchy()) << "the bubble stays";
  // So does home's panel.
  ASSERT_TRUE(TapButton(UINameConst::UIMissionChain, "Root/BgPopupCommonOversized/ButtonClose"));
  ASSERT_TRUE(RunUntil([] { return Shown(UINameConst::UIMissionChain) == nullptr; }, 120));
  auto* part = UIMainGroupController::Instance->MissionChainPart();
  ASSERT_NE(part, nullptr);
  engine::Transform* panelBubble = part->transform()->Find("Slider/RewardChest/BubbleBoxGroup");
  EXPECT_FALSE(panelBubble->gameObject()->activeInHierarchy());
  const auto [cx, cy] = halvory::testing::RectCentrePixel(part->transform()->Find("Slider/RewardChest"), kHeight);
  engine::testing::Tap(engine::Vector2(static_cast<float>(cx), static_cast<float>(kHeight - 1 - cy)));
  RunFrames(30);
  Shoot("mission-chain-home-chest");
  EXPECT_TRUE(panelBubble->gameObject()->activeInHierarchy()) << "the panel's chest shows nothing";
  for (const char* side : {"Root/LeftGroup", "Root/RightGroup"}) {
    engine::Transform* group = UIMainGroupController::Instance->transform()->Find(side);
    for (int i = 0; group && i < group->childCount(); ++i)
      if (group->GetChild(i)->gameObject()->activeInHierarchy())
        halvory::testing::ExpectNoOverlap(panelBubble, group->GetChild(i));
  }
  EXPECT_EQ(Shown(UINameConst::UIMissionChain), nullptr) << "the chest's tap opened the window";
}

// The windows a finished mission opens lie over home's panel with a copy of it: the copy shows the finished
// mission's reward, then the next mission's.
TEST_F(SdlMissionChainScreensTest, TheRewardWindowsShowTheRewardOfTheMissionOnTheirPanelCopy) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(HomeWithTheChain());
  // The last level brought the 30 pieces the first mission asks for.
  M3()->SetCurMissionChainUnClearedCount(30);
  auto* storage = StorageManager::Instance();
  ASSERT_TRUE(storage->SaveToLocal() && storage->WaitForSaves());
  NewProcessOnTheSameData();
  engine::DrawList::Enable(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  const std::string single = UINameConst::UIMissionChainSingleReward, next = UINameConst::UIMissionChainNextMission;
  ASSERT_TRUE(RunUntil([&] { return Shown(single) != nullptr; }, 60 * 20)) << "no reward window";
  RunFrames(60);
  Shoot("mission-chain-reward");
  const std::string slider = MissionChainRewardWindow::kWidgetSlider;
  engine::Transform* copy = Shown(single)->transform();
  EXPECT_TRUE(copy->Find(slider + "/RewardCoin")->gameObject()->activeInHierarchy());
  EXPECT_FALSE(copy->Find(slider + "/RewardChest")->gameObject()->activeInHierarchy()) << "a chest over a coin reward";
  ASSERT_TRUE(TapButton(single, "Root/TapButton"));
  ASSERT_TRUE(RunUntil([&] { return Shown(next) != nullptr; }, 60 * 10)) << "no next-mission window";
  RunFrames(20);
  Shoot("mission-chain-next");
  copy = Shown(next)->transform();
  const auto* mission = InGameLevelSubSystem::Instance()->GetCurMission();
  ASSERT_NE(mission, nullptr);
  ASSERT_EQ(mission->order, 2);
  const bool coin = mission->IsCoinReward(), chest = !coin && mission->reward.size() > 1;
  EXPECT_EQ(copy->Find(slider + "/RewardCoin")->gameObject()->activeInHierarchy(), coin);
  EXPECT_EQ(copy->Find(slider + "/RewardChest")->gameObject()->activeInHierarchy(), chest);
}

// With the chain's panel up and every entrance down home's sides shown, on a phone and on a 4:3 tablet drawn at
// their own sizes, the entrances stand clear of the panel: under it on the phone, beside it on the tablet.
TEST_F(SdlMissionChainScreensTest, EverySideEntranceShownStandsClearOfThePanelOnAPhoneAndATablet) {
  ASSERT_TRUE(HomeWithTheChain());
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1536, 2048}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    const auto shot = RestartHomeOnAScreen(w, h);
    ASSERT_NE(shot, nullptr);
    auto* home = UIMainGroupController::Instance.get();
    ASSERT_TRUE(home && home->MissionChainPart()) << "home shows no mission chain";
    std::vector<engine::Transform*> entrances;
    for (const char* side : {"Root/LeftGroup", "Root/RightGroup"}) {
      engine::Transform* group = home->transform()->Find(side);
      ASSERT_NE(group, nullptr) << side;
      for (int i = 0; i < group->childCount(); ++i) {
        group->GetChild(i)->gameObject()->SetActive(true);
        entrances.push_back(group->GetChild(i));
      }
    }
    RunFrames(40);
    engine::DrawList::Main().Build();
    shot->Draw(engine::DrawList::Main());
    engine::Texture2D picture(w, h);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/home-sides-with-the-chain-" + size + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(picture, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    for (engine::Transform* e : entrances) halvory::testing::ExpectNoOverlap(home->MissionChainPart()->transform(), e);
    // The mode's entrance calls with a round badge that bears its mark, as home's other badges do, not a bare square.
    auto* badge = home->transform()->Find("Root/BottomButtonGroup/ButtonTM/RedPoint");
    ASSERT_TRUE(badge && badge->gameObject()->activeInHierarchy()) << "the player holds tickets: the badge shows";
    const auto r = halvory::testing::ScreenRect(badge);
    const int inside = static_cast<int>(r[0] + (r[2] - r[0]) * 0.25f), middle = h - 1 - static_cast<int>((r[1] + r[3]) / 2);
    const auto corner = shot->At(static_cast<int>(r[0]) + 1, h - 1 - static_cast<int>(r[3]) + 1);
    EXPECT_FALSE(engine::testing::SdlOffscreen::Near(corner, shot->At(inside, middle), 24)) << "the badge is a plain square";
    auto mark = badge->Find("Text");
    ASSERT_NE(mark, nullptr) << "the badge bears no mark";
    EXPECT_EQ(mark->gameObject()->GetComponent<engine::Text>()->text(), "!");
  }
}

}  // namespace
