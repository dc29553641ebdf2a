// A process is killed at random moments while the reward window shows the bonus of a video played by its table
// row, before the player closes it. After each restart the bonus is granted once and the video counted once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "economy/DiamondModel.h"
#include "monetisation/AdSubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "tests/monetisation/AdTableTesting.h"

namespace {

class AdRewardKillTest : public storage_testing::StorageTest {
 protected:
  void StartGame() {
    InitManager();
    ad_testing::UseAdTable({{"rvad", {{{"id", 1}, {"placeId", "P_ROW"}, {"bonus", 5}}}},
                            {"bonus", {{{"id", 5}, {"rewardid", 101}, {"num", 7}}}}});
    AdSubSystem::Instance()->rvReady = AdSubSystem::Instance()->rvResult = true;
  }
  int32_t PlayCount() {
    std::shared_ptr<QuenlowSDK::Storage::StorageAdPlayRecord> r;
    return Get<QuenlowSDK::Storage::StorageMain>()->AdData().AdPlayRecords().TryGetValue("P_ROW", r) ? r->PlayCount() : 0;
  }
};

TEST_F(AdRewardKillTest, AKillBeforeTheRewardWindowClosesNeitherLosesNorDoublesTheBonus) {
  InitManager();
  const int32_t start = DiamondModel::Instance()->DiamondNumber();
  int32_t last = 0;
  const auto saved = AdSubSystem::ShowGrantedRewards();
  KillWhileWriting(
      12, 20270101,
      [&](const std::function<void()>& ready) {
        StartGame();
        // The reward window is up until the process is killed.
        AdSubSystem::ShowGrantedRewards() = [&ready](const std::vector<ResData>&, int32_t,
                                                     const std::array<std::string, 4>&, std::function<void()>) {
          ready();
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        AdSubSystem::Instance()->PlayRV(1, nullptr, false, false);
      },
      [&](int round) {
        const int32_t count = PlayCount();
        EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 7 * count) << "round " << round;
        EXPECT_EQ(count, last + 1) << "the video of round " << round << " counted once";
        last = count;
      });
  AdSubSystem::ShowGrantedRewards() = saved;
}

}  // namespace
