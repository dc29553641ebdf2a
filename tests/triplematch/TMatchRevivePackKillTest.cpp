// A process that keeps buying revive gift packs is killed at random moments: every reopen finds the pack's
// coins, its boosters and the raised price level together, never one without the others.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/ItemModel.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchReviveModel.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kCoin = 50001, kMagnet = 50010;

class TMatchRevivePackKillTest : public storage_testing::StorageTest {};

TEST_F(TMatchRevivePackKillTest, AKillAroundAPackPurchaseLosesNothingBought) {
  int32_t last = 0;
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        InitManager();
        ItemModel::Instance()->InitCfg();
        IapDataConfigManager::Instance()->InitConfigsFromText(
            R"({"all": [{"id": 3101, "product_id": "p1", "price": 1.99, "productType": 55}], "shopmain": [],
                "privilege": []})");
        TMatchReviveModel::RegisterGranter();
        monetisation_testing::ScriptedStore::Install({"p1"});
        auto* model = TMatchReviveModel::Instance();
        const auto* pack = model->GetRevivePackByShopId(3101);
        ASSERT_NE(pack, nullptr);
        auto copy = *pack;
        ready();
        for (;;) {
          model->Purchase(copy.ShopId, copy, nullptr);
          RunFrames(1);  // the purchase's grant runs in the next frame
        }
      },
      [&](int round) {
        ItemModel::Instance()->InitCfg();
        auto* items = ItemModel::Instance();
        int32_t magnets = items->GetNum(kMagnet);
        EXPECT_EQ(items->GetNum(kCoin), 300 * magnets) << "round " << round;
        EXPECT_EQ(Get<StorageTMatch>()->ReviveGiftPack().Level(), std::min(3, magnets)) << "round " << round;
        EXPECT_GE(magnets, last) << "round " << round;
        last = magnets;
      },
      200000, [&] { return last > 0; });
  EXPECT_GT(last, 0);
}

}  // namespace
