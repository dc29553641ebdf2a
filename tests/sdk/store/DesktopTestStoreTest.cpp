// The local test store: prices, the player's three answers, signed receipts and what the game's check
// refuses, open transactions kept in files until confirmed and delivered again at the next start, owned
// non-consumables, and stored transactions that do not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "sdk/store/DesktopTestStore.h"
#include "sdk/store/StoreReceipt.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using QuenlowSDK::DesktopTestStore;
namespace Receipt = QuenlowSDK::StoreReceipt;

// Records what the store tells the game; answers each delivery as told.
struct Listener : IStoreListener {
  // Pending is the default, so a bought product stays open in the store until a test confirms it
  // or sets Complete before the delivery happens.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
  int initialized = 0;
  std::vector<InitializationFailureReason> initFailures;
  std::vector<IAPProductInfo> delivered;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
  void OnInitialized() override { ++initialized; }
  void OnInitializeFailed(InitializationFailureReason r, const std::string&) override { initFailures.push_back(r); }
  // The product is copied, receipt and transaction id included, so a test can compare this
  // delivery with one made by a later store.
  PurchaseProcessingResult ProcessPurchase(const IAPProductInfo& p) override {
    delivered.push_back(p);
    return answer;
  }
  void OnPurchaseFailed(const IAPProductInfo& p, PurchaseFailureReason r) override { failed.emplace_back(p.productId, r); }
  void OnDeferred(const IAPProductInfo&) override {}
};

class DesktopTestStoreTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // within one process share the path, which is why it is also emptied before each of them.
    folder = (std::filesystem::temp_directory_path() / ("test-store-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    // Three kinds of price come from here: none for "free", which makes it unavailable, 4.99 for
    // "gems" and 0.99 for any other id, such as "noads".
    DesktopTestStore::SetPriceSource([](const std::string& id) -> std::optional<double> {
      if (id == "free") return std::nullopt;
      return id == "gems" ? 4.99 : 0.99;
    });
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    EngineTest::TearDown();
  }
  // A store started in its own frame, as a platform store answers.
  std::shared_ptr<DesktopTestStore> Start(const std::shared_ptr<Listener>& listener) {
    // Each call makes a new store object over the same folder. A second call in one test therefore
    // plays the next launch of the game, with the transaction files left by the first.
    auto store = std::make_shared<DesktopTestStore>(folder);
    store->Initialize(listener, {{"gems", StoreProductType::Consumable},
                                 {"noads", StoreProductType::NonConsumable},
                                 {"free", StoreProductType::Consumable}});
    // The answer to Initialize arrives with a frame, so one is run here and callers can check the
    // listener as soon as Start returns.
    RunFrames(1);
    return store;
  }
  std::string folder;
  std::vector<std::string> lines;
};

TEST_F(DesktopTestStoreTest, ListsThePricesAndAnswersBuyCancelAndDeclineAsThePlayerChose) {
  auto listener = std::make_shared<Listener>();
  auto store = Start(listener);
  ASSERT_EQ(listener->initialized, 1);
  auto gems = store->WithID("gems");
  ASSERT_TRUE(gems);
  EXPECT_EQ(gems->localizedPrice, "4.99");
  EXPECT_EQ(gems->localizedPriceString, "US$4.99");
  EXPECT_EQ(gems->isoCurrencyCode, "USD");
  EXPECT_FALSE(store->WithID("free")->availableToPurchase) << "no price: not for sale";

  struct Case {
    DesktopTestStore::Choice choice;
    std::optional<PurchaseFailureReason> failure;
  };
  // Buy has to come last: the delivered list is not cleared between the rounds, and the two
  // refusals check that it is still empty.
  for (const auto& c : {Case{DesktopTestStore::Choice::Cancel, PurchaseFailureReason::UserCancelled},
                        Case{DesktopTestStore::Choice::Decline, PurchaseFailureReason::PaymentDeclined},
                        Case{DesktopTestStore::Choice::Buy, std::nullopt}}) {
    listener->failed.clear();
    store->InitiatePurchase("gems", "");
    // InitiatePurchase only opens the question. The product stays in Asking() until Answer settles
    // it, and after that Asking() is empty for each of the three choices.
    ASSERT_EQ(store->Asking()->productId, "gems");
    store->Answer(c.choice);
    EXPECT_FALSE(store->Asking());
    if (c.failure) {
      // The decltype gives the braces a vector type to build, and the outer parentheses keep their
      // commas from splitting the macro's arguments.
      EXPECT_EQ(listener->failed, (decltype(listener->failed){{"gems", *c.failure}}));
      EXPECT_TRUE(listener->delivered.empty());
    }
  }
  // Three questions were answered and one delivery came, the one for Buy.
  ASSERT_EQ(listener->delivered.size(), 1u);
  const auto& bought = listener->delivered[0];
  // Verify returns the reason for a refusal as text, so the empty string means that the receipt
  // holds.
  EXPECT_EQ(Receipt::Verify(bought.receipt, "gems", bought.transactionId, Receipt::PublicKey()), "");

  listener->failed.clear();
  // Neither purchase gets as far as a question: a known product without a price and an id the
  // store was never given fail with the same reason.
  store->InitiatePurchase("free", "");
  store->InitiatePurchase("missing", "");
  EXPECT_EQ(listener->failed, (decltype(listener->failed){{"free", PurchaseFailureReason::ProductUnavailable},
                                                          {"missing", PurchaseFailureReason::ProductUnavailable}}));
  // This question is left unanswered, so the purchase after it meets an open one. The failure is
  // reported for "noads", the product that was refused, and not for "gems", which is still being
  // asked about.
  store->InitiatePurchase("gems", "");
  store->InitiatePurchase("noads", "");
  EXPECT_EQ(listener->failed.back(), std::make_pair(std::string("noads"), PurchaseFailureReason::ExistingPurchasePending));
}

TEST_F(DesktopTestStoreTest, ReceiptsProveOnlyTheirOwnPurchaseUnderTheirOwnKey) {
  const std::string good = *Receipt::Make("gems", "T1", 1, Receipt::TestStorePrivateKey());
  // Made with the same arguments as the good receipt except for the signing key, so its refusal
  // below can only come from the signature.
  const std::string otherKey = *Receipt::Make("gems", "T1", 1, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  auto tampered = good;
  // The new id has the same length, so the text keeps its shape and only the signed content
  // changes. If "T1" were not found, replace would throw std::out_of_range.
  tampered.replace(tampered.find("T1"), 2, "T2");
  struct Case {
    std::string receipt, product, transaction, key;
    bool holds;
  };
  // Each refused case departs from the first row in one respect. The tampered receipt is checked
  // against T2, the id it now claims, so the ids agree and the signature has to catch the change.
  // The last two rows are no receipts at all and must come back as a refusal, not as an exception.
  for (const auto& c : std::vector<Case>{{good, "gems", "T1", Receipt::kTestPublicKey, true},
                                         {good, "pass", "T1", Receipt::kTestPublicKey, false},
                                         {good, "gems", "T9", Receipt::kTestPublicKey, false},
                                         {tampered, "gems", "T2", Receipt::kTestPublicKey, false},
                                         {otherKey, "gems", "T1", Receipt::kTestPublicKey, false},
                                         {good, "gems", "T1", "8vYDL76UQ5EFv3YMt1u03czGqF9Lem/VhDWkOMMiZYE=", false},
                                         {"", "gems", "T1", Receipt::kTestPublicKey, false},
                                         {"{\"Store\": 3}", "gems", "T1", Receipt::kTestPublicKey, false}}) {
    EXPECT_EQ(Receipt::Verify(c.receipt, c.product, c.transaction, c.key).empty(), c.holds)
        << c.product << " " << c.transaction << " " << c.receipt;
  }
  // The first test checks a bought receipt against PublicKey(), while the store signs with the
  // test key. With another key in the settings that check would fail too, and this line tells why.
  EXPECT_EQ(Receipt::PublicKey(), Receipt::kTestPublicKey) << "the shipped setting is the test key";
}

TEST_F(DesktopTestStoreTest, AnOpenTransactionIsKeptUntilConfirmedAndDeliveredAgainAtTheNextStart) {
  auto listener = std::make_shared<Listener>();
  auto store = Start(listener);
  // The listener answers Pending, so the first purchase is still open when the second is made. The
  // store allows that for the same consumable.
  for (int i = 0; i < 2; ++i) {
    store->InitiatePurchase("gems", "");
    store->Answer(DesktopTestStore::Choice::Buy);
  }
  ASSERT_EQ(store->OpenTransactions().size(), 2u) << "pending: each in its own file";
  // Confirming takes a product id, not a transaction id. With two open transactions for "gems" the
  // store has to choose, and it closes the most recent delivery, so the first one is left.
  store->ConfirmPendingPurchase("gems");
  ASSERT_EQ(store->OpenTransactions().size(), 1u) << "the last delivered one is closed";
  EXPECT_EQ(store->OpenTransactions()[0].transactionId, listener->delivered[0].transactionId);

  // The next start delivers the open one again; a complete answer closes it.
  auto again = std::make_shared<Listener>();
  // The answer must be set before Start, because stored transactions are delivered while the store
  // starts.
  again->answer = PurchaseProcessingResult::Complete;
  auto next = Start(again);
  ASSERT_EQ(again->delivered.size(), 1u);
  EXPECT_EQ(again->delivered[0].transactionId, listener->delivered[0].transactionId);
  // Id and receipt are those of the first delivery, so a game can recognise the repeat and need
  // not grant the purchase twice.
  EXPECT_EQ(again->delivered[0].receipt, listener->delivered[0].receipt);
  EXPECT_TRUE(next->OpenTransactions().empty());
  EXPECT_FALSE(next->WithID("gems")->hasReceipt()) << "a consumable is not owned once confirmed";

  // A non-consumable stays owned after its confirmation: its receipt comes back at every start, for restores.
  next->InitiatePurchase("noads", "");
  // This listener still answers Complete, so the purchase is closed on delivery without a call to
  // ConfirmPendingPurchase.
  next->Answer(DesktopTestStore::Choice::Buy);
  // The first entry is the "gems" transaction delivered again at the start, the second is "noads".
  ASSERT_EQ(again->delivered.size(), 2u);
  auto later = Start(std::make_shared<Listener>());
  ASSERT_TRUE(later->WithID("noads")->hasReceipt());
  EXPECT_EQ(later->WithID("noads")->transactionId, again->delivered[1].transactionId);
  // The new listener answers Pending, so a "noads" delivered again would still be open here.
  // Ownership comes back on the product itself, not as a new delivery.
  EXPECT_TRUE(later->OpenTransactions().empty());
}

TEST_F(DesktopTestStoreTest, AStoredTransactionThatDoesNotReadIsMovedAsideWithOneLineAndNotDelivered) {
  namespace fs = std::filesystem;
  // The files have to be in place before a store starts, so the test makes the folder itself.
  // Creating the inner one creates its parent as well.
  fs::create_directories(folder + "/" + DesktopTestStore::kOwnedFolder);
  const std::string good = *Receipt::Make("gems", "T1", 1, Receipt::TestStorePrivateKey());
  // A stored transaction is named after its id. The stream is a temporary that closes at the end
  // of the statement, so the text is on disk before the store looks for it.
  std::ofstream(folder + "/T1.json") << Receipt::WriteTransaction({"gems", "T1", good});
  // The closing brace is missing, so this is not valid JSON.
  std::ofstream(folder + "/T2.json") << "{\"productId\": \"gems\"";
  std::ofstream(folder + "/T3.json") << Receipt::WriteTransaction({"gems", "T4", good});  // not its own name
  // Writes a kill cut short before their rename.
  std::ofstream(folder + "/T5.json.tmp") << "cut short by a kill";
  std::ofstream(folder + "/" + DesktopTestStore::kOwnedFolder + "/noads.json.tmp") << "cut short";
  // A good transaction the game may not read now (root reads it all the same).
  std::ofstream(folder + "/T6.json") << Receipt::WriteTransaction({"gems", "T6", good});
  fs::permissions(folder + "/T6.json", fs::perms::none);
  // Opening the file shows whether the missing permission binds the user running the test. If it
  // does, one delivery and one "cannot be opened" line are expected; if not, two deliveries and no
  // such line.
  const bool unreadable = !std::ifstream(folder + "/T6.json").is_open();
  auto listener = std::make_shared<Listener>();
  Start(listener);
  // Given back only after the start, so the store met the file while it was closed to it.
  fs::permissions(folder + "/T6.json", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(listener->delivered.size(), unreadable ? 1u : 2u);
  EXPECT_EQ(listener->delivered[0].transactionId, "T1");
  EXPECT_TRUE(fs::exists(folder + "/T2.json.broken"));
  EXPECT_TRUE(fs::exists(folder + "/T3.json.broken"));
  // Unfinished writes are deleted, not renamed to .broken: they never got their final name, so
  // they do not count as stored transactions.
  EXPECT_FALSE(fs::exists(folder + "/T5.json.tmp"));
  EXPECT_FALSE(fs::exists(folder + "/" + DesktopTestStore::kOwnedFolder + "/noads.json.tmp"));
  // A failed open says nothing about the content. Moving the file aside would take a paid purchase
  // out of the next start's reach.
  EXPECT_TRUE(fs::exists(folder + "/T6.json")) << "not damaged: left in place";
  EXPECT_FALSE(fs::exists(folder + "/T6.json.broken"));
  int said = 0, denied = 0;
  for (const auto& l : lines) {
    // The comparison adds 1 for a line that holds the words and 0 for any other.
    said += l.find("moved aside") != std::string::npos;
    denied += l.find("stored transaction T6.json cannot be opened (Permission denied); left in place") != std::string::npos;
  }
  // One line each for T2 and T3.
  EXPECT_EQ(said, 2);
  EXPECT_EQ(denied, unreadable ? 1 : 0);
}

TEST_F(DesktopTestStoreTest, WithoutProductsTheStoreDoesNotStart) {
  auto listener = std::make_shared<Listener>();
  auto store = std::make_shared<DesktopTestStore>(folder);
  store->Initialize(listener, {});
  RunFrames(1);
  // Comparing the whole list also shows that the failure is reported once, not just that it is
  // reported.
  EXPECT_EQ(listener->initFailures, std::vector<InitializationFailureReason>{InitializationFailureReason::NoProductsAvailable});
  EXPECT_EQ(listener->initialized, 0);
}

// Every product the shipped catalogue sells has a title in the store's product list, written in every shipped
// language.
TEST(DesktopTestStoreTitlesTest, EveryCatalogueProductHasATitleInEveryLanguage) {
  auto read = [](const std::string& file) {
    std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / file);
    // With exceptions switched off, a missing or broken file gives a discarded value, which the
    // assertion below turns into a plain test failure.
    return nlohmann::json::parse(in, nullptr, false);
  };
  const nlohmann::json catalogue = read("Configs/Home/iapdata.json"), titles = read("Settings/TestStoreProducts.json");
  ASSERT_FALSE(catalogue.is_discarded() || titles.is_discarded());
  int checked = 0;
  for (const char* language : {"en", "de", "fr", "pt", "es"}) {
    std::set<std::string> keys;
    // The keys are gathered anew for each language, so a title written in one of them cannot hide
    // its absence from another.
    for (const auto& row : read(std::string("Configs/LocaleConfig/locale_") + language + ".json")) keys.insert(row.value("Key", ""));
    for (const auto& row : catalogue.at("all")) {
      const std::string id = row.value("product_id", "");
      const auto title = titles.at("titles").find(id);
      // This must be an ASSERT: the next check dereferences the iterator, which is not allowed at
      // end().
      ASSERT_NE(title, titles.at("titles").end()) << id << " has no title";
      EXPECT_TRUE(keys.count(title->get<std::string>())) << id << ": " << *title << " is not written in " << language;
      ++checked;
    }
  }
  // Guards against passing on an empty or shrunken catalogue. Each row counts once per language,
  // so with five languages at least 21 rows are needed: 20 would give exactly 100.
  EXPECT_GT(checked, 100);
}

}  // namespace
