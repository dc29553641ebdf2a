// The room chest as the desktop back end draws it off-screen, kept as PNG files in the build folder to look at:
// closed with its lid on, the lid lifting with the rewards still hidden, then the lid off and the rewards over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "economy/ResourceId.h"
#include "ui/RewardTesting.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"

namespace {

constexpr int kW = 540, kH = 960;

using SdlRoomChestDrawTest = halvory::testing::ShotScreenTest<ui_testing::RewardTest, kW, kH>;

TEST_F(SdlRoomChestDrawTest, TheLidLiftsOffTheChestBeforeTheRewardsShow) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  for (bool small : {false, true}) {
    SCOPED_TRACE(small ? "small" : "big");
    const std::string name = small ? "room-chest-small" : "room-chest-big";
    std::vector<ResData> rewards(3);
    for (size_t i = 0; i < rewards.size(); ++i) {
      rewards[i].id = static_cast<int32_t>(i == 0 ? ResourceId::Coin : ResourceId::Diamond);
      rewards[i].num.Init(std::to_string(5 + i));
    }
    auto* chest = UIRoomChestRewardController::Show(rewards, small, nullptr);
    ASSERT_NE(chest, nullptr);
    RunSeconds(0.5f);
    engine::Transform* box = chest->transform()->Find(small ? UIRoomChestRewardController::kBox
                                                            : UIRoomChestRewardController::kBoxBig);
    ASSERT_NE(box, nullptr);
    engine::Transform* lid = box->Find(UIRoomChestRewardController::kLid);
    ASSERT_NE(lid, nullptr);
    const auto body = halvory::testing::ScreenRect(box);
    // The lid's middle, in screen pixels up from the bottom.
    auto lidMiddle = [&] {
      const auto r = halvory::testing::ScreenRect(lid);
      return (r[1] + r[3]) / 2;
    };

    screen.Shoot(name + "-closed", lid);
    EXPECT_LT(lidMiddle(), body[3]) << "the lid sits on the chest";
    TapAt(chest, UIRoomChestRewardController::kTap);
    screen.Shoot(name + "-opening", lid);
    EXPECT_FALSE(chest->ShowObj()->activeSelf()) << "the rewards wait for the lid";
    RunSeconds(UIRoomChestRewardController::kLidSeconds + 0.1f);
    const engine::Color32 onLid = screen.Shoot(name + "-open", lid);
    EXPECT_GT(lidMiddle(), body[3]) << "the lid is off the chest";
    EXPECT_GT(onLid.r, 90) << "and drawn in its wood over the dark backdrop";
    ASSERT_TRUE(chest->ShowObj()->activeSelf()) << "the rewards show once the lid is off";
    for (engine::Transform* slot : chest->ShowObj()->transform()->children())
      if (slot->gameObject()->activeSelf()) halvory::testing::ExpectNoOverlap(slot, lid);
    RunSeconds(1.0f);
    TapAt(chest, UIRoomChestRewardController::kTap);
    RunSeconds(1.0f);
  }
}

}  // namespace
