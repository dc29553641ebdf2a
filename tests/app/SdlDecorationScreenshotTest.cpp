// The decoration window as the desktop back end draws it off-screen over the room: a bubble over a node, then
// the choice row of the bought node; and home with the first room in its old state, half and then fully
// decorated, and with one node in each of its choices. Kept as PNG files in the build folder, with every text
// on its shape.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "framework/core/UINameConst.h"
#include "home/model/HomeDataConfigManager.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIHomePageParts.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "support/InputTesting.h"

namespace {

using engine::testing::SdlOffscreen;
using QuenlowSDK::Storage::StorageManager;

class SdlDecorationScreenshotTest : public halvory::testing::DrawnDecorationHome {
 protected:
  // The first room's main nodes up to `share` of them owned, each with its first item, saved; then a restart
  // lands home.
  bool HomeWithTheFirstRoom(float share) {
    Room* room = RoomManager::Instance()->GetRoom(1);
    if (!room) return false;
    std::vector<int64_t> main;
    for (const auto& row : room->Data()->NodeConfigs())
      if (row->node_Type == 1) main.push_back(row->id);
    const size_t count = static_cast<size_t>(share * static_cast<float>(main.size()) + 0.5f);
    for (size_t i = 0; i < count; ++i) {
      if (room->Data()->IsNodeOwned(main[i])) continue;
      room->BuyNode(main[i]);
      const std::string item = room->GetNodeFirstItem(static_cast<int32_t>(main[i]));
      if (!item.empty()) room->SetSelectedItem(main[i], item);
    }
    room->UpdateCurrentSuggestNode();
    auto* storage = StorageManager::Instance();
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    AfterNewProcess();
    return LandHome();
  }
  // Draws the screen, keeps it as a PNG and returns every other pixel of every other row.
  std::vector<engine::Color> Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    std::vector<engine::Color> pixels;
    for (int y = 0; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 2) pixels.push_back(shot.GetPixel(x, y));
    return pixels;
  }

  // The share of sampled pixels that differ between two shots.
  static float Changed(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
    if (a.size() != b.size() || a.empty()) return 0.0f;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
      changed += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 0.1f;
    return static_cast<float>(changed) / static_cast<float>(a.size());
  }

};

TEST_F(SdlDecorationScreenshotTest, TheBubbleAndTheChoiceRowAreDrawnWithEveryTextOnItsShape) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  RunSeconds(1.0f);
  ASSERT_TRUE(Deco()->Bubble(halvory::testing::kDecorationNode)->IsActive());
  Shoot("decoration-bubble");

  ASSERT_TRUE(TapWhenFree(BubblePath(halvory::testing::kDecorationNode)));
  ASSERT_TRUE(Deco()->PurchasePanel()->IsShown());
  RunSeconds(0.5f);
  Shoot("decoration-purchase-panel");
  halvory::testing::ExpectTextsInsideTheirImages(Deco()->PurchasePanel()->gameObject());

  ASSERT_TRUE(TapWhenFree("NodePurcharse/BuyGroup/BuyButton"));
  ASSERT_TRUE(RunUntil([] { return Deco()->SelectPanel()->IsActive(); }, 60 * 5)) << "no choice row";
  RunSeconds(1.0f);
  Shoot("decoration-choice-row");
  halvory::testing::ExpectTextsInsideTheirImages(Deco()->SelectPanel()->GameObject());
}

TEST_F(SdlDecorationScreenshotTest, TheFirstRoomHalfAndFullyDecoratedIsDrawnBehindHome) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);

  ASSERT_TRUE(HomeWithTheFirstRoom(0.5f)) << "home was never reached";
  RunSeconds(1.0f);
  const std::vector<engine::Color> half = Shoot("home-room-half-decorated");
  halvory::testing::ExpectTextsInsideTheirImages(UIMainGroupController::Instance->gameObject());

  ASSERT_TRUE(HomeWithTheFirstRoom(1.0f)) << "home was never reached";
  // A finished room opens the next at the boot; the room page leads back to the first.
  ASSERT_NE(UIMainGroupController::Instance->ChooseRoomPart(), nullptr);
  UIMainGroupController::Instance->ChooseRoomPart()->ChangeRoom(1);
  ASSERT_TRUE(RunUntil([] {
    Room* in = RoomManager::Instance()->CurrentInRoom();
    return in && in->Id() == 1 && in->IsCurrentRoomReady() && UIMainGroupController::Instance->IsCurPageHome();
  }, 60 * 20)) << "the first room was not entered again";
  EXPECT_TRUE(RoomManager::Instance()->CurrentInRoom()->IsAllMainNodesFinished());
  RunSeconds(1.5f);
  const std::vector<engine::Color> full = Shoot("home-room-decorated");
  EXPECT_GT(Changed(half, full), 0.01f) << "the room's second half of items is not drawn";
}

TEST_F(SdlDecorationScreenshotTest, TheFirstRoomInItsOldStateThenOneNodeInEachOfItsChoices) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
  ASSERT_TRUE(HomeWithTheFirstRoom(0.0f)) << "home was never reached";
  RunSeconds(1.0f);
  const std::vector<engine::Color> old = Shoot("home-room-old");
  // The room is drawn, not an empty frame: its walls and floor differ from the top of the screen to the middle.
  EXPECT_GT(Changed(old, std::vector<engine::Color>(old.size(), old[old.size() / 2])), 0.2f);

  // The sofa, bought, in each of its three choices: each picture differs from the others.
  constexpr int64_t kSofa = 10101;
  Room* room = RoomManager::Instance()->CurrentInRoom();
  ASSERT_NE(room, nullptr);
  room->BuyNode(kSofa);
  RoomNode* node = room->FindBuiltNode(kSofa);
  ASSERT_NE(node, nullptr);
  const std::vector<RoomItem*> choices = node->ItemListWithOutOld();
  ASSERT_EQ(choices.size(), 3u);
  std::vector<std::vector<engine::Color>> shots;
  for (RoomItem* item : choices) {
    room->SetItem(kSofa, item->Id(), false);
    RunSeconds(0.5f);
    ASSERT_EQ(node->CurrentItem(), item);
    shots.push_back(Shoot("home-room-choice-" + item->Id()));
  }
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_GT(Changed(shots[i], shots[j]), 0.01f) << choices[i]->Id() << " and " << choices[j]->Id() << " look the same";
}

// The room after the first as a player meets it, in English and German, on a phone and on a tablet: in its old
// state with a bubble over a piece that two stars buy, its list selling only its own pieces, and finished.
class SdlLaterRoomsScreenshotTest : public SdlDecorationScreenshotTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every main node of the room owned with its first item.
  static void Decorate(int32_t roomId) {
    Room* room = RoomManager::Instance()->GetRoom(roomId);
    ASSERT_NE(room, nullptr) << roomId;
    for (const auto& row : room->Data()->NodeConfigs()) {
      if (row->node_Type != 1 || room->Data()->IsNodeOwned(row->id)) continue;
      room->BuyNode(row->id);
      const std::string item = room->GetNodeFirstItem(row->id);
      if (!item.empty()) room->SetSelectedItem(row->id, item);
    }
  }
  // A restart on a screen of w x h that lands home in the room; `look` runs with the room shown and its shot kept
  // as <name>-<w>x<h>.png.
  void InTheRoomAt(int32_t roomId, int w, int h, const std::string& name, const std::function<void()>& look) {
    const auto shot = RestartHomeOnAScreen(w, h);
    ASSERT_NE(shot, nullptr);
    if (RoomManager::Instance()->CurrentInRoom()->Id() != roomId) {
      ASSERT_NE(UIMainGroupController::Instance->ChooseRoomPart(), nullptr);
      UIMainGroupController::Instance->ChooseRoomPart()->ChangeRoom(roomId);
    }
    ASSERT_TRUE(RunUntil([roomId] {
      Room* in = RoomManager::Instance()->CurrentInRoom();
      return in && in->Id() == roomId && in->IsCurrentRoomReady() && UIMainGroupController::Instance->IsCurPageHome() &&
             UITouchMaskController::OutstandingRequests() == 0;
    }, 60 * 20)) << "room " << roomId << " was not entered";
    RunSeconds(1.5f);
    look();
    RunFrames(2);
    engine::DrawList::Main().Build();
    shot->Draw(engine::DrawList::Main());
    engine::Texture2D picture(w, h);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + "-" + std::to_string(w) + "x" +
                             std::to_string(h) + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(picture, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
  }
};

TEST_P(SdlLaterRoomsScreenshotTest, EachRoomOpensOldWithABubbleSellsItsOwnPiecesAndEndsFinished) {
  const std::string locale = GetParam();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
  // The player's language, kept with the save as the settings window keeps it.
  LocalizationManager::Instance()->SetCurrentLocale(locale);
  // The names of the first room's pieces, which no later room sells.
  std::set<std::string> firstRoomNames;
  for (const auto& row : *HomeDataConfigManager::Instance()->GetRoomNodesByRes(101))
    firstRoomNames.insert(LocalizationManager::Instance()->GetLocalizedString(
        HomeDataConfigManager::Instance()->GetTableItemType(row->nod_Type_ItemType)->item_NameKey, locale));
  ASSERT_NO_FATAL_FAILURE(Decorate(1));
  for (int32_t roomId : {2}) {
    SCOPED_TRACE("room " + std::to_string(roomId));
    RoomManager::Instance()->UnLockRoom(roomId);
    const std::string room = "room-" + std::to_string(roomId) + "-";
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1536, 2048}}) {
      ASSERT_NO_FATAL_FAILURE(InTheRoomAt(roomId, w, h, room + "old-" + locale, [this] {
        UserData::Instance()->SetRes(ResourceId::Coin, 2);
        Deco()->UpdateBubbles();
        RunSeconds(1.2f);
        int shown = 0;
        for (const auto& [id, row] : RoomManager::Instance()->CurrentInRoom()->SuggestNodes())
          shown += Deco()->Bubble(id) && Deco()->Bubble(id)->IsActive() ? 1 : 0;
        EXPECT_GT(shown, 0) << "two stars show no bubble";
      }));
      ASSERT_NO_FATAL_FAILURE(InTheRoomAt(roomId, w, h, room + "list-" + locale, [&] {
        UIWindow* list = UIManager::Instance()->OpenWindow(UINameConst::UINodesPanel);
        ASSERT_NE(list, nullptr);
        RunSeconds(1.0f);
        int texts = 0;
        for (const auto& text : list->gameObject()->GetComponentsInChildren<engine::Text>()) {
          if (!text->gameObject()->activeInHierarchy() || text->text().empty()) continue;
          ++texts;
          EXPECT_FALSE(firstRoomNames.count(text->text())) << "the list sells the first room's " << text->text();
        }
        EXPECT_GT(texts, 2);
        halvory::testing::ExpectTextsInsideTheirImages(list->gameObject());
      }));
    }
    ASSERT_NO_FATAL_FAILURE(Decorate(roomId));
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1536, 2048}})
      ASSERT_NO_FATAL_FAILURE(InTheRoomAt(roomId, w, h, room + "finished-" + locale, [roomId] {
        EXPECT_TRUE(RoomManager::Instance()->CurrentInRoom()->IsAllMainNodesFinished()) << roomId;
      }));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SdlLaterRoomsScreenshotTest, ::testing::Values("en", "de"));

}  // namespace
