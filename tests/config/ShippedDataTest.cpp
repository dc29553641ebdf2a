// The data the game ships: every file loads through its manager and every id or group it names resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "config/hub/ConfigHubManager.h"
#include "config/hub/TMatchLevelConfigManager.h"
#include "config/tables/ActivityConfigManager.h"
#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/ControlCenterConfigManager.h"
#include "config/tables/GameConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "config/tables/TMBattlePassConfigManager.h"
#include "config/tables/TMChestConfigManager.h"
#include "config/tables/TMGuideConfigManager.h"
#include "config/tables/TMRechargeGiftPackConfigManager.h"
#include "config/tables/TMStoreConfigManager.h"
#include "config/tables/TMWeeklyChallengeConfigManager.h"
#include "config/tables/TMWinStreakConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "engine/assets/Resources.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/removeads/RemoveAdsConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchLayoutJson.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "support/SdkLogCapture.h"

using namespace Quenlow;
using namespace Quenlow::Config;
namespace fs = std::filesystem;

namespace {

// Loads the packaged tables through the managers that read them and follows the ids from one table
// to the next, so that a dangling id, an empty table or an unread file fails a single test. The
// helpers share singletons and the fixture's item id set, so their order matters:
// CheckTripleMatchTables fills the catalogue and loads the pass and recharge tables that
// CheckUserGroups then looks ids up in. The test ends by requiring empty warning and error logs
// and by walking the asset folders, which relies on everything loaded earlier still being held by
// the resource cache.
class ShippedDataTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // Set after the base set-up, and at Error level, because the test ends by comparing this list
    // with an empty one.
    engine::testing::CaptureSdkLog(sdkErrors, QuenlowSDK::DebugLogLevel::Error);
  }
  void TearDown() override {
    // Takes the log sink away while sdkErrors still exists, so nothing logged after this test can
    // reach the fixture's vector.
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    StorageTest::TearDown();
  }

  void CheckHomeTables();
  void CheckTripleMatchTables();
  void CheckUserGroups();

  // Empty until CheckTripleMatchTables fills it. CheckUserGroups checks the final rewards against
  // it, and would reject each of them if it ran first.
  std::set<int32_t> catalogue;  // item ids of the item table
  std::vector<std::string> sdkErrors;
};

// The key type comes from an unevaluated call on rows.front(), so an empty table is fine and gives
// an empty set. Decay strips const and references so that the set holds plain values. Duplicates
// merge, which lets a caller count distinct ids where several rows share one.
template <typename Rows, typename Key>
auto IdsOf(const Rows& rows, Key key) {
  std::set<std::decay_t<decltype(key(rows.front()))>> ids;
  for (const auto& r : rows) ids.insert(key(r));
  return ids;
}

void ShippedDataTest::CheckHomeTables() {
  auto* main = MainDataConfigManager::Instance();
  main->InitConfigs();
  ASSERT_NE(main->GlobalConfig(), nullptr);
  EXPECT_EQ(main->GlobalConfig()->MaxUserEnergy, 5);
  EXPECT_GT(main->GlobalConfig()->Max_Level_Limit, 0);
  // The four boosters and the three pre-level items (ids 5 to 7), each with a row so that it unlocks.
  ASSERT_EQ(main->GetAllBoosts().size(), 7u);
  // The ids must run from 1 to 7 without a gap. A boost's own id doubles as the resource id of its
  // icon, while costType is the resource id of the currency it is bought with, so both must have
  // an image entry.
  for (int id = 1; id <= 7; ++id) {
    auto* boost = main->GetBoost(id);
    ASSERT_NE(boost, nullptr) << id;
    EXPECT_FALSE(main->GetResourceImage(boost->costType).atlas.empty()) << "currency of boost " << id;
    EXPECT_FALSE(main->GetResourceImage(id).image.empty()) << "icon of boost " << id;
  }
  ASSERT_NE(main->GetAllNotification(), nullptr);
  EXPECT_FALSE(main->GetAllSoundData().empty());

  auto* pass = BattlePassConfigManager::Instance();
  pass->InitConfigs();
  auto seasons = pass->GetBattlePassAllControl();
  ASSERT_FALSE(seasons.empty());
  for (const auto& season : seasons) {
    auto* ladder = pass->GetBattlePass(season.id);
    ASSERT_NE(ladder, nullptr);
    EXPECT_GE(ladder->Levels.size(), 20u);
    // The last level's exp must equal the ladder's FullExp, so a change to the season's final
    // level has to keep the two in step.
    EXPECT_EQ(ladder->Levels.back().exp, ladder->FullExp);
    for (int32_t src : season.exp_source) EXPECT_NE(pass->GetExpData(src), nullptr);
    // A level may leave the free or the paid track empty, but not both, or reaching it would give
    // nothing.
    for (const auto& level : ladder->Levels) EXPECT_FALSE(level.free_rewards.empty() && level.paid_rewards.empty());
  }
  ASSERT_NE(pass->GlobalData(), nullptr);
}

void ShippedDataTest::CheckTripleMatchTables() {
  auto* tm = TMatch::TMatchConfigManager::Instance();
  auto itemKinds = IdsOf(tm->ItemList(), [](auto& i) { return i.Id; });
  std::set<int32_t> layouts;
  for (const auto& layout : tm->LayoutList()) {
    layouts.insert(layout.Id);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(layout.TargetItemId.size(), layout.TargetItemCnt.size());
    for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
      EXPECT_TRUE(itemKinds.count(layout.TargetItemId[i])) << layout.Id;
      // Targets come in whole triples: 9 passes, 10 leaves a remainder of 1 and fails. Zero also
      // divides evenly, so the next check is needed to refuse it.
      EXPECT_EQ(layout.TargetItemCnt[i] % 3, 0) << layout.Id;
      EXPECT_GT(layout.TargetItemCnt[i], 0) << layout.Id;
    }
    for (int32_t id : layout.NormalItemId) EXPECT_TRUE(itemKinds.count(id)) << layout.Id;
    for (int32_t id : layout.RandomItemId) EXPECT_TRUE(itemKinds.count(id)) << layout.Id;
    // The largest number of random kinds a layout may ask for cannot exceed the kinds it lists:
    // with 4 ids listed, a maximum of 4 passes and 5 fails.
    EXPECT_LE(layout.RandomItemIdCntMax, static_cast<int32_t>(layout.RandomItemId.size()));
  }
  // A level row names two layouts, the usual one and an easier one, and both must exist.
  for (const auto& row : tm->LevelList())
    EXPECT_TRUE(layouts.count(row.LayoutId) && layouts.count(row.EasierLayoutId)) << row.Id;
  // Counts distinct levels, not rows, since the same LevelId can appear once for each level user
  // group.
  EXPECT_GE(IdsOf(tm->LevelList(), [](auto& l) { return l.LevelId; }).size(), 30u);
  EXPECT_EQ(tm->GlobalConfig().TicketNumToStart, 1);
  EXPECT_FALSE(tm->LayoutDesignList().empty());
  EXPECT_EQ(tm->TargetDesignList().size(), 3u);
  EXPECT_FALSE(tm->ReviveList().empty());
  EXPECT_FALSE(tm->RevivePriorityList().empty());

  // Kept in the fixture, not in a local, because CheckUserGroups needs it after this method
  // returns.
  catalogue = IdsOf(Game::GameConfigManager::Instance()->ItemConfigList(), [](auto& i) { return i.Id; });
  // An empty list passes, so callers that need at least one item must check that themselves.
  auto inCatalogue = [&](const std::vector<int32_t>& ids) {
    for (int32_t id : ids)
      if (id != 700 && !catalogue.count(id)) return false;  // 700 is the remove-ads flag, not an item
    return true;
  };
  for (const auto& pack : tm->ReviveGiftPackList()) EXPECT_TRUE(inCatalogue(pack.ItemIds)) << pack.Id;
  // The remove-ads offers sell remove-ads products and add items of the catalogue.
  IapDataConfigManager::Instance()->InitConfigs();
  for (const auto& offer : Quenlow::Config::RemoveAds::RemoveAdsConfigManager::Instance()->BaseList()) {
    auto product = IapDataConfigManager::Instance()->GetPurchaseItem(offer.ShopId);
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(product.has_value()) << "noad " << offer.NoadGiftID;
    EXPECT_EQ(product->productType, 57) << "noad " << offer.NoadGiftID;
    EXPECT_TRUE(inCatalogue(offer.ItemId)) << "noad " << offer.NoadGiftID;
    // Items and counts are parallel lists, so each item needs its own count.
    EXPECT_EQ(offer.ItemId.size(), offer.ItemCnt.size());
  }
  for (const auto& offer : TMStore::TMStoreConfigManager::Instance()->TMStoreList()) {
    EXPECT_TRUE(inCatalogue(offer.ItemId)) << offer.Id;
    EXPECT_EQ(offer.ItemId.size(), offer.ItemCnt.size());
  }
  auto* chests = TMChest::TMChestConfigManager::Instance();
  for (const auto& chest : chests->LevelChestList()) EXPECT_TRUE(inCatalogue(chest.RandomRewardID1));
  EXPECT_FALSE(chests->StarChestList().empty());
  EXPECT_FALSE(chests->GlodenHatterList().empty());
  auto* weekly = TMWeeklyChallenge::TMWeeklyChallengeConfigManager::Instance();
  for (const auto& week : weekly->WeeklyChallengeList()) {
    EXPECT_TRUE(catalogue.count(week.CollectItemId)) << week.Week;
    // A week must start strictly before it ends; equal times would leave it no length.
    EXPECT_LT(week.StarTimeSec, week.EndTimeSec);
  }
  EXPECT_FALSE(weekly->WeeklyChallengeRewardList().empty());
  EXPECT_FALSE(TMGuide::TMGuideConfigManager::Instance()->GuideList().empty());

  auto* activity = Activity::ActivityConfigManager::Instance();
  auto kinds = IdsOf(activity->DefineList(), [](auto& d) { return d.Id; });
  // Each activity entity points by ActivityType at a row of the define table.
  for (const auto& e : activity->EntityList()) EXPECT_TRUE(kinds.count(e.ActivityType)) << e.Id;
  EXPECT_EQ(activity->BaseList().size(), 1u);
  EXPECT_FALSE(activity->GroupList().empty());
  EXPECT_FALSE(ControlCenter::ControlCenterConfigManager::Instance()->MainUIEntranceList().empty());

  auto* bp = TMBattlePass::TMBattlePassConfigManager::Instance();
  // Leaves the lists in the singleton, where CheckUserGroups later reads BaseList without loading
  // it again.
  bp->InitConfig("");
  EXPECT_FALSE(bp->ConfigFromRemote);
  // The negated "or" requires all three lists to have rows; one empty list is enough to fail.
  EXPECT_FALSE(bp->BaseList.empty() || bp->RewardsList.empty() || bp->CyclicRewardsList.empty());
  auto* ws = TMWinStreak::TMWinStreakConfigManager::Instance();
  ws->InitConfig("");
  EXPECT_FALSE(ws->BaseList.empty() || ws->OutRateList.empty() || ws->RobotList.empty());
  auto* gift = TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance();
  // Also needed by CheckUserGroups, which collects the recharge pack ids from this BaseList.
  gift->InitConfig("");
  EXPECT_FALSE(gift->BaseList.empty());
}

// Each group of the rules, pinned as the start-up would find it, loads its own mapping row from the packaged
// configuration; every group that row names has the rows its reader looks up.
void ShippedDataTest::CheckUserGroups() {
  using Module = TMatchLevelConfigManager;
  auto* module = Module::Instance();
  auto* tm = TMatch::TMatchConfigManager::Instance();
  // All level ids of all groups together, the measure each single group is held to below.
  auto levelIds = IdsOf(tm->LevelList(), [](auto& l) { return l.LevelId; });
  // Splits the same rows by level user group. If the table holds levels 1, 2 and 3, a group with
  // rows for only 1 and 2 is caught as incomplete.
  std::map<int32_t, std::set<int32_t>> levelsByGroup;
  for (const auto& l : tm->LevelList()) levelsByGroup[l.LevelUserGroup].insert(l.LevelId);
  auto layoutGroups = IdsOf(tm->LayoutGroupDesignList(), [](auto& g) { return g.LevelUserGroup; });
  std::map<int32_t, int32_t> reviveTier;  // pack id to its tier
  for (const auto& p : tm->ReviveGiftPackList()) reviveTier[p.Id] = p.Level;
  auto offers = IdsOf(TMStore::TMStoreConfigManager::Instance()->TMStoreList(), [](auto& s) { return s.Id; });
  auto rechargePacks = IdsOf(TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance()->BaseList,
                             [](auto& b) { return b.Id; });
  auto passGroups = IdsOf(TMBattlePass::TMBattlePassConfigManager::Instance()->BaseList,
                          [](auto& b) { return b.Mapping; });

  InitManager();
  ASSERT_TRUE(module->HasGroup(0));
  std::vector<int32_t> groups;
  // The ids are copied out first, so the loop below does not walk RulesList while Init and
  // LoadConfig run on the same module.
  for (const auto& rule : module->RulesList) groups.push_back(rule.GroupId);
  EXPECT_GE(groups.size(), 2u);
  std::set<int32_t> iapGroups, rechargeGroups, reviveGroups;
  for (int32_t group : groups) {
    SCOPED_TRACE("user group " + std::to_string(group));
    // Builds the stored record that ties a player to a group. It is filed under the module's own
    // Guid and carries the module's own minimum version, so that Init finds it as this module's
    // record.
    auto pin = std::make_shared<QuenlowSDK::Storage::StorageConfigHub>();
    pin->SetModule(module->Guid());
    pin->SetVersionAndroid(module->VersionMinAndroid());
    pin->SetUserGroup(group);
    pin->SetDuration(-1);
    Get<QuenlowSDK::Storage::StorageCommon>()->ConfigHub().Set(module->Guid(), pin);
    module->Init();  // drops a pin on a group the rules lack
    // Shows that the pin survived Init. It is fatal because everything below would otherwise be
    // checked against another group's tables.
    ASSERT_EQ(module->GetCacheGroupId(false), group);
    ConfigHubManager::Instance()->LoadConfig(module->Guid());
    ASSERT_FALSE(module->IsRemote);

    const auto& mapping = module->GetConfig<Module::Mapping>(CacheOperate::None, -1);
    // Exactly one row must be left for the pinned group; none would make the read of mapping[0]
    // invalid, and two would make the choice ambiguous.
    ASSERT_EQ(mapping.size(), 1u);
    const auto& m = mapping[0];
    // A group without any level rows yields an empty set here, so it fails the comparison instead
    // of throwing.
    EXPECT_EQ(levelsByGroup[m.LevelUserGroup], levelIds) << "level group " << m.LevelUserGroup;
    EXPECT_TRUE(layoutGroups.count(m.LevelUserGroup)) << "level group " << m.LevelUserGroup;
    EXPECT_TRUE(passGroups.count(m.BpGroup)) << "pass group " << m.BpGroup;
    // Gathered over all groups, for the reverse check after the loop that each row is used by some
    // group.
    iapGroups.insert(m.IapGroup);
    rechargeGroups.insert(m.RechargeGroup);
    reviveGroups.insert(m.ReviveGroup);

    std::set<int32_t> order;
    bool popUp = false;
    for (const auto& s : module->GetConfig<Module::Store>(CacheOperate::None, -1)) {
      // The store table still holds the rows of other shop groups, so the reader has to select its
      // own.
      if (s.IapGroup != m.IapGroup) continue;
      EXPECT_TRUE(offers.count(s.ShopId)) << "store row " << s.Id;
      // insert reports false for a value already present, so order ids 1, 2, 2 within one shop
      // group fail at the third row.
      EXPECT_TRUE(order.insert(s.OrderId).second) << "store row " << s.Id;
      popUp |= s.PopUp == 1;
    }
    // Each matching row adds its order id, so an empty set means that the shop group has no rows
    // at all.
    EXPECT_FALSE(order.empty()) << "shop group " << m.IapGroup;
    EXPECT_TRUE(popUp) << "shop group " << m.IapGroup;

    const auto& recharges = module->GetConfig<Module::Recharge>(CacheOperate::None, -1);
    auto recharge = std::find_if(recharges.begin(), recharges.end(),
                                 [&](auto& r) { return r.RechargeGroup == m.RechargeGroup; });
    // Fatal, since the iterator is dereferenced right after.
    ASSERT_NE(recharge, recharges.end()) << "recharge group " << m.RechargeGroup;
    // The final reward comes with the fourth pack.
    EXPECT_EQ(recharge->Gifts.size(), 4u);
    for (int32_t id : recharge->Gifts) EXPECT_TRUE(rechargePacks.count(id)) << "recharge pack " << id;
    EXPECT_FALSE(recharge->FinalRewardId.empty());
    EXPECT_EQ(recharge->FinalRewardId.size(), recharge->FinalRewardCnt.size());
    for (int32_t id : recharge->FinalRewardId) EXPECT_TRUE(catalogue.count(id)) << "final reward " << id;

    const auto& revives = module->GetConfig<Module::ReviveMapping>(CacheOperate::None, -1);
    auto revive =
        std::find_if(revives.begin(), revives.end(), [&](auto& r) { return r.ReviveGroup == m.ReviveGroup; });
    ASSERT_NE(revive, revives.end()) << "revive group " << m.ReviveGroup;
    // FirstShow has the same range, 1 to 3, as the tiers walked below.
    EXPECT_TRUE(revive->FirstShow >= 1 && revive->FirstShow <= 3);
    int32_t tier = 1;
    // The position of the list gives the expected tier: Gift1 must hold packs of Level 1, Gift2 of
    // Level 2 and Gift3 of Level 3.
    for (const auto* ids : {&revive->Gift1, &revive->Gift2, &revive->Gift3}) {
      EXPECT_FALSE(ids->empty()) << "tier " << tier;
      // The count comes first because indexing an unknown id would insert it with tier 0. An
      // unknown pack gives -1, which matches no tier; a Level 1 pack listed in Gift2 fails as 1
      // against 2.
      for (int32_t id : *ids) EXPECT_EQ(reviveTier.count(id) ? reviveTier[id] : -1, tier) << "revive pack " << id;
      ++tier;
    }
  }
  // No row sits in a group that no player gets.
  for (const auto& s : module->StoreList) EXPECT_TRUE(iapGroups.count(s.IapGroup)) << "store row " << s.Id;
  for (const auto& r : module->RechargeList) EXPECT_TRUE(rechargeGroups.count(r.RechargeGroup)) << "recharge " << r.Id;
  for (const auto& r : module->ReviveMappingList) EXPECT_TRUE(reviveGroups.count(r.ReviveGroup)) << "revive " << r.Id;
  // One above the highest id is certain to be absent from the rules: with groups 0 and 5 it asks
  // for 6.
  EXPECT_FALSE(module->HasGroup(*std::max_element(groups.begin(), groups.end()) + 1));
}

// Match-3 levels: every level's layout (and its failure layout) reads and passes the layout checks.
void CheckMatchLevels() {
  auto* levels = MatchGame::MatchConfigManager::Instance();
  levels->InitConfigs();
  // Every continue a player can buy has a price and hands the board only real pieces (a bad entry logs).
  ASSERT_TRUE(levels->GlobalData());
  const MatchGame::LevelGlobalJson& global = *levels->GlobalData();
  // Five continues in a row, asked for as 0 to 4. An empty list of extra pieces passes, but a
  // price of zero does not.
  for (int32_t bought = 0; bought < 5; ++bought) {
    EXPECT_GT(global.GetAddFiveStepCost(bought), 0) << "continue " << bought;
    for (int32_t block : global.GetAddFiveStepExtra(bought)) EXPECT_GT(block, 0) << "continue " << bought;
  }

  for (int32_t id : levels->LevelIds()) {
    const auto* level = levels->GetLevelConfig(id);
    EXPECT_NE(MatchGame::GameResWrapper::GetLayoutData(level->layout), nullptr) << "level " << id;
    // Zero or less means that the level has no failure layout, so there is nothing to read.
    if (level->layout_failure > 0) {
      EXPECT_NE(MatchGame::GameResWrapper::GetLayoutData(level->layout_failure), nullptr) << "level " << id;
    }
  }
}

// Tables kept as one checked document until their rows get readers, and the locale table.
void CheckWholeTables() {
  // The element type is spelled out because the managers are of different classes, and a bare
  // braced list of their pointers has no common type to deduce.
  for (Quenlow::Config::PackagedTableDocument* table : std::initializer_list<Quenlow::Config::PackagedTableDocument*>{
           IapDataConfigManager::Instance(),
           Quenlow::AdDataConfigManager::Instance(), Quenlow::StrategyDataConfigManager::Instance(),
           GuideDataConfigManager::Instance()}) {
    table->InitConfigs();
    EXPECT_TRUE(table->IsLoaded()) << table->AssetPath();
  }
  HomeDataConfigManager::Instance()->InitConfigs();
  EXPECT_TRUE(HomeDataConfigManager::Instance()->IsLoaded());
  StoryDataConfigManager::Instance()->InitConfigs();
  EXPECT_TRUE(StoryDataConfigManager::Instance()->IsLoaded());
  // Nothing is asserted on the result here; the log checks and the file walk in the test below are
  // what notice a failed load.
  LocaleConfigManager::Instance()->InitConfigs();
}

// A fatal assertion inside a helper ends only that helper, and the test goes on with the next one.
// After a failure, look at the first message, since later ones may merely follow from tables left
// unloaded.
TEST_F(ShippedDataTest, EveryFileLoadsAndEveryIdAndGroupItNamesResolves) {
  CheckHomeTables();
  CheckMatchLevels();
  CheckTripleMatchTables();
  CheckUserGroups();
  CheckWholeTables();
  // No lookup warned and nothing failed to load.
  EXPECT_EQ(CountLog(engine::LogType::Warning), 0u);
  // The engine's log and the SDK's are captured separately, so both have to be empty.
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  EXPECT_EQ(sdkErrors, std::vector<std::string>{});

  // Every shipped data file was read above.
  for (const char* folder : {"Configs", "CCJson"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HALVORY_ASSETS_DIR) / folder)) {
      if (!entry.is_regular_file()) continue;
      // Resources are named by their path below the asset root, with forward slashes and no
      // extension: Configs/Home/homedata.json becomes Configs/Home/homedata.
      auto path = fs::relative(entry.path(), HALVORY_ASSETS_DIR).replace_extension().generic_string();
      // The result of Unload tells whether the file had been loaded, so no step before this loop
      // may clear the resource cache. A new data file needs a load in one of the helpers above.
      EXPECT_TRUE(engine::Resources::Unload(path)) << path << " is shipped but nothing here loads it";
    }
}

}  // namespace
