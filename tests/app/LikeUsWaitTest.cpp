// The like-us prompt's wait as the game wires it: minutes since the day's first start (the ad record's login
// time), not since the install.
#include <gtest/gtest.h>

#include "config/tables/MainDataConfigManager.h"
#include "framework/utils/CommonUtilsTime.h"
#include "services/SocialSubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"

namespace {

using namespace QuenlowSDK::Storage;

constexpr int64_t kMinute = 60000;
constexpr int64_t kDay = 1440 * kMinute;

class LikeUsWaitTest : public storage_testing::StorageTest {};

TEST_F(LikeUsWaitTest, TheWaitCountsFromTheDaysFirstStart) {
  InitManager();
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();  // the global table
  clock->SetUtcMs(1767139200000);  // 2025-12-31 00:00 UTC
  const int64_t now = CommonUtils::GetCurTime();
  Get<StorageM3Game>()->SetPlayedLevelCount(30);  // past the unlock level (20)
  auto& record = Get<StorageTarv>()->LikeUsData();
  record.SetHasPopuped(true);
  record.SetDt(now - 2 * kDay);
  Get<StorageCommon>()->SetInstalledAt(static_cast<uint64_t>(clock->NowUtcMs() - 10 * kDay));
  auto* social = SocialSubSystem::Instance();
  // LikeUsNotShowTime is 4320 minutes in the shipped table.
  Get<StorageMain>()->AdData().SetLoginTime(now - 60 * kMinute);
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs()) << "installed ten days ago, but started an hour ago";
  Get<StorageMain>()->AdData().SetLoginTime(now - 4320 * kMinute);
  EXPECT_TRUE(social->ShouldPopUpFBLikeUs());
}

}  // namespace
