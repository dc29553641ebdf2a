// The triple-match pass played by taps: triple-match levels won by the player bot earn its points, the pass
// window plays them, a free reward is claimed, the golden pass is bought on the desktop test store by taps on its
// panel (a signed receipt, the payment booked locally) and its box opened;
// a process killed while the box window shows, started again, grants the box exactly once.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/GameStates.h"
#include "app/SceneFsm.h"
#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "economy/ItemAutoClaimModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/ui/Screen.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "sdk/store/DesktopTestStore.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/NetTest.h"
#include "support/TMatchPlayerBot.h"
#include "tests/monetisation/PassTesting.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/passes/UIRewardCell.h"

namespace {

using namespace storage_testing;
using halvory::testing::BotEnd;
using halvory::testing::TMatchPlayDriver;

constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC
constexpr int32_t kCoin = 50001, kLightning = 50014;

class PassGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

class PassMain : public Framework::Main {
 protected:
  std::unique_ptr<Framework::Game> _CreateGame() override { return std::make_unique<PassGame>(); }
};

class TMatchPassPlaythroughTest : public StorageTest {
 protected:
  // The game over the store as it stands: the mode's lobby, the pass running on the small table, the store.
  void Boot(bool freshPlayer) {
    engine::Application::ResetForTests();
    engine::Resources::SetOverlay(HALVORY_ART_DIR);
    engine::WallClock::Set(clock);
    if (freshPlayer) clock->SetUtcMs(kNow);
    engine::Random::InitState(3);
    log.clear();
    transport->Reinstall();
    InitManager();
    ItemModel::Instance()->InitCfg();
    if (freshPlayer) {
      ItemAutoClaimModel::Instance()->InitCfg();
      ItemAutoClaimModel::Instance()->ClaimInitItem();
    }
    LocaleConfigManager::Instance()->InitConfigs();
    TMatchModel::Instance()->Init();
    engine::Screen::SetResolution(1080, 1920);
    engine::Camera::SetScreenSize(1080, 1920);
    UIManager::Instance()->Init();
    TMBattlePass::Model::UseActivity(&run);
    ASSERT_TRUE(TMBattlePass::Model::Instance()->LoadConfig(pass_testing::kSmallTable));
    TMBattlePass::Model::Instance()->Init();
    TMBattlePass::Model::RegisterGranter();
    TMBattlePass::Model::ServeBuyWindow([](int32_t) { UIBattlePassBuyController::Open(nullptr); });
    IapDataConfigManager::Instance()->InitConfigs();
    // The desktop test store over the data folder, which the restarted runs share.
    QuenlowSDK::IAPManager::UseBooking(booking);
    IStoreService::Use(std::make_shared<QuenlowSDK::DesktopTestStore>());
    PurchaseSubSystem::Instance()->Init();
    ASSERT_TRUE(engine::testing::RunUntil([] { return QuenlowSDK::IAPManager::Instance()->IsInitialized(); },
                                          [this] { RunFrames(1); }));
    PurchaseSubSystem::Instance()->InitProducts();
    engine::GameObject::Create("Main")->AddComponent<PassMain>();
    auto fsm = engine::GameObject::Create("SceneFsm");
    engine::DontDestroyOnLoad(fsm);
    fsm->AddComponent<SceneFsm>();
    RunFrames(1);
    Framework::Main::Game()->ChangeState(StateLoading::Instance(), true, nullptr, false, std::any{});
    RunSeconds(0.25f);
    TMatchModel::Instance()->EnterMatchLobby();
    RunSeconds(1.0f);
  }
  void TearDown() override {
    TMBattlePass::Model::UseActivity(nullptr);
    TMBattlePass::Model::ServeBuyWindow(nullptr);
    StorageTest::TearDown();
  }
  // The lobby's daily golden-pass offer, when its queue opened it, closed as a player would.
  bool CloseDailyOffer() {
    RunSeconds(1.5f);
    auto* offer = Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path);
    if (!offer) return false;
    Tap(offer, "Root/CloseButton");
    RunSeconds(0.5f);
    return true;
  }
  // Plays the lobby's next level until the bot wins it.
  void WinNextLevel() {
    CloseDailyOffer();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      TMatchPlayDriver driver(TMatchModel::Instance()->GetMainLevel(), seed, [&] { RunFrames(1); });
      const auto result = driver.Play();
      ASSERT_TRUE(result.Passed()) << result.Describe();
      if (result.end == BotEnd::Win) return;
    }
    FAIL() << "no seed won level " << TMatchModel::Instance()->GetMainLevel();
  }
  void Tap(UIWindow* w, const std::string& path) {
    ASSERT_NE(w, nullptr);
    auto point = halvory::testing::TMatchPlayDriver::ButtonPoint(w->WindowName(), path);
    ASSERT_TRUE(point.has_value()) << path << " is not shown";
    engine::testing::Tap(*point);
    RunFrames(3);
  }
  void TapCell(UIBattlePassMainController* w, int32_t index, const std::string& path) {
    ASSERT_NE(w, nullptr);
    w->_tableView->ReloadData(ReloadType::ScrollTo, index, true);
    RunFrames(2);
    auto* cell = w->_tableView->GetCell(index);
    ASSERT_NE(cell, nullptr) << "cell " << index;
    auto* rt = dynamic_cast<engine::RectTransform*>(cell->transform()->Find(path));
    ASSERT_NE(rt, nullptr) << path;
    engine::testing::Tap(halvory::testing::TMatchPlayDriver::ScreenCentre(rt));
    RunFrames(3);
  }
  UIBattlePassMainController* OpenPass() {
    auto* w = UIBattlePassMainController::Open();
    for (int i = 0; i < 600 && w && w->isShowingProAni; ++i) RunFrames(1);
    RunSeconds(1.5f);
    return w;
  }
  template <typename T>
  static T* Opened(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened() ? dynamic_cast<T*>(w) : nullptr;
  }
  static std::shared_ptr<QuenlowSDK::Storage::StorageTMBattlePass> Pass() {
    return TMBattlePass::Model::Instance()->GetData();
  }

  pass_testing::TestRun run;
  std::shared_ptr<monetisation_testing::LocalBooking> booking = std::make_shared<monetisation_testing::LocalBooking>();
};

TEST_F(TMatchPassPlaythroughTest, WonLevelsFillThePassAndTheBoxOfAKilledRunIsGrantedOnce) {
  Boot(true);
  for (int i = 0; i < 3; ++i) WinNextLevel();
  ASSERT_EQ(Pass()->CollectPoint(), 30) << "three normal levels at 10 points";

  auto* w = OpenPass();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Pass()->LastShowPoint(), 30);
  const int32_t coins = ItemModel::Instance()->GetNum(kCoin);
  TapCell(w, 1, "Root/Free");  // level 0: 20 coins
  RunSeconds(1.5f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coins + 20);
  EXPECT_TRUE(Pass()->FreeRecord().Contains(0));

  Tap(w, "Root/ChooseGroup/Gold/Bg");
  auto* buy = Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path);
  Tap(buy, "Root/ConfirmButton");
  ASSERT_TRUE(engine::testing::RunUntil([] { return Opened<UIWindow>(UINameConst::UITestStore) != nullptr; },
                                        [this] { RunFrames(1); }))
      << "the test store's panel asks";
  EXPECT_FALSE(Pass()->IsBuy()) << "nothing before the player's answer";
  Tap(Opened<UIWindow>(UINameConst::UITestStore), "Content/ButtonBuy");
  RunSeconds(0.5f);
  EXPECT_EQ(booking->prepared, std::vector<std::string>{"halvory.tm.goldpass1"});
  ASSERT_TRUE(Pass()->IsBuy());
  EXPECT_TRUE(QuenlowSDK::DesktopTestStore::Active()->OpenTransactions().empty()) << "granted and confirmed";
  auto* success = Opened<UIBattlePassBuyRewardController>(UIBattlePassBuyRewardController::Path);
  RunSeconds(1.1f);
  Tap(success, "Root");
  RunSeconds(1.0f);
  const int32_t lightning = ItemModel::Instance()->GetNum(kLightning);
  const int32_t coinsBeforeBox = ItemModel::Instance()->GetNum(kCoin);

  // Killed while the box window of level 3's golden box shows.
  const pid_t child = StartChild([&](const std::function<void()>& ready) {
    Boot(false);
    auto* again = OpenPass();
    TapCell(again, 4, "Root/Gold");
    // Without the window the child ends and the test fails on its missing signal.
    if (!Opened<UIBattlePassRewardController>(UIBattlePassRewardController::Path)) return;
    ready();
    for (;;) pause();
  });
  ASSERT_GT(child, 0) << "the box window did not open in the restarted game";
  kill(child, SIGKILL);
  WaitChild(child);

  // The box was granted with its claim's record before it showed: the killed run kept both, once.
  Boot(false);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coinsBeforeBox + 150) << "granted before the box showed";
  EXPECT_EQ(ItemModel::Instance()->GetNum(kLightning), lightning + 1);
  EXPECT_TRUE(Pass()->PayRecord().Contains(3));

  // Started once more: the box is claimed for good.
  Boot(false);
  w = OpenPass();
  TapCell(w, 4, "Root/Gold");
  EXPECT_EQ(Opened<UIBattlePassRewardController>(UIBattlePassRewardController::Path), nullptr);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coinsBeforeBox + 150);
}

TEST_F(TMatchPassPlaythroughTest, TheLobbyOffersTheGoldenPassAfterItsFirstCheckOncePerDate) {
  Boot(true);
  // A fresh player's first lobby holds its queue with a guide: the offer's check is not reached.
  EXPECT_FALSE(CloseDailyOffer());
  EXPECT_TRUE(TMBattlePass::Model::Instance()->isFirst);
  WinNextLevel();
  EXPECT_FALSE(CloseDailyOffer()) << "not on the first check after the start";
  EXPECT_FALSE(TMBattlePass::Model::Instance()->isFirst);
  WinNextLevel();
  EXPECT_TRUE(CloseDailyOffer()) << "the queue's last check offers it";
  EXPECT_FALSE(TMatchLobbyTaskSystem::Instance()->IsRunning()) << "the queue ends with the offer";
  EXPECT_EQ(Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path), nullptr) << "closed by its button";
  WinNextLevel();
  EXPECT_FALSE(CloseDailyOffer()) << "once per date";
}

}  // namespace
