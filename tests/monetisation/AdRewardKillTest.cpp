// A process is killed at random moments between the end of a video played by its table row and the close of
// the reward window that shows its bonus. After each restart the bonus was granted exactly as often as the
// video was counted.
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
  auto saved = AdSubSystem::ShowGrantedRewards();
  KillWhileWriting(
      12, 20270101,
      [&](const std::function<void()>& ready) {
        StartGame();
        // The reward window stays up until the process is killed.
        AdSubSystem::ShowGrantedRewards() = [](const std::vector<ResData>&, int32_t, const std::array<std::string, 4>&,
                                               std::function<void()>) {
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        ready();
        AdSubSystem::Instance()->PlayRV(1, nullptr, false, false);
      },
      [&](int round) {
        const int32_t count = PlayCount();
        EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 7 * count) << "round " << round;
        EXPECT_GE(count, last) << "round " << round;
        EXPECT_LE(count, last + 1) << "one video a round, round " << round;
        last = count;
      },
      4000);
  AdSubSystem::ShowGrantedRewards() = saved;
  EXPECT_GT(last, 0) << "some rounds got as far as the reward window";
}

}  // namespace
