// Shared set-up of the pass tests: a save, the shipped item table, a run of the pass whose phase the test
// moves, the small pass table (levels 0 to 3 at 0, 10, 20 and 30 points, a box every 15) and a store.
#pragma once
#include <memory>
#include <string>

#include <optional>

#include "economy/ItemModel.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/SDKManagerPack.h"
#include "engine/core/Clock.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/ui/WindowTesting.h"

namespace pass_testing {

// A run of a pass: open, in its reward time or over, as the test says.
struct TestRun : BattlePass::BattlePassActivity {
  bool opened = true, inReward = false, downloaded = true;
  std::string id = "tm-run-1";
  uint64_t finish = 0, remaining = 3600000;
  bool HasRun() const override { return !id.empty(); }
  bool RunOpened(bool res) const override { return opened && (!res || downloaded); }
  bool RunInReward(bool res) const override { return inReward && (!res || downloaded); }
  std::string RunId() const override { return id; }
  std::string RunStorageKey() const override { return "Activity_" + id; }
  uint64_t RunRemainingTime() const override { return opened ? remaining : 0; }
  uint64_t RunRemainingRewardTime() const override { return inReward ? remaining : 0; }
  uint64_t RunFinishTime() const override { return finish; }
  bool RunResourcesDownloaded() const override { return downloaded; }
  float RunDownloadProgress() const override { return downloaded ? 1.0f : 0.0f; }
};

// Item 50001 is the triple-match coin, 50010 to 50021 boosters and timed items of the shipped table.
inline const char* kSmallTable = R"({
  "base": [{"Id": 1, "Mapping": 100, "ShopId": 3201, "EnergyMax": 8, "ReviveShowCd": 600,
            "DifficultToPoint": [10, 15, 25]}],
  "rewards": [
    {"Id": 1, "GroupId": 1, "Level": 0, "Point": 0, "FreeRewardID": [50001], "FreeRewardCnt": [20]},
    {"Id": 2, "GroupId": 1, "Level": 1, "Point": 10, "FreeRewardID": [50001], "FreeRewardCnt": [30],
     "PayRewardID": [50001], "PayRewardCnt": [100]},
    {"Id": 3, "GroupId": 1, "Level": 2, "Point": 20, "FreeRewardID": [50001, 50014], "FreeRewardCnt": [40, 1],
     "FreeIsBox": 2, "PayRewardID": [50015], "PayRewardCnt": [1]},
    {"Id": 4, "GroupId": 1, "Level": 3, "Point": 30, "FreeRewardID": [50014], "FreeRewardCnt": [1],
     "PayRewardID": [50001, 50014, 50015, 50021], "PayRewardCnt": [150, 1, 1, 1], "PayIsBox": 3}],
  "cyclicrewards": [{"Id": 1, "GroupId": 1, "NeedPoint": 15, "PayRewardID": [50001, 50014, 50015, 50021],
                     "PayRewardCnt": [100, 1, 1, 1], "PayRewardWeight": [50, 20, 20, 10], "BoxType": [1, 2, 2, 3]}]
})";

// The home pass on the same levels (its main table loaded first). Bonus 1, 2: 50 and 100 of resource 101; 20, 21: one of resource 2; 34: 15 minutes of an unlimited
// pre-level item; 12: energy.
inline const char* kHomeTable = R"({
  "base": [{"Id": 1, "Mapping": 100, "ShopId": 3301, "EnergyMax": 9, "DifficultToPoint": [10, 20]}],
  "rewards": [
    {"Id": 1, "GroupId": 1, "Level": 0, "Point": 0, "FreeRewardID": [1]},
    {"Id": 2, "GroupId": 1, "Level": 1, "Point": 10, "FreeRewardID": [20], "PayRewardID": [2]},
    {"Id": 3, "GroupId": 1, "Level": 2, "Point": 20, "FreeRewardID": [1, 20], "FreeIsBox": 2, "PayRewardID": [34]},
    {"Id": 4, "GroupId": 1, "Level": 3, "Point": 30, "FreeRewardID": [21], "PayRewardID": [1, 20, 21, 12],
     "PayIsBox": 3}],
  "cyclicrewards": [{"Id": 1, "GroupId": 1, "NeedPoint": 15, "PayRewardID": [1, 2], "PayRewardCnt": [1, 1],
                     "PayRewardWeight": [50, 50], "BoxType": [1, 2]}]
})";

inline const char* kCatalogue = R"({"all": [
  {"id": 3201, "product_id": "halvory.tm.goldpass1", "price": 4.99, "productType": 54},
  {"id": 3301, "product_id": "halvory.hv.goldpass1", "price": 4.99, "productType": 4}],
  "shopmain": [], "privilege": []})";

class PassTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    atlasHandler = engine::SpriteAtlasManager::atlasRequested().Add(&Framework::SDKManagerPack::OnLoadAtlas);
    ItemModel::Instance()->InitCfg();
    IapDataConfigManager::Instance()->InitConfigsFromText(kCatalogue);
    TMBattlePass::Model::UseActivity(&run);
    HVBattlePass::Model::UseActivity(&hvRun);
    hvRun.id = "hv-run-1";
    ASSERT_TRUE(Pass()->LoadConfig(kSmallTable));
  }
  void TearDown() override {
    TMBattlePass::Model::UseActivity(nullptr);
    HVBattlePass::Model::UseActivity(nullptr);
    if (atlasHandler) engine::SpriteAtlasManager::atlasRequested().Remove(*atlasHandler);
    WindowTest::TearDown();
  }
  static TMBattlePass::Model* Pass() { return TMBattlePass::Model::Instance(); }
  std::shared_ptr<QuenlowSDK::Storage::StorageTMBattlePass> Record() { return Pass()->GetData(); }
  // Buys the golden pass through the purchase sub-system on a scripted store.
  void BuyGoldenPass() {
    if (!store) store = monetisation_testing::ScriptedStore::Install({"halvory.tm.goldpass1", "halvory.hv.goldpass1"});
    TMBattlePass::Model::RegisterGranter();
    Pass()->Purchase(Pass()->GetBaseConfig()->ShopId);
    RunFrames(2);
  }
  void SetPoints(int32_t points, int32_t shown) {
    Record()->SetCollectPoint(points);
    Record()->SetLastShowPoint(shown);
  }

  TestRun run, hvRun;
  std::optional<engine::EventToken> atlasHandler;
  std::shared_ptr<monetisation_testing::ScriptedStore> store;
};

}  // namespace pass_testing
