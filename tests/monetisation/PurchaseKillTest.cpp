// A process that keeps buying is killed at random moments; the store keeps its own ledger of payments and of
// the ones the game confirmed. After the next start every payment the store took is granted exactly once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "economy/DiamondModel.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include <filesystem>

#include "engine/platform/Prefs.h"

namespace {

// The platform store: each payment is written to its ledger before the game hears of it ("paid T"), and
// each confirmation after ("done T"); a line cut short by the kill never happened.
class LedgerStore : public IAPManager {
 public:
  explicit LedgerStore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      line = text.substr(start, end - start);
      if (line.rfind("paid ", 0) == 0) paid.push_back(line.substr(5));
      if (line.rfind("done ", 0) == 0) done.insert(line.substr(5));
    }
  }
  void Init(const std::vector<std::string>&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
  bool IsInitialized() const override { return true; }
  std::optional<std::vector<IAPProductInfo>> GetAllProductInfo() override {
    return std::vector<IAPProductInfo>{{"gems", "$0.99", "0.99", "USD", ""}};
  }
  void PurchaseProduct(const std::string& pid, PurchaseCallback cb, const std::string&, const std::string&) override {
    const std::string tid = "K" + std::to_string(getpid()) + "-" + std::to_string(next_++);
    Append("paid " + tid);
    cb(true, pid, IAPProductInfo{pid, "$0.99", "0.99", "USD", tid}, PurchaseFailureReason::Unknown);
  }
  void RestorePurchases(std::function<void(std::vector<std::string>)> cb) override { cb({}); }
  std::vector<IAPProductInfo> GetUnfulfilledPayments() override {
    std::vector<IAPProductInfo> out;
    for (const auto& t : paid)
      if (!done.count(t)) out.push_back({"gems", "$0.99", "0.99", "USD", t});
    return out;
  }
  void ConfirmPayment(const IAPProductInfo& p) override {
    Append("done " + p.transactionId);
    done.insert(p.transactionId);
  }
  std::vector<std::string> paid;
  std::set<std::string> done;

 private:
  void Append(const std::string& line) {
    const std::string text = line + "\n";
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
  }
  std::string path_;
  int next_ = 1;
};

class PurchaseKillTest : public storage_testing::StorageTest {
 protected:
  void StartGame() {
    InitManager();
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [{"id": 1, "product_id": "gems", "price": 0.99,
      "bundleItemList": [101], "bundleItemCountList": [10]}], "shopmain": [], "privilege": []})");
    // No windows in these runs: the grant goes straight to the wallet.
    PurchaseSubSystem::Serve({});
    IAPManager::Use(std::make_shared<LedgerStore>(ledger));
    PurchaseSubSystem::Instance()->Init();
    PurchaseSubSystem::Instance()->InitProducts();
  }
  std::string ledger;
};

TEST_F(PurchaseKillTest, AKillAroundAPurchaseNeitherLosesNorDoublesAPayment) {
  ledger = (std::filesystem::path(engine::Prefs::storePath()).parent_path() / "store.ledger").string();
  std::filesystem::remove(ledger);
  InitManager();
  const int32_t start = DiamondModel::Instance()->DiamondNumber();
  size_t last = 0;
  KillWhileWriting(
      15, 20261231,
      [&](const std::function<void()>& ready) {
        StartGame();
        ready();
        for (;;) PurchaseSubSystem::Instance()->PurchaseItem("gems", nullptr, false);
      },
      [&](int round) {
        // The next start, in a process of its own: it grants what the store still holds, once.
        pid_t pid = StartChild([&](const std::function<void()>& ready) {
          StartGame();
          ready();
        });
        ASSERT_GT(pid, 0);
        WaitChild(pid);
        ReopenAsNewRun();
        LedgerStore store(ledger);
        const size_t records = Get<QuenlowSDK::Storage::StorageMain>()->IAPData().IAPRecords().Count();
        EXPECT_EQ(records, store.paid.size()) << "round " << round;
        EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), start + 10 * static_cast<int32_t>(store.paid.size()))
            << "round " << round;
        EXPECT_EQ(store.done.size(), store.paid.size()) << "every payment confirmed, round " << round;
        EXPECT_GE(store.paid.size(), last);
        last = store.paid.size();
      },
      60000);
  EXPECT_GT(last, 0u);
}

}  // namespace
