// A purchase as a player makes it, headless: a tap on a shop row's buy button opens the test store's panel,
// a tap on its buy button is booked with the game test server, granted through the reward window and confirmed;
// the back key on the panel cancels and grants nothing. Offline the purchase ends at once with the notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/DiamondModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/store/DesktopTestStore.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/ServerLogin.h"
#include "ui/RewardTesting.h"
#include "ui/shop/ShopCoinItem.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using QuenlowSDK::DesktopTestStore;
using QuenlowSDK::IAPManager;

class NoShopHost : public engine::Behaviour, public IShopWindowHost {
 public:
  void RemoveDiscountItem(ShopDiscountCoinItem*) override {}
};

class TestStorePurchaseTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    start = DiamondModel::Instance()->DiamondNumber();
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [
      {"id": 6, "product_id": "pack", "price": 0.99, "bundleItemList": [101], "bundleItemCountList": [80]}],
      "shopmain": [], "privilege": []})");
    auto host = engine::GameObject::Create("ShopHost");
    hostObject = host;
    this->host = host->AddComponent<NoShopHost>().get();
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
  // The shop's diamond pack row, its price from the store once the store has started.
  engine::GameObject* StartShop() {
    PurchaseSubSystem::Instance()->Init();
    EXPECT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
    PurchaseSubSystem::Instance()->InitProducts();
    auto go = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/UI/Shop/ShopCoinItem"), WidgetRoot(), false);
    row.Init(go.get(), ShopDataJson{1, "pack", 6, 0, "icon_diamond"}, host);
    return go.get();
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
  engine::Ref<engine::GameObject> hostObject;
  NoShopHost* host = nullptr;
  ShopCoinItem row;
  std::string folder;
  int32_t start = 0;
};

TEST_F(TestStorePurchaseTest, TapsOnTheBuyButtonAndThePanelBuyThePackOnceAndTheBackKeyCancels) {
  server = std::make_unique<engine::testing::GameServer>();
  HALVORY_REQUIRE_GAME_SERVER(*server);
  ASSERT_TRUE(login.LogIn(*server, [this] { RunFrames(1); }));
  auto* go = StartShop();
  EXPECT_EQ(TextIn(go->transform(), "ButtonBuy/Text"), "USD 0.99");

  // Cancelled with the back key: nothing is granted, nothing stays open.
  TapAt(go->transform(), "ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  EXPECT_EQ(PanelText("Content/Price"), "US$0.99");
  EXPECT_EQ(PanelText("Content/ButtonBuy/Text"), "Buy");
  PressBack();
  ASSERT_TRUE(Until([&] { return Panel() == nullptr && !PurchaseSubSystem::Instance()->IsPurchasing(); }));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start);
  EXPECT_TRUE(DesktopTestStore::Active()->OpenTransactions().empty());

  // Bought: booked, granted in the reward window, confirmed at the store and fulfilled on the server.
  TapAt(go->transform(), "ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  TapAt(Panel(), "Content/ButtonBuy");
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<UIGetRewardController>() != nullptr; }));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 80);
  EXPECT_EQ(PurchaseSubSystem::Instance()->IAPData()->IAPRecords().Count(), 1u);
  EXPECT_TRUE(DesktopTestStore::Active()->OpenTransactions().empty());
  ASSERT_TRUE(Until([] { return IAPManager::Instance()->unfulfilledPayments().empty(); }));
  const auto payments = server->Op({{"op", "payments"}})["payments"];
  int fulfilled = 0;
  for (const auto& p : payments) fulfilled += p["status"] == "FULFILLED";
  EXPECT_EQ(fulfilled, 1);
}

TEST_F(TestStorePurchaseTest, OfflineATapEndsThePurchaseWithTheNoticeAndAsksNoStore) {
  auto* go = StartShop();
  TapAt(go->transform(), "ButtonBuy");
  RunFrames(3);
  EXPECT_EQ(Panel(), nullptr) << "no payment could be booked: the store is not asked";
  auto* notice = M().GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data()->DescString, "Cannot connect to the store. Please check your connection and try again.");
  EXPECT_FALSE(PurchaseSubSystem::Instance()->IsPurchasing());
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start);
}

}  // namespace
