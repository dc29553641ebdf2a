// A game process buying from the test store, booked with the game test server, is killed with SIGKILL at
// the three moments that matter: after the store has charged, after the grant's commit, and after the
// fulfilment request. Each restart grants the payment exactly once, and the wallet, the purchase records, the
// store's open transactions and the server's payments agree.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <thread>

#include "economy/DiamondModel.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/store/DesktopTestStore.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/ServerLogin.h"

namespace {

using QuenlowSDK::DesktopTestStore;
using QuenlowSDK::IAPManager;

enum class KillAt { AfterCharge, AfterGrantCommit, AfterFulfilRequest };

class PurchaseKillTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<engine::testing::GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    folder = (std::filesystem::path(engine::Prefs::storePath()).parent_path() / "kill-store").string();
  }
  void TearDown() override {
    login.Restore();
    StorageTest::TearDown();
  }
  void Frame() { RunFrames(1); }
  bool Until(const std::function<bool()>& done) { return engine::testing::RunUntil(done, [this] { Frame(); }); }

  // A run of the game: the save, the catalogue, the login, the test store and the purchases over them.
  void StartGame() {
    InitManager();
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [{"id": 1, "product_id": "gems", "price": 0.99,
      "bundleItemList": [101], "bundleItemCountList": [10]}], "shopmain": [], "privilege": []})");
    // No windows in these runs: the grant goes straight to the wallet.
    PurchaseSubSystem::Serve({});
    if (!login.LogIn(*server, [this] { Frame(); })) _exit(7);
    IStoreService::Use(std::make_shared<DesktopTestStore>(folder));
    DesktopTestStore::SetPriceSource([](const std::string&) { return std::optional<double>(0.99); });
    PurchaseSubSystem::Instance()->Init();
    if (!Until([] { return IAPManager::Instance()->IsInitialized(); })) _exit(8);
  }
  // Runs until nothing is left to resume or fulfil.
  bool Settled() {
    auto* core = IAPManager::Instance();
    return !core->isPurchaseInProgress() && core->unfulfilledPayments().empty() &&
           DesktopTestStore::Active()->OpenTransactions().empty();
  }

  std::unique_ptr<engine::testing::GameServer> server;
  engine::testing::ServerLogin login;
  std::string folder;
};

TEST_F(PurchaseKillTest, EachRestartGrantsAKilledPurchaseExactlyOnce) {
  struct Case {
    KillAt at;
    const char* name;
  };
  for (const Case c : {Case{KillAt::AfterCharge, "after the charge"}, Case{KillAt::AfterGrantCommit, "after the grant's commit"},
                       Case{KillAt::AfterFulfilRequest, "after the fulfilment request"}}) {
    SCOPED_TRACE(c.name);
    engine::Application::ResetForTests();
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    std::filesystem::remove_all(folder);
    server->Op({{"op", "reset"}});
    InitManager();
    const int32_t start = DiamondModel::Instance()->DiamondNumber();

    pid_t buyer = StartChild([&](const std::function<void()>& ready) {
      StartGame();
      ready();
      if (c.at == KillAt::AfterGrantCommit)
        Framework::EventDispatcher::Instance()->AddEventListener(
            Framework::IAPGetPaidEvent::Type, Framework::EventListener([](Framework::BaseEvent&) { raise(SIGKILL); }));
      PurchaseSubSystem::Instance()->PurchaseItem("gems", nullptr, false);
      if (!Until([] { return DesktopTestStore::Active()->Asking().has_value(); })) _exit(9);
      DesktopTestStore::Active()->Answer(DesktopTestStore::Choice::Buy);
      if (c.at == KillAt::AfterCharge) raise(SIGKILL);
      // The grant is committed and the store confirmed; the fulfilment goes out in the next frames.
      if (!Until([] { return DesktopTestStore::Active()->OpenTransactions().empty(); })) _exit(10);
      for (int i = 0; i < 5; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      raise(SIGKILL);
    });
    ASSERT_GT(buyer, 0);
    int status = WaitChild(buyer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

    // Two restarts: the first settles what the killed run left, the second finds nothing more to grant.
    for (int restart = 0; restart < 2; ++restart) {
      pid_t again = StartChild([&](const std::function<void()>& ready) {
        StartGame();
        if (!Until([&] { return Settled(); })) {
          auto* core = IAPManager::Instance();
          std::fprintf(stderr, "unsettled: in progress %d, open payments %zu, open transactions %zu\n",
                       core->isPurchaseInProgress(), core->unfulfilledPayments().size(),
                       DesktopTestStore::Active()->OpenTransactions().size());
          for (const auto& [pid, p] : core->unfulfilledPayments())
            std::fprintf(stderr, "  %s: payment %s status %d pending %d\n", pid.c_str(), p.PaymentId.c_str(), p.Status,
                         p.pending);
          _exit(11);
        }
        QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
        engine::Prefs::Save();
        ready();
        _exit(0);
      });
      ASSERT_GT(again, 0) << "restart " << restart << " did not settle";
      WaitChild(again);
      ReopenAsNewRun();
      EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 10) << "restart " << restart;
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

}  // namespace
