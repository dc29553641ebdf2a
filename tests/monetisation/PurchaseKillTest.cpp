// A game process buying from the test store, booked with the game test server, is killed with SIGKILL at
// the three moments that matter: after the store has charged, after the grant's commit, and after the
// fulfilment request. Each restart grants the payment exactly once, and the wallet, the purchase records, the
// store's open transactions and the server's payments agree.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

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
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"

namespace {

using QuenlowSDK::DesktopTestStore;
using QuenlowSDK::IAPManager;

// What a run does before it ends; the child test below reads it from HALVORY_KILL_AT.
enum class KillAt { AfterCharge, AfterGrantCommit, AfterFulfilRequest, Restart };

// A run of the game over the parent's data folder and the game test server, in a fresh process (this test
// program, on the child test below), so that no thread or connection of earlier tests is inherited.
class PurchaseKillRun : public storage_testing::StorageTest {
 protected:
  void Frame() { RunFrames(1); }
  bool Until(const std::function<bool()>& done) { return engine::testing::RunUntil(done, [this] { Frame(); }); }
  // The save, the catalogue, the login, the test store and the purchases over them.
  void StartGame(const std::string& url, const std::string& secret, const std::string& folder) {
    InitManager();
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [{"id": 1, "product_id": "gems", "price": 0.99,
      "bundleItemList": [101], "bundleItemCountList": [10]}], "shopmain": [], "privilege": []})");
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
    if (!Until([answer] { return answer->has_value(); }) || !**answer) _exit(7);
    IStoreService::Use(std::make_shared<DesktopTestStore>(folder));
    DesktopTestStore::SetPriceSource([](const std::string&) { return std::optional<double>(0.99); });
    PurchaseSubSystem::Instance()->Init();
    if (!Until([] { return IAPManager::Instance()->IsInitialized(); })) _exit(8);
  }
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
  int Run(KillAt at) {
    if (Framework::Manager<QuenlowSDK::Storage::StorageManager>::HasInstance())
      QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Close();
    pid_t pid = fork();
    if (pid == 0) {
      setenv("HALVORY_KILL_AT", std::to_string(static_cast<int>(at)).c_str(), 1);
      setenv("HALVORY_KILL_DATA", engine::Application::persistentDataPath().c_str(), 1);
      setenv("HALVORY_KILL_STORE", folder.c_str(), 1);
      setenv("HALVORY_KILL_URL", server->Url().c_str(), 1);
      setenv("HALVORY_KILL_SECRET", server->secret().c_str(), 1);
      int quiet = open("/dev/null", O_WRONLY);
      if (!std::getenv("HALVORY_KILL_VERBOSE")) dup2(quiet, 1);
      execl("/proc/self/exe", "game_tests", "--gtest_filter=PurchaseKillChild.DISABLED_Run",
            "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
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

    const int status = Run(c.at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
    // Two restarts: the first settles what the killed run left, the second finds nothing more to grant.
    for (int restart = 0; restart < 2; ++restart) {
      const int again = Run(KillAt::Restart);
      ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << "restart " << restart << " ended " << again;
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

// The runs of the test above: buys and is killed at the moment it names, or restarts and settles.
class PurchaseKillChild : public PurchaseKillRun {};
TEST_F(PurchaseKillChild, DISABLED_Run) {
  const char* at = std::getenv("HALVORY_KILL_AT");
  if (!at) GTEST_SKIP() << "run by PurchaseKillTest";
  engine::Prefs::Close();
  engine::Application::SetPersistentDataPath(std::getenv("HALVORY_KILL_DATA"));
  engine::Application::SetTargetFrameRate(60);
  const auto kill = static_cast<KillAt>(std::atoi(at));
  StartGame(std::getenv("HALVORY_KILL_URL"), std::getenv("HALVORY_KILL_SECRET"), std::getenv("HALVORY_KILL_STORE"));
  if (kill == KillAt::Restart) {
    if (!Until([] { return Settled(); })) {
      auto* core = IAPManager::Instance();
      std::fprintf(stderr, "unsettled: in progress %d, open payments %zu, open transactions %zu\n",
                   core->isPurchaseInProgress(), core->unfulfilledPayments().size(),
                   DesktopTestStore::Active()->OpenTransactions().size());
      _exit(11);
    }
    QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Save();
    _exit(0);
  }
  if (kill == KillAt::AfterGrantCommit)
    Framework::EventDispatcher::Instance()->AddEventListener(
        Framework::IAPGetPaidEvent::Type, Framework::EventListener([](Framework::BaseEvent&) { raise(SIGKILL); }));
  PurchaseSubSystem::Instance()->PurchaseItem("gems", nullptr, false);
  if (!Until([] { return DesktopTestStore::Active()->Asking().has_value(); })) _exit(9);
  DesktopTestStore::Active()->Answer(DesktopTestStore::Choice::Buy);
  if (kill == KillAt::AfterCharge) raise(SIGKILL);
  // The grant is committed and the store confirmed; the fulfilment goes out in the next frames and is killed
  // before its answer is read.
  if (!Until([] { return DesktopTestStore::Active()->OpenTransactions().empty(); })) _exit(10);
  for (int i = 0; i < 5; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  raise(SIGKILL);
}

}  // namespace
