// The blueprint window: a set room is shown once, taps before the picture has appeared are ignored, and a tap or
// the back key afterwards takes it out.
#include <gtest/gtest.h>

#include "home/RoomManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "home/RoomTesting.h"
#include "ui/RewardTesting.h"
#include "ui/home/roomdecor/UIBlueprintController.h"

namespace ui_testing {
namespace {

// Checks which blueprint sprite the window picks and when it accepts a close. One test works on
// the controller's static room choice without opening a window; the other opens the window through
// the UI manager and steps frames past its appearing. Both compare against the sprite looked up
// from the room's own atlas.
constexpr const char* kPath = "Home/UIBlueprint";

class BlueprintWindowTest : public room_testing::RoomTest<RewardTest> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    PrepareRoom(1);
  }
  static std::shared_ptr<engine::Sprite> BlueprintOf(Room* room) {
    return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(room->Data()->UIAtlasName(), "Blueprint");
  }
  static bool Open() { return UIManager::Instance()->GetOpenedWindowByPath(kPath) != nullptr; }
};

TEST_F(BlueprintWindowTest, ASetRoomIsShownOnceThenTheCurrentRoomAgain) {
  Room* current = RoomManager::Instance()->CurrentInRoom();
  ASSERT_NE(current, nullptr);
  RoomManager::Instance()->UnLockRoom(2);
  Room* other = RoomManager::Instance()->GetRoom(2);
  ASSERT_NE(other, nullptr);
  // With a shared atlas name the two lookups below would give one sprite, and the switch back to
  // the current room could not be seen.
  ASSERT_NE(other->Data()->UIAtlasName(), current->Data()->UIAtlasName());
  ASSERT_TRUE(BlueprintOf(current));
  // The set room lasts for one read: the first GetBlueprint gives room 2, the second falls back to
  // the current room.
  UIBlueprintController::SetBlueprintRoom(2);
  EXPECT_EQ(UIBlueprintController::GetBlueprint(), BlueprintOf(other));
  EXPECT_EQ(UIBlueprintController::GetBlueprint(), BlueprintOf(current));
}

TEST_F(BlueprintWindowTest, TapsDuringTheAppearingAreIgnoredAndATapOrTheBackKeyThenClosesIt) {
  // The second pass reopens the window that the first has closed, so each way out starts from a
  // fresh appearing.
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    auto* window = dynamic_cast<UIBlueprintController*>(M().OpenWindow(kPath));
    ASSERT_NE(window, nullptr);
    RunFrames(2);
    auto bg = window->transform()->Find("BluePrint/BG")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(bg->sprite(), BlueprintOf(RoomManager::Instance()->CurrentInRoom()));
    EXPECT_FALSE(window->CanSkip());
    TapAt(window->transform(), "BluePrint");
    PressBack();
    RunSeconds(0.3f);
    EXPECT_TRUE(Open()) << "the picture is still appearing";
    RunSeconds(1.0f);
    ASSERT_TRUE(window->CanSkip()) << "the appearing ends headless too";
    EXPECT_TRUE(ActiveAt(window->transform(), "SkipButton"));
    if (back)
      PressBack();
    else
      TapAt(window->transform(), "BluePrint");
    // CanSkip turns false once the close is accepted, before the window is gone.
    EXPECT_FALSE(window->CanSkip()) << "one accepted tap";
    RunSeconds(1.5f);
    EXPECT_FALSE(Open());
  }
}

}  // namespace
}  // namespace ui_testing
