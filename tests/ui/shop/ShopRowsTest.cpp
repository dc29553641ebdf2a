// The shop rows: the endless-shop steps (taken, current and locked; three or four rewards; the reward bubble),
// the rewarded-video steps (locked, loading, unlocked), the diamond pack and the discounted bundle.
#include <gtest/gtest.h>

#include "economy/DiamondModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/AdDataConfigManager.h"
#include "tests/monetisation/AdTableTesting.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "ui/AtlasPictureTesting.h"
#include "ui/RewardTesting.h"
#include "ui/shop/EndlessShopUIItem.h"
#include "ui/shop/RVShopOneUIItem.h"
#include "ui/shop/ShopCoinItem.h"
#include "ui/shop/ShopDiscountCoinItem.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UITextHintController.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "monetisation/PurchaseShopSubSystem.h"

namespace {

using monetisation_testing::ScriptedStore;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// The windows the rows live in, as far as the rows call them.
class FakeShopHost : public engine::Behaviour,
                     public IShopWindowHost,
                     public IEndlessShopWindowHost,
                     public IRVShopWindowHost {
 public:
  // Records the row before releasing it. The pointer is kept for comparison only, as the test owns
  // the row object itself.
  void RemoveDiscountItem(ShopDiscountCoinItem* item) override {
    removed.push_back(item);
    item->Release();
  }
  void OnReward(GiftBuyType type) override { rewards.push_back(type); }
  void OnTaken(bool finished) override { taken.push_back(finished); }
  void OnBuyWithGold(int32_t cost) override { gold.push_back(cost); }
  void OnWatchRVShop(int32_t index) override { watched.push_back(index); }
  // Gives the rows a living behaviour to run their timed routines on. The host object is in the
  // scene, so RunSeconds moves those routines forward.
  engine::Behaviour* RoutineHost() override { return this; }
  std::vector<ShopDiscountCoinItem*> removed;
  std::vector<GiftBuyType> rewards;
  std::vector<bool> taken;
  std::vector<int32_t> gold, watched;
};

// Builds single shop rows from their prefabs with no window around them. Small tables and a
// recording host take the window's place, so a test can tell what a row did itself from what it
// asked the window to do. The host's lists are the record of those requests.
class ShopRowsTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // The balance before the test. Grants are checked as differences from it, so the tests don't
    // depend on what a new player starts with.
    start = DiamondModel::Instance()->DiamondNumber();
    // Other tables point here through their cost or item id: endless step 12 costs 5 and so sells
    // product 5 at 1.99, and bundle 21 costs 7 and so sells product 7 at 2.99. Product 7 lists no
    // items of its own, which lets the bundle test show where its reward comes from.
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [
      {"id": 5, "product_id": "endless", "price": 1.99},
      {"id": 6, "product_id": "pack", "price": 0.99, "bundleItemList": [101], "bundleItemCountList": [80]},
      {"id": 7, "product_id": "bundle", "price": 2.99}], "shopmain": [], "privilege": []})");
    // The type of a step selects its button: 0 is free, 1 is paid with money and 2 with diamonds.
    // For type 1 the cost is a product id, for type 2 an amount. The bundle's last_time of 2
    // appears as two hours on its timer.
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({
      "endlessshop_discount": [{"id": 11, "type": 0, "rewards": [1, 2, 3]}, {"id": 12, "type": 1, "cost": 5, "rewards": [1, 2, 3, 4]},
                               {"id": 13, "type": 2, "cost": 300, "rewards": [7]}],
      "bundle_discount": [{"id": 21, "type": 1, "cost": 7, "rewards": [2, 7], "discount": 60, "last_time": 2}]})");
    ad_testing::UseAdTable(nlohmann::json::parse(
        R"({"bonus": [{"id": 1, "rewardid": 101, "num": 5}, {"id": 2, "rewardid": 201, "num": 1}]})"));
    auto host = engine::GameObject::Create("ShopHost");
    // The reference keeps the host object reachable for the whole test, and the raw component
    // pointer below is valid as long as that object is.
    hostObject = host;
    this->host = host->AddComponent<FakeShopHost>().get();
    // The chain stands at step 1, so of the steps 0, 1 and 2 the first counts as taken, the second
    // as current and the third as locked.
    StorageManager::Instance()->GetStorage<StorageMain>()->PurchaseShopData().SetCurShopDiscountID(1);
  }
  // Each call makes a new row under the widget root. A failed load is reported with the prefab's
  // name, and the null pointer still goes back to the caller.
  engine::GameObject* Row(const std::string& name) {
    auto go = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/UI/Shop/" + name), WidgetRoot(), false);
    EXPECT_TRUE(go) << name;
    return go.get();
  }
  // Looks at the object's own switch and ignores its parents, so a child of a hidden group can
  // still count as active. A missing path gives false, which means that expecting false does not
  // prove the object exists.
  static bool Active(engine::GameObject* row, const std::string& path) {
    auto* t = row->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
  // A missing object or text component gives a readable placeholder, so a failed comparison names
  // the path in place of crashing.
  static std::string Text(engine::GameObject* row, const std::string& path) {
    auto* t = row->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<missing " + path + ">";
  }
  // Invokes the button's handler directly, without a touch or a hit test, so it works even on a
  // button that is hidden or covered. The assertion ends this helper only, not the test that
  // called it.
  void Click(engine::GameObject* row, const std::string& path) {
    auto* t = row->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // One list with three steps and a colour for each; colour 1 on the middle step is what selects
  // its second background.
  static EndlessShopListJson List() { return {1, {11, 12, 13}, {0, 1, 0}}; }

  engine::Ref<engine::GameObject> hostObject;
  FakeShopHost* host = nullptr;
  int32_t start = 0;
};

TEST_F(ShopRowsTest, EndlessStepsShowTakenCurrentAndLockedStepsAndThreeOrFourRewards) {
  EndlessShopUIItem steps[3];
  engine::GameObject* rows[3];
  for (int i = 0; i < 3; ++i) {
    rows[i] = Row("EndlessShopItem");
    // The first number picks the step from the list, the second is the row's position. They are
    // equal here, but the bubble test below varies them separately.
    steps[i].Init(rows[i], i, i, host, List());
  }
  // Step 0 was taken (the chain is at step 1); it lists its three rewards.
  EXPECT_TRUE(steps[0].IsItemRewarded());
  EXPECT_TRUE(Active(rows[0], "UIFinish"));
  EXPECT_FALSE(Active(rows[0], "ButtonBagFree"));
  EXPECT_TRUE(Active(rows[0], "RewardGroup"));
  EXPECT_FALSE(Active(rows[0], "RewardBag"));
  for (const char* item : {"RewardGroup/RewardItem1", "RewardGroup/RewardItem2", "RewardGroup/RewardItem3"})
    EXPECT_TRUE(Active(rows[0], item)) << item;
  // The second reward of step 11 is bonus 2, which grants 100.
  EXPECT_EQ(Text(rows[0], "RewardGroup/RewardItem2/Text"), "x100");
  // Step 1 is the current one, for money, with four rewards in a bag and the second background.
  EXPECT_FALSE(steps[1].Locked());
  EXPECT_TRUE(Active(rows[1], "ButtonBagBuy"));
  // No store is installed in this test, so the price shown comes from the product table.
  EXPECT_EQ(Text(rows[1], "ButtonBagBuy/Root/Text"), "USD 1.99");
  EXPECT_FALSE(Active(rows[1], "ButtonBagBuy/Root/UILock"));
  EXPECT_FALSE(Active(rows[1], "RewardGroup"));
  EXPECT_TRUE(Active(rows[1], "RewardBag"));
  // The bag is a gift box, not a card, in the row and in the window's own first row.
  ui_testing::ExpectDrawnPictures({{"Prefabs/UI/Shop/EndlessShopItem", "RewardBag/Box"},
                                   {"Prefabs/UI/Shop/UIEndlessPurchaseShop", "Root/NextRewardMiddleGroup/Viewport/Content/Item1/RewardBag/Box"}});
  EXPECT_TRUE(Active(rows[1], "UIBg2"));
  EXPECT_FALSE(Active(rows[1], "UIBg1"));
  // Step 2 is later: its diamond button shows the lock, and a tap only shows the tip.
  EXPECT_TRUE(steps[2].Locked());
  EXPECT_TRUE(Active(rows[2], "ButtonBagBuy_Coin"));
  EXPECT_EQ(Text(rows[2], "ButtonBagBuy_Coin/Root/Text"), "300");
  EXPECT_TRUE(Active(rows[2], "ButtonBagBuy_Coin/Root/UILock"));
  // The lock must stop the tap in the row itself: the host hears of no purchase, the hint appears
  // and the balance stays as it was.
  Click(rows[2], "ButtonBagBuy_Coin/Root");
  EXPECT_TRUE(host->gold.empty());
  EXPECT_TRUE(UITextHintController::IsShown());
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start);

  // The step objects appear one after another.
  RunSeconds(0.5f);
  auto* ani = rows[2]->GetComponent<engine::Animator>().get();
  ASSERT_NE(ani, nullptr);
  EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
}

// Uses step 1 in both rounds because its four rewards are shown as a bag, and changes only the
// position, which decides the direction in which the bubble opens.
TEST_F(ShopRowsTest, TheRewardBubbleOpensDownForTheFirstStepAndUpForOthersAndReportsWhenShown) {
  for (int index : {0, 1}) {
    // The flag lives on the shared host and is left true by the first round, so it must be cleared
    // for the second to prove anything.
    host->IsBubbleShowing = false;
    auto* row = Row("EndlessShopItem");
    EndlessShopUIItem step;
    step.Init(row, 1, index, host, List());
    // Init hands the row's bubble animator to the host, and the checks below read its state from
    // there.
    ASSERT_TRUE(host->aniBubble);
    Click(row, "RewardBag/Box");
    for (const char* cell : {"BubbleBoxGroup/Content/Reward1", "BubbleBoxGroup/Content/Reward2"})
      EXPECT_TRUE(Active(row, cell)) << cell;
    EXPECT_EQ(row->transform()->Find("BubbleBoxGroup/Content")->childCount(), 4) << "a cell per reward";
    // The animator needs frames to enter its state. After two it is already in the opening
    // animation, but the bubble must not yet be reported as shown.
    RunFrames(2);
    EXPECT_TRUE(host->aniBubble->GetCurrentAnimatorStateInfo(0).IsName(index == 0 ? "AppearDown" : "AppearUp"));
    EXPECT_FALSE(host->IsBubbleShowing);
    RunSeconds(0.4f);
    EXPECT_TRUE(host->IsBubbleShowing) << "the wait for the animation ends headless";
    // Releases this round's step before the next round makes another one on the same host.
    step.Release();
  }
}

TEST_F(ShopRowsTest, AnEndlessStepBoughtForMoneyIsGrantedByItsPurchaseOnlyOnSuccess) {
  auto store = ScriptedStore::Install({"endless"});
  auto* row = Row("EndlessShopItem");
  EndlessShopUIItem step;
  step.Init(row, 1, 1, host, List());
  // Read before the cancelled attempt, so one balance serves for both: unchanged after the cancel,
  // raised by exactly one grant after the success.
  const int32_t diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  store->answer = ScriptedStore::Answer::Cancel;
  Click(row, "ButtonBagBuy/Root");
  RunFrames(2);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds);
  store->answer = ScriptedStore::Answer::Success;
  Click(row, "ButtonBagBuy/Root");
  RunFrames(2);
  // The shop granted the step (its bonus rows) in the purchase; the row takes nothing itself and the window
  // follows once the step's reward window has closed.
  int32_t granted = 0;
  // The expected amount is added up from the config: of the bonus rows of gift 12, only those that
  // grant diamonds count. This way the test survives a change of the amounts in the bonus table.
  for (int32_t id : PurchaseShopSubSystem::Instance()->GetRewardsInGift(12))
    if (const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id))
      if (bonus->rewardid == static_cast<int32_t>(ResourceId::Diamond)) granted += bonus->num;
  // Guards the comparison below, which with nothing expected would pass even if the purchase had
  // granted nothing.
  ASSERT_GT(granted, 0);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds + granted);
  // Neither callback may have run yet. OnReward would mean that the row asks the window for a
  // second grant, and OnTaken has to wait until the player has closed the reward window.
  EXPECT_TRUE(host->rewards.empty());
  EXPECT_TRUE(host->taken.empty());
  ASSERT_NO_FATAL_FAILURE(FinishRewardWindow());
  // Exactly one report, with finished false, as this was not the last step of the list.
  EXPECT_EQ(host->taken, std::vector<bool>{false});
  // The real window would pass this on to the row. The fake host only records, so the test makes
  // the call itself.
  step.OnRewarded();
  EXPECT_TRUE(Active(row, "UIFinish"));
  EXPECT_FALSE(Active(row, "ButtonBagBuy"));
}

TEST_F(ShopRowsTest, AVideoStepShowsTheUnlockEffectOnlyWithAReadyAd) {
  for (bool ready : {true, false}) {
    AdSubSystem::Instance()->rvReady = ready;
    host->watched.clear();
    auto* row = Row("RVShopItem");
    RVShopOneUIItem step;
    // The third argument is the row's state and the fourth its index: 1 is locked, 0 open and 2
    // taken, the same numbers UpdateState takes below. The index 0 is what the host receives when
    // the video is asked for. The true in the item selects the second background.
    step.Init(row, RVShopItem{{1, 2}, true}, 1, 0, host);
    EXPECT_TRUE(step.Locked());
    EXPECT_TRUE(Active(row, "ButtonWatch/Root/UILock"));
    EXPECT_TRUE(Active(row, "UIBg2"));
    EXPECT_TRUE(Active(row, "RewardGroup/RewardItem2"));
    EXPECT_EQ(Text(row, "RewardGroup/RewardItem2/Text"), "x1");
    Click(row, "ButtonWatch/Root");
    EXPECT_TRUE(host->watched.empty()) << "locked: the tip only";
    // Opening a locked row depends on the ad: with one ready the lock breaks and the watch button
    // stays, without one the loading button replaces it and the row still counts as locked.
    step.UpdateState(0);
    EXPECT_EQ(Active(row, "ButtonWatch/ep_LockBroken"), ready);
    EXPECT_EQ(Active(row, "ButtonWatch"), ready);
    EXPECT_EQ(Active(row, "ButtonLoading"), !ready);
    EXPECT_EQ(step.Locked(), !ready) << "without an ad the lock stays as it was";
    // Waits a tenth of a second beyond the effect's length, so it must have been switched off by
    // then. In the round without an ad it was not started and must still be off.
    RunSeconds(RVShopOneUIItem::kUnlockEffectTime + 0.1f);
    EXPECT_FALSE(Active(row, "ButtonWatch/ep_LockBroken"));
    if (ready) {
      Click(row, "ButtonWatch/Root");
      EXPECT_EQ(host->watched, std::vector<int32_t>{0});
    }
    // Taken wins over both earlier cases: whether the watch or the loading button was showing,
    // both are gone afterwards.
    step.UpdateState(2);
    EXPECT_TRUE(Active(row, "UIFinish"));
    EXPECT_FALSE(Active(row, "ButtonWatch"));
    EXPECT_FALSE(Active(row, "ButtonLoading"));
    step.Release();
  }
}

TEST_F(ShopRowsTest, ADiamondPackShowsItsAmountAndPriceAndIsGrantedByThePurchase) {
  auto store = ScriptedStore::Install({"pack"}, "0.99");
  auto* row = Row("ShopItem");
  ShopCoinItem item;
  // The 6 is the product's id in the config, which supplies the amount of 80 and the price; the
  // string id is what the store is asked for.
  item.Init(row, ShopDataJson{1, "pack", 6, 0, "icon_diamond"}, host);
  EXPECT_EQ(Text(row, "Text"), "x80");
  EXPECT_EQ(Text(row, "ButtonBuy/Text"), "USD 0.99");
  Click(row, "ButtonBuy");
  RunFrames(2);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 80);
  // Comparing the whole list also proves that the store was asked once and not twice.
  EXPECT_EQ(store->asked, std::vector<std::string>{"pack"});
}

TEST_F(ShopRowsTest, TheDiscountedBundleGrantsItsOwnRewardsAndLeavesTheShopOnlyAfterTheRewardWindow) {
  auto store = ScriptedStore::Install({"bundle"}, "2.99");
  auto bundle = Quenlow::StrategyDataConfigManager::Instance()->GetBundleData(21);
  ASSERT_NE(bundle, nullptr);
  // A bundle is on sale at a position when its id is stored there. The start time stored next to
  // it is what the row's countdown runs from.
  StorageManager::Instance()->GetStorage<StorageMain>()->StrategyData().ActiveBundles().Set(
      static_cast<int32_t>(BundleShowPos::Shop), bundle->id);
  StorageManager::Instance()->GetStorage<StorageMain>()->StrategyData().BundleStartTime().Set(
      static_cast<int32_t>(BundleShowPos::Shop), CommonUtils::GetTimeStamp());
  auto* row = Row("ShopDiscountCoinItem");
  // The row is owned here so that its address stays valid for the comparison with the host's
  // record at the end.
  auto item = std::make_unique<ShopDiscountCoinItem>();
  item->Init(row, *bundle, host);
  EXPECT_EQ(Text(row, "Text"), "x100");
  EXPECT_EQ(Text(row, "OffGroup/Text"), "60% OFF");
  EXPECT_EQ(Text(row, "ButtonBuy/Text"), "USD 2.99");
  EXPECT_EQ(Text(row, "TimeGroup/Text"), "02:00:00");
  // The two hours are 7200 seconds. After 1.1 seconds 7198.9 remain, shown without the fraction as
  // 01:59:58, so the display passes over 01:59:59.
  RunSeconds(1.1f);
  EXPECT_EQ(Text(row, "TimeGroup/Text"), "01:59:58") << "refreshed every second";

  Click(row, "ButtonBuy");
  RunFrames(2);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 100) << "the bundle's own rewards";
  // The purchase event must be the last one sent, so it is read before the reward window is closed
  // and can add others.
  const auto& event = QLBI::SentGameEvents().back();
  EXPECT_EQ(static_cast<int32_t>(event.type), 110);
  EXPECT_EQ(event.data[0], "bundle");
  EXPECT_EQ(event.data[3], "1") << "bought at home";
  EXPECT_TRUE(host->removed.empty()) << "still listed while the reward window is open";
  auto* rw = M().GetOpenedWindow<UIGetRewardController>();
  ASSERT_NE(rw, nullptr);
  // The reward window is given three seconds before its close is pressed, and one more for the
  // closing and the callback that removes the row.
  RunSeconds(3.0f);
  rw->OnCloseClick();
  RunSeconds(1.0f);
  EXPECT_EQ(host->removed, std::vector<ShopDiscountCoinItem*>{item.get()});
  // The bundle is also gone from the active ones, so a shop opened again would not list it.
  EXPECT_EQ(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::Shop), nullptr);
}

}  // namespace
