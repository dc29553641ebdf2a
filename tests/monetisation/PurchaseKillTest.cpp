// A game process buying from the test store, booked with the game test server, is killed with SIGKILL at
// the moments that matter: after the store has charged, after the grant's commit, as the reward window would
// open, and after the fulfilment request. Each restart grants the payment exactly once, and the wallet, the
// purchase records, the store's open transactions and the server's payments agree; so they do for rows whose
// selling feature grants them (an endless-shop step, a strategy bundle) when their window never opens, and for a
// product of each kind when the granted mark is gone at the restart.
#include <gtest/gtest.h>

#include "support/ChildTest.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "monetisation/PassTesting.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/store/TMatchStoreModel.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "sdk/store/DesktopTestStore.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"

namespace {

using QuenlowSDK::DesktopTestStore;
using QuenlowSDK::IAPManager;

// What a run does before it ends; the child test below reads it from HALVORY_KILL_AT.
enum class KillAt { AfterCharge, AfterGrantCommit, AfterFulfilRequest, Restart, AtRewardWindow, AtConfirm };

// A test store killed as the game confirms a payment: the grant is committed, the transaction still open.
struct KillAtConfirmStore : DesktopTestStore {
  using DesktopTestStore::DesktopTestStore;
  void ConfirmPendingPurchase(const std::string&) override { raise(SIGKILL); }
};

// A run of the game over the parent's data folder and the game test server, in a fresh process (this test
// program, on the child test below), so that no thread or connection of earlier tests is inherited.
class PurchaseKillRun : public storage_testing::StorageTest {
 protected:
  // Ends a child run that could not reach its moment, saying which step and the game's error lines, so that a
  // failing run elsewhere leaves its cause in the test's output.
  [[noreturn]] void Fail(int code, const char* step) {
    std::fprintf(stderr, "purchase kill run: %s\n", step);
    for (const auto& line : log)
      if (line.type == engine::LogType::Error || line.type == engine::LogType::Exception)
        std::fprintf(stderr, "  %s\n", line.text.c_str());
    _exit(code);
  }
  void Frame() { RunFrames(1); }
  bool Until(const std::function<bool()>& done) { return engine::testing::RunUntil(done, [this] { Frame(); }); }
  // The save, the catalogue, the login, the test store and the purchases over them.
  void StartGame(const std::string& url, const std::string& secret, const std::string& folder, bool killAtConfirm = false) {
    InitManager();
    Features();
    IapDataConfigManager::Instance()->InitConfigsFromText(kCatalogue);
    // No windows in these runs: the grant goes straight to the wallet.
    PurchaseSubSystem::Serve({});
    auto hooks = QuenlowSDK::Account::AccountManager::GetHooks();
    hooks.apiServerSecret = [secret] { return secret; };
    QuenlowSDK::Account::AccountManager::SetHooks(hooks);
    engine::testing::ConnectApiTo(url, secret);
    QuenlowSDK::Account::AccountManager::Instance()->InitImmediately();
    QuenlowSDK::Account::AccountManager::Instance()->Init();
    auto answer = std::make_shared<std::optional<bool>>();
    QuenlowSDK::Account::AccountManager::Instance()->Login([answer](bool ok) { *answer = ok; });
    if (!Until([answer] { return answer->has_value(); }) || !**answer) Fail(7, "the login was not answered");
    if (killAtConfirm)
      IStoreService::Use(std::make_shared<KillAtConfirmStore>(folder));
    else
      IStoreService::Use(std::make_shared<DesktopTestStore>(folder));
    DesktopTestStore::SetPriceSource([](const std::string&) { return std::optional<double>(0.99); });
    PurchaseSubSystem::Instance()->Init();
    if (!Until([] { return IAPManager::Instance()->IsInitialized(); })) Fail(8, "the store did not start");
  }
  // One product of each kind: home diamonds and coins, the triple-match shop's coins and bundle (its shipped
  // offers 3001 and 3011), and the triple-match golden pass.
  static constexpr const char* kCatalogue = R"({"all": [
    {"id": 1, "product_id": "gems", "price": 0.99, "bundleItemList": [101], "bundleItemCountList": [10]},
    {"id": 2, "product_id": "coins", "price": 0.99, "bundleItemList": [201], "bundleItemCountList": [50]},
    {"id": 3001, "product_id": "tmcoins", "price": 0.99, "productType": 52},
    {"id": 3011, "product_id": "tmbundle", "price": 1.99, "productType": 51},
    {"id": 3201, "product_id": "pass", "price": 4.99, "productType": 54},
    {"id": 4001, "product_id": "endless", "price": 1.99}, {"id": 4101, "product_id": "bundle", "price": 2.99}],
    "shopmain": [], "privilege": []})";
  // The rows above that name no items: the endless shop's money step 13 (bonus 3: 200 diamonds) and the money
  // bundle 9 (bonus 2: 100 diamonds), granted by the features that sell them.
  static constexpr const char* kStrategy = R"({
    "global": [{"EndlessShopUnlockLevel": 0, "EndlessShopChain": 1, "EndlessShopDuration": 3, "EndlessShopSkip": 2}],
    "endlessshopchain": [{"id": 1, "chain": [1]}], "endlessshoplist": [{"id": 1, "list": [13], "colorlist": [0]}],
    "endlessshop_discount": [{"id": 13, "type": 1, "cost": 4001, "rewards": [3]}],
    "bundle_discount": [{"id": 9, "type": 1, "cost": 4101, "rewards": [2], "pos": 0, "last_time": 24}]})";
  // The items, the triple-match shop and a running pass, as the game wires them.
  void Features() {
    ItemModel::Instance()->InitCfg();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(kStrategy);
    StrategySubSystem::RegisterGranter();
    PurchaseShopSubSystem::RegisterGranter();
    TMatchStoreModel::RegisterGranter();
    TMBattlePass::Model::RegisterGranter();
    TMBattlePass::Model::UseActivity(&run);
    if (!TMBattlePass::Model::Instance()->LoadConfig(pass_testing::kSmallTable)) Fail(12, "the pass table was refused");
  }
  void TearDown() override {
    TMBattlePass::Model::UseActivity(nullptr);
    storage_testing::StorageTest::TearDown();
  }
  pass_testing::TestRun run;
  // Nothing is left to resume or fulfil.
  static bool Settled() {
    auto* core = IAPManager::Instance();
    return !core->isPurchaseInProgress() && core->unfulfilledPayments().empty() &&
           DesktopTestStore::Active()->OpenTransactions().empty();
  }
};

class PurchaseKillTest : public PurchaseKillRun {
 protected:
  void SetUp() override {
    PurchaseKillRun::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<engine::testing::GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    folder = (std::filesystem::path(engine::Prefs::storePath()).parent_path() / "kill-store").string();
  }
  // Runs the child test with `at` over this test's data folder; its wait status.
  int Run(KillAt at, const std::string& product = "gems", const std::string& mark = "") {
    if (Framework::Manager<QuenlowSDK::Storage::StorageManager>::HasInstance())
      QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Close();
    pid_t pid = fork();
    if (pid == 0) {
      setenv("HALVORY_KILL_AT", std::to_string(static_cast<int>(at)).c_str(), 1);
      setenv("HALVORY_KILL_PRODUCT", product.c_str(), 1);
      setenv("HALVORY_KILL_MARK", mark.c_str(), 1);
      setenv("HALVORY_KILL_DATA", engine::Application::persistentDataPath().c_str(), 1);
      setenv("HALVORY_KILL_STORE", folder.c_str(), 1);
      setenv("HALVORY_KILL_URL", server->Url().c_str(), 1);
      setenv("HALVORY_KILL_SECRET", server->secret().c_str(), 1);
      int quiet = open("/dev/null", O_WRONLY);
      if (!std::getenv("HALVORY_KILL_VERBOSE")) dup2(quiet, 1);
      engine::testing::ExecThisTest("game_tests", "PurchaseKillChild.DISABLED_Run");
      _exit(5);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::unique_ptr<engine::testing::GameServer> server;
  std::string folder;
};

TEST_F(PurchaseKillTest, EachRestartGrantsAKilledPurchaseExactlyOnce) {
  struct Case {
    KillAt at;
    const char* name;
    const char* product;
    int32_t diamonds;  // what the product grants
  };
  for (const Case c : {Case{KillAt::AfterCharge, "after the charge", "gems", 10},
                       Case{KillAt::AfterGrantCommit, "after the grant's commit", "gems", 10},
                       Case{KillAt::AfterFulfilRequest, "after the fulfilment request", "gems", 10},
                       Case{KillAt::AtRewardWindow, "as the reward window would open", "gems", 10},
                       Case{KillAt::AtRewardWindow, "an endless-shop step as its window would open", "endless", 200},
                       Case{KillAt::AtRewardWindow, "a strategy bundle as its window would open", "bundle", 100},
                       Case{KillAt::AfterCharge, "a strategy bundle after the charge", "bundle", 100}}) {
    SCOPED_TRACE(c.name);
    engine::Application::ResetForTests();
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    std::filesystem::remove_all(folder);
    server->Op({{"op", "reset"}});
    InitManager();
    const int32_t start = DiamondModel::Instance()->DiamondNumber();

    const int status = Run(c.at, c.product);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
    // Two restarts: the first settles what the killed run left, the second finds nothing more to grant.
    for (int restart = 0; restart < 2; ++restart) {
      const int again = Run(KillAt::Restart, c.product);
      ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << "restart " << restart << " ended " << again;
      ReopenAsNewRun();
      EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + c.diamonds) << "restart " << restart;
      EXPECT_EQ(Get<QuenlowSDK::Storage::StorageMain>()->IAPData().IAPRecords().Count(), 1u) << "restart " << restart;
      EXPECT_TRUE(DesktopTestStore(folder).OpenTransactions().empty()) << "restart " << restart;
      IAPManager::Instance()->LoadUnfulfilledPayments();
      EXPECT_TRUE(IAPManager::Instance()->unfulfilledPayments().empty()) << "restart " << restart;
    }
    const auto payments = server->Op({{"op", "payments"}})["payments"];
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0]["status"], "FULFILLED");
  }
}

// Killed after the grant's commit, before the store forgot the payment, and restarted with the granted mark
// deleted or unreadable: the save's purchase record recognises the payment, which is confirmed and not granted
// again, for a product of each kind.
TEST_F(PurchaseKillTest, AKilledPurchaseWhoseGrantedMarkIsGoneAtRestartIsGrantedOnceForEveryKind) {
  struct Case {
    const char* product;
    const char* mark;
  };
  for (const Case c : {Case{"gems", "deleted"}, Case{"gems", "not,a,digest"}, Case{"coins", "deleted"},
                       Case{"tmcoins", "deleted"}, Case{"tmbundle", "deleted"}, Case{"pass", "deleted"}}) {
    SCOPED_TRACE(std::string(c.product) + ", mark " + c.mark);
    engine::Application::ResetForTests();
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    std::filesystem::remove_all(folder);
    server->Op({{"op", "reset"}});
    InitManager();
    Features();
    const int32_t gems = DiamondModel::Instance()->DiamondNumber();
    const int32_t coins = UserData::Instance()->GetRes(ResourceId::Coin);
    const int32_t tmCoins = ItemModel::Instance()->GetNum(50001), magnets = ItemModel::Instance()->GetNum(50010),
                  clocks = ItemModel::Instance()->GetNum(50015);

    const int status = Run(KillAt::AtConfirm, c.product);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
    ReopenAsNewRun();
    ASSERT_FALSE(DesktopTestStore(folder).OpenTransactions().empty()) << "killed before the store forgot it";
    for (int restart = 0; restart < 2; ++restart) {
      const int again = Run(KillAt::Restart, c.product, c.mark);
      ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << "restart " << restart << " ended " << again;
      ReopenAsNewRun();
      Features();
      const std::string p = c.product;
      // The reopened run has its own item model.
      auto* items = ItemModel::Instance();
      EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), gems + (p == "gems" ? 10 : 0)) << restart;
      EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + (p == "coins" ? 50 : 0)) << restart;
      EXPECT_EQ(items->GetNum(50001), tmCoins + (p == "tmcoins" ? 500 : p == "tmbundle" ? 800 : 0)) << restart;
      EXPECT_EQ(items->GetNum(50010), magnets + (p == "tmbundle" ? 2 : 0)) << restart;
      EXPECT_EQ(items->GetNum(50015), clocks + (p == "tmbundle" ? 2 : 0)) << restart;
      if (p == "tmbundle") { EXPECT_EQ(TMatchStoreModel::Instance()->GetPurchasedTimes(11), 1) << restart; }
      if (p == "pass") { EXPECT_TRUE(TMBattlePass::Model::Instance()->IsBuy()) << restart; }
      EXPECT_EQ(Get<QuenlowSDK::Storage::StorageMain>()->IAPData().IAPRecords().Count(), 1u) << restart;
      EXPECT_TRUE(DesktopTestStore(folder).OpenTransactions().empty()) << restart;
    }
  }
}

// The runs of the test above: buys and is killed at the moment it names, or restarts and settles.
class PurchaseKillChild : public PurchaseKillRun {};
TEST_F(PurchaseKillChild, DISABLED_Run) {
  const char* at = std::getenv("HALVORY_KILL_AT");
  if (!at) GTEST_SKIP() << "run by PurchaseKillTest";
  engine::Prefs::Close();
  engine::Application::SetPersistentDataPath(std::getenv("HALVORY_KILL_DATA"));
  engine::Application::SetTargetFrameRate(60);
  const auto kill = static_cast<KillAt>(std::atoi(at));
  const std::string product = std::getenv("HALVORY_KILL_PRODUCT") ? std::getenv("HALVORY_KILL_PRODUCT") : "gems";
  const std::string mark = std::getenv("HALVORY_KILL_MARK") ? std::getenv("HALVORY_KILL_MARK") : "";
  if (kill == KillAt::Restart && !mark.empty()) {
    // The granted mark gone or damaged at the start; the save's purchase record still holds the payment.
    if (mark == "deleted")
      engine::Prefs::DeleteKey(PurchaseSubSystem::kGrantedPaymentsKey);
    else
      engine::Prefs::SetString(PurchaseSubSystem::kGrantedPaymentsKey, mark);
    engine::Prefs::Save();
  }
  StartGame(std::getenv("HALVORY_KILL_URL"), std::getenv("HALVORY_KILL_SECRET"), std::getenv("HALVORY_KILL_STORE"),
            kill == KillAt::AtConfirm);
  if (kill == KillAt::Restart) {
    if (!Until([] { return Settled(); })) {
      auto* core = IAPManager::Instance();
      std::fprintf(stderr, "unsettled: in progress %d, open payments %zu, open transactions %zu\n",
                   core->isPurchaseInProgress(), core->unfulfilledPayments().size(),
                   DesktopTestStore::Active()->OpenTransactions().size());
      Fail(11, "the restart did not settle");
    }
    QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Save();
    _exit(0);
  }
  // The window that shows the grant never opens: what it would show is kept already. A row its selling
  // feature grants is shown by that feature, or by the window that bought it once it hears of the success.
  const bool sellerGrants = product == "endless" || product == "bundle";
  PurchaseSubSystem::PurchaseResult answer;
  if (kill == KillAt::AtRewardWindow) {
    PurchaseSubSystem::Screens screens;
    screens.showReward = [](const std::vector<ResData>&, int32_t, const std::string&, const std::string&,
                            std::function<void()>) { raise(SIGKILL); };
    PurchaseSubSystem::Serve(std::move(screens));
    PurchaseShopSubSystem::Serve({[](const std::vector<ResData>&, std::function<void()>) { raise(SIGKILL); }, nullptr});
    answer = [](bool success, const std::string&) {
      if (success) raise(SIGKILL);
    };
  }
  if (kill == KillAt::AfterGrantCommit)
    Framework::EventDispatcher::Instance()->AddEventListener(
        Framework::IAPGetPaidEvent::Type, Framework::EventListener([](Framework::BaseEvent&) { raise(SIGKILL); }));
  PurchaseSubSystem::Instance()->PurchaseItem(product, std::move(answer), sellerGrants);
  if (!Until([] { return DesktopTestStore::Active()->Asking().has_value(); })) Fail(9, "the store was never asked");
  DesktopTestStore::Active()->Answer(DesktopTestStore::Choice::Buy);
  if (kill == KillAt::AfterCharge) raise(SIGKILL);
  // The grant is committed and the store confirmed; the fulfilment goes out in the next frames and is killed
  // before its answer is read.
  if (!Until([] { return DesktopTestStore::Active()->OpenTransactions().empty(); }))
    Fail(10, "the payment was never confirmed");
  for (int i = 0; i < 5; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  raise(SIGKILL);
}

}  // namespace
