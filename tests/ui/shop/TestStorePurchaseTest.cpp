// A purchase as a player makes it, headless: a tap on a pack's buy button in the diamond shop opens the test
// store's panel,
// a tap on its buy button is booked with the game test server, granted through the reward window and confirmed;
// the back key on the panel cancels and grants nothing. Offline the purchase ends at once with the notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/tables/TMatchConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "sdk/store/DesktopTestStore.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "triplematch/TMatchReviveModel.h"
#include "triplematch/store/TMatchStoreModel.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/ServerLogin.h"
#include "ui/RewardTesting.h"
#include "ui/shop/UIShopController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using QuenlowSDK::DesktopTestStore;
using QuenlowSDK::IAPManager;

class TestStorePurchaseTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    start = DiamondModel::Instance()->DiamondNumber();
    IapDataConfigManager::Instance()->InitConfigs();
    folder = (std::filesystem::temp_directory_path() / ("taps-store-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    IStoreService::Use(std::make_shared<DesktopTestStore>(folder));
  }
  void TearDown() override {
    login.Restore();
    std::filesystem::remove_all(folder);
    RewardTest::TearDown();
  }
  bool Until(const std::function<bool()>& done) { return engine::testing::RunUntil(done, [this] { RunFrames(1); }); }
  // The diamond shop, its prices from the store once the store has started; its first pack's buy button.
  engine::Transform* StartShop() {
    PurchaseSubSystem::Instance()->Init();
    EXPECT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
    PurchaseSubSystem::Instance()->InitProducts();
    PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
    RunSeconds(0.6f);
    auto* shop = M().GetOpenedWindow<UIShopController>();
    EXPECT_NE(shop, nullptr);
    auto* content = shop ? shop->transform()->Find(UIShopController::kContent) : nullptr;
    return content && !content->children().empty() ? content->children()[0] : nullptr;
  }
  UIWindow* Panel() { return M().GetOpenedWindowByPath(UINameConst::UITestStore); }
  static std::string TextIn(engine::Transform* from, const std::string& path) {
    auto* t = from ? from->Find(path) : nullptr;
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<missing " + path + ">";
  }
  std::string PanelText(const std::string& path) { return TextIn(Panel() ? Panel()->transform() : nullptr, path); }

  std::unique_ptr<engine::testing::GameServer> server;
  engine::testing::ServerLogin login;
  std::string folder;
  int32_t start = 0;
};

TEST_F(TestStorePurchaseTest, TapsOnTheBuyButtonAndThePanelBuyThePackOnceAndTheBackKeyCancels) {
  server = std::make_unique<engine::testing::GameServer>();
  HALVORY_REQUIRE_GAME_SERVER(*server);
  ASSERT_TRUE(login.LogIn(*server, [this] { RunFrames(1); }));
  auto* pack = StartShop();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(TextIn(pack, "Text"), "x100");
  EXPECT_EQ(TextIn(pack, "ButtonBuy/Text"), "USD 0.99");

  // Cancelled with the back key: nothing is granted, nothing stays open.
  TapAt(pack, "ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  EXPECT_EQ(PanelText("Content/Price"), "US$0.99") << "the store's own price text";
  EXPECT_EQ(PanelText("Content/ButtonBuy/Text"), "Buy");
  PressBack();
  ASSERT_TRUE(Until([&] { return Panel() == nullptr && !PurchaseSubSystem::Instance()->IsPurchasing(); }));
  // The cancel is said in a notice, which the back key closes.
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<NoticeController>() != nullptr; }));
  PressBack();
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<NoticeController>() == nullptr; }));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start);
  EXPECT_TRUE(DesktopTestStore::Active()->OpenTransactions().empty());

  // Bought: booked, granted in the reward window, confirmed at the store and fulfilled on the server.
  TapAt(pack, "ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  TapAt(Panel(), "Content/ButtonBuy");
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<UIGetRewardController>() != nullptr; }));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 100);
  EXPECT_EQ(PurchaseSubSystem::Instance()->IAPData()->IAPRecords().Count(), 1u);
  EXPECT_TRUE(DesktopTestStore::Active()->OpenTransactions().empty());
  ASSERT_TRUE(Until([] { return IAPManager::Instance()->unfulfilledPayments().empty(); }));
  const auto payments = server->Op({{"op", "payments"}})["payments"];
  int fulfilled = 0;
  for (const auto& p : payments) fulfilled += p["status"] == "FULFILLED";
  EXPECT_EQ(fulfilled, 1);
}

// Every shipped product bought at the test store grants what its shop shows, in the wallet or its feature's
// record, and is confirmed; one whose feature has nothing to grant now (no pass or gift pack running, an endless
// step bought without its shop) is neither granted nor confirmed: it stays open, said once.
TEST_F(TestStorePurchaseTest, EveryShippedProductGrantsWhatItsShopShowsOrStaysOpen) {
  server = std::make_unique<engine::testing::GameServer>();
  HALVORY_REQUIRE_GAME_SERVER(*server);
  ASSERT_TRUE(login.LogIn(*server, [this] { RunFrames(1); }));
  ItemModel::Instance()->InitCfg();
  TMatchStoreModel::RegisterGranter();
  TMatchReviveModel::RegisterGranter();
  TMBattlePass::Model::RegisterGranter();
  HVBattlePass::Model::RegisterGranter();
  PurchaseSubSystem::Instance()->Init();
  ASSERT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
  PurchaseSubSystem::Instance()->InitProducts();
  using T = PurchaseSubSystem::eProductType;
  const auto revive = [](int32_t shopId) {
    for (const auto& pack : Quenlow::Config::TMatch::TMatchConfigManager::Instance()->ReviveGiftPackList())
      if (pack.ShopId == shopId) return std::make_pair(pack.ItemIds, pack.ItemNums);
    return std::make_pair(std::vector<int32_t>{}, std::vector<int32_t>{});
  };
  for (const auto& item : IapDataConfigManager::Instance()->GetAllPurchaseItem()) {
    SCOPED_TRACE(item.product_id);
    // What the product's own shop shows it gives: wallet resources or triple-match items with their counts.
    std::vector<std::pair<int32_t, int32_t>> resources, items;
    bool removesAds = false, open = false;
    switch (static_cast<T>(item.productType)) {
      case T::None:
        for (auto r : item.rewards()) resources.emplace_back(r.id, r.num.Num());
        open = resources.empty();  // an endless step: its shop grants it, and none is asking here
        break;
      case T::TMCash:
      case T::TMBundle: {
        const auto* offer = TMatchStoreModel::GetShopCfgByShopId(item.id);
        ASSERT_NE(offer, nullptr) << "the mode's shop shows it";
        for (size_t k = 0; k < offer->ItemId.size(); ++k) items.emplace_back(offer->ItemId[k], offer->ItemCnt[k]);
        break;
      }
      case T::TMRevive: {
        auto [ids, nums] = revive(item.id);
        ASSERT_FALSE(ids.empty()) << "a revive pack shows it";
        for (size_t k = 0; k < ids.size(); ++k) items.emplace_back(ids[k], nums[k]);
        break;
      }
      case T::RevemoAds: removesAds = true; break;
      default: open = true;  // a pass or gift pack that is not running
    }
    std::vector<int32_t> before;
    for (auto [id, n] : resources) before.push_back(UserData::Instance()->GetRes(static_cast<ResourceId>(id)));
    // A timed item adds to its target's countdown rather than to a count.
    const auto count = [](int32_t id) -> int64_t {
      const auto* cfg = ItemModel::Instance()->GetConfigById(id);
      if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && !cfg->Param.empty())
        return static_cast<int64_t>(ItemModel::Instance()->GetCountdown(cfg->Param[0]) > 0);
      return ItemModel::Instance()->GetNum(id);
    };
    std::vector<int64_t> counts;
    for (auto [id, n] : items) counts.push_back(count(id));
    const size_t records = PurchaseSubSystem::Instance()->IAPData()->IAPRecords().Count();
    std::optional<bool> answer;
    PurchaseSubSystem::Instance()->PurchaseItem(item.product_id, [&](bool ok, const std::string&) { answer = ok; }, false);
    ASSERT_TRUE(Until([] { return DesktopTestStore::Active()->Asking().has_value(); }));
    DesktopTestStore::Active()->Answer(DesktopTestStore::Choice::Buy);
    ASSERT_TRUE(Until([&] { return answer.has_value() || M().GetOpenedWindow<UIGetRewardController>(); }));
    if (!answer) FinishRewardWindow();
    // Answered, and the payment fulfilled on the server or left open.
    ASSERT_TRUE(Until([&] {
      return answer.has_value() && !PurchaseSubSystem::Instance()->IsPurchasing() &&
             !IAPManager::Instance()->isPurchaseInProgress();
    }));
    EXPECT_EQ(*answer, !open);
    size_t k = 0;
    for (auto [id, n] : resources)
      EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), before[k++] + (open ? 0 : n)) << id;
    size_t j = 0;
    for (auto [id, n] : items) {
      const int64_t was = counts[j++];
      const auto* cfg = ItemModel::Instance()->GetConfigById(id);
      if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration))
        EXPECT_EQ(count(id), 1) << id << " runs";
      else
        EXPECT_EQ(count(id), was + n) << id;
    }
    if (removesAds) {
      EXPECT_TRUE(QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->RemoveAds().IsBuy());
    }
    EXPECT_EQ(PurchaseSubSystem::Instance()->IAPData()->IAPRecords().Count(), records + (open ? 0 : 1));
    const auto transactions = DesktopTestStore::Active()->OpenTransactions();
    const bool held = std::any_of(transactions.begin(), transactions.end(),
                                  [&](const auto& t) { return t.productId == item.product_id; });
    EXPECT_EQ(held, open) << "confirmed only once granted";
    if (open) { EXPECT_TRUE(GameLogContains(item.product_id + " payment cannot be granted (")); }
  }
}

TEST_F(TestStorePurchaseTest, OfflineATapEndsThePurchaseWithTheNoticeAndAsksNoStore) {
  auto* pack = StartShop();
  ASSERT_NE(pack, nullptr);
  TapAt(pack, "ButtonBuy");
  RunFrames(3);
  EXPECT_EQ(Panel(), nullptr) << "no payment could be booked: the store is not asked";
  auto* notice = M().GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data()->DescString, "Cannot connect to the store. Please check your connection and try again.");
  EXPECT_FALSE(PurchaseSubSystem::Instance()->IsPurchasing());
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start);
}

}  // namespace
