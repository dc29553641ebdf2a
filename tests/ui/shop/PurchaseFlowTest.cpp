// Purchases from the tap to the answer, against a scripted store: prices, the reward window, records and the
// paid event, one purchase at a time, answers matched to their product, restoring, and payments left over
// from an earlier run.
#include <gtest/gtest.h>

#include "economy/DiamondModel.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/Sha1.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "sdk/util/Utils.h"
#include "engine/platform/Prefs.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "ui/RewardTesting.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using monetisation_testing::ScriptedStore;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// Runs purchases through the real purchase system with a small catalogue and a store whose answers
// the tests control. A purchase goes from Buy to the store; its answer leads to a grant, a record,
// a paid event and a confirmation, and the caller's callback lands in the answers list. For packs
// with items that callback waits for the reward window, so CloseReward has to come before the
// answer is checked. The subsystem, the save and the preferences are shared singletons, and
// feature granters are registered statically, so tests that register one take it off again.
// Payments from an earlier run are set up in the store before it is started.
class PurchaseFlowTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // Taken before any purchase; the tests compare with this plus what was granted.
    start = DiamondModel::Instance()->DiamondNumber();
    // The rows cover the different ways to be granted: "gems" by its item list, "pass", "homepass"
    // and "noadsoffer" through a productType that a feature can register for, and "offer", with
    // neither, by its caller. "noadsoffer" has items as well, which lets a test tell a feature's
    // grant from the row's.
    IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [
      {"id": 1, "product_id": "gems", "price": 4.99, "bundleItemList": [101], "bundleItemCountList": [50]},
      {"id": 2, "product_id": "pass", "price": 9.99, "productType": 54},
      {"id": 3, "product_id": "homepass", "price": 9.99, "productType": 4},
      {"id": 4, "product_id": "noads", "price": 2.99, "purchaseType": 1, "bundleItemList": [700], "bundleItemCountList": [1]},
      {"id": 5, "product_id": "offer", "price": 1.99},
      {"id": 6, "product_id": "noadsoffer", "price": 3.99, "purchaseType": 1, "productType": 57,
       "bundleItemList": [700], "bundleItemCountList": [1]}], "shopmain": [], "privilege": []})");
    Framework::EventDispatcher::Instance()->AddEventListener(
        Framework::IAPGetPaidEvent::Type, Framework::EventListener([this](Framework::BaseEvent& e) {
          // The cast holds because the listener is registered for this event type alone.
          paidEvents.push_back(static_cast<Framework::IAPGetPaidEvent&>(e).ProductID);
        }));
  }
  static PurchaseSubSystem* P() { return PurchaseSubSystem::Instance(); }
  // Installs a new store with the six products and hands it back, so that a test can set its
  // answer and read what it was asked and what was confirmed.
  std::shared_ptr<ScriptedStore> Store() { return ScriptedStore::Install({"gems", "pass", "homepass", "noads", "offer", "noadsoffer"}); }
  // Each callback is added to the list, so an answer given twice shows as two entries and one
  // never given as none. The last argument marks a sale whose goods the caller hands out itself,
  // as for "offer".
  void Buy(const std::string& pid, bool outside = false) {
    P()->PurchaseItem(pid, [this](bool ok, const std::string& id) { answers.emplace_back(ok, id); }, outside);
  }
  int32_t start = 0;
  int32_t Diamonds() { return DiamondModel::Instance()->DiamondNumber(); }
  size_t Records() { return P()->IAPData()->IAPRecords().Count(); }
  // Asks just whether the manager has the window, without asking whether it has finished opening.
  bool Open(const std::string& path) { return M().GetOpenedWindowByPath(path) != nullptr; }
  // The window takes clicks only after a while, hence the three seconds and the check of canClick.
  // The last second lets it close and answer the buyer. A failed ASSERT returns from this helper,
  // not from the test that called it.
  void CloseReward() {
    auto* rw = M().GetOpenedWindow<UIGetRewardController>();
    ASSERT_NE(rw, nullptr);
    RunSeconds(3.0f);
    ASSERT_TRUE(rw->canClick());
    rw->OnCloseClick();
    RunSeconds(1.0f);
  }
  std::string NoticeText() {
    auto* n = M().GetOpenedWindow<NoticeController>();
    return n && n->Data() ? n->Data()->DescString : std::string("<no notice>");
  }

  std::vector<std::pair<bool, std::string>> answers;
  std::vector<std::string> paidEvents;
};

using Answers = std::vector<std::pair<bool, std::string>>;

TEST_F(PurchaseFlowTest, PricesShowTheStoreOrCataloguePriceAndTheUndiscountedPriceOfADiscount) {
  struct Case {
    bool store;
    std::string pid;
    int32_t reverse;
    std::string shown;
  };
  // The price before a discount is the price divided by the share still paid: 4.99 at 20 is 4.99 /
  // 0.8 = 6.2375, shown as 6.24. Negative values leave the price alone. From 100 up the divisor
  // would be zero or less, so the discount stops at 99: 4.99 / 0.01 = 499.00.
  const std::vector<Case> cases = {
      {false, "gems", 0, "USD 4.99"},  {false, "offer", 20, "USD 2.49"}, {true, "gems", 0, "USD 4.99"},
      {true, "gems", 20, "USD 6.24"},  {true, "gems", 50, "USD 9.98"},   {true, "gems", -10, "USD 4.99"},
      {true, "gems", 100, "USD 499.00"}, {true, "gems", 250, "USD 499.00"},
  };
  for (const auto& c : cases) {
    // An installed store stays for the cases after it, so the ones without a store have to stand
    // first in the list.
    if (c.store) Store();
    EXPECT_EQ(P()->GetLocalizedPriceString(c.pid, c.reverse), c.shown) << c.pid << " " << c.reverse;
  }
  EXPECT_EQ(P()->GetLocalizePrice("gems"), "$4.99") << "the store's own text";
  // A product that is unknown gives an empty text, not a price of zero.
  EXPECT_EQ(P()->GetLocalizePrice("missing"), "");
}

TEST_F(PurchaseFlowTest, ABoughtPackIsGrantedThroughTheRewardWindowAndAnsweredWhenItCloses) {
  auto store = Store();
  Buy("gems");
  RunFrames(2);
  // The diamonds, the record and the event are all there while the window is still open; closing
  // it adds just the caller's answer.
  EXPECT_EQ(Diamonds(), start + 50) << "granted as the window opens";
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(paidEvents, std::vector<std::string>{"gems"});
  EXPECT_FALSE(Open(UINameConst::UIWaiting));
  EXPECT_TRUE(answers.empty()) << "answered only when the reward window closes";
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, 1);
  EXPECT_EQ(QLBI::SentItemChanges().back().data[0], "gems");
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"T1"}) << "confirmed at the store once saved";
  CloseReward();
  EXPECT_EQ((Answers{{true, "gems"}}), answers);
  EXPECT_TRUE(P()->HasBoughtProduct("gems"));
  // True with exactly one record; the second purchase below turns it false, while IsPlayerPaid
  // stays true.
  EXPECT_TRUE(P()->isPalyerFirstPay());
  // The same product again: a repeat purchase has to be recorded anew and not be taken for the
  // first payment.
  Buy("gems");
  RunFrames(2);
  CloseReward();
  EXPECT_TRUE(P()->IsPlayerPaid());
  EXPECT_FALSE(P()->isPalyerFirstPay()) << "two purchases recorded";
  EXPECT_FALSE(P()->HasBoughtProduct("pass"));
}

TEST_F(PurchaseFlowTest, FeatureProductsAnswerOnceAndTheHomePassLeavesItsCallerForItsOwnEvent) {
  std::vector<std::string> granted;
  // The granter holds a reference to the local list but is registered for the whole program, so it
  // is taken off with nullptr before the test ends. A granter left behind would write to a list
  // that is gone.
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::TMBP,
                                            [&](const PurchaseItem& row) { granted.push_back(row.product_id); });
  Store();
  Buy("pass");
  RunFrames(2);
  // No reward window here: a product with a feature granter is answered within two frames.
  EXPECT_EQ((Answers{{true, "pass"}}), answers);
  EXPECT_EQ(granted, std::vector<std::string>{"pass"});
  EXPECT_TRUE(GameLogContains("battle pass purchase success"));
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::TMBP, nullptr);

  // Emptied so that the next check sees what the home pass adds, which has to be nothing.
  answers.clear();
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::HVBP,
                                            [&](const PurchaseItem& row) { granted.push_back(row.product_id); });
  Buy("homepass");
  RunFrames(2);
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::HVBP, nullptr);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(granted, (std::vector<std::string>{"pass", "homepass"}));
  // The home pass gives its caller no answer, so the end of the purchase cannot hang on the
  // callback; otherwise later purchases would be refused.
  EXPECT_FALSE(P()->IsPurchasing()) << "the next purchase may start";
  // A row without items is sold by a caller that grants it in its answer.
  Buy("offer", true);
  RunFrames(2);
  EXPECT_EQ((Answers{{true, "offer"}}), answers);
  // One each for "pass", "homepass" and "offer": the event goes out even where the caller got no
  // answer.
  EXPECT_EQ(paidEvents.size(), 3u);
}

TEST_F(PurchaseFlowTest, ACancelledOrFailedPurchaseAnswersFalseWithNoRecordAndNoEvent) {
  // The player's cancel and a declined payment are said as what they are.
  const struct {
    ScriptedStore::Answer answer;
    const char* notice;
  } cases[] = {{ScriptedStore::Answer::Cancel, "Purchase cancelled. Nothing was charged."},
               {ScriptedStore::Answer::Fail, "The payment was declined. Nothing was charged."}};
  for (const auto& c : cases) {
    // A new store for each case, so no answer or request of the previous one is left in it.
    auto store = Store();
    store->answer = c.answer;
    answers.clear();
    Buy("gems");
    RunFrames(2);
    EXPECT_EQ((Answers{{false, "gems"}}), answers);
    // The save is kept between the two cases, so this also shows that the first failure left no
    // record.
    EXPECT_EQ(Records(), 0u);
    EXPECT_TRUE(paidEvents.empty());
    EXPECT_EQ(Diamonds(), start);
    EXPECT_FALSE(Open(UINameConst::UIWaiting));
    EXPECT_TRUE(GameLogContains("gems purchase failed by"));
    EXPECT_EQ(NoticeText(), c.notice);
    EXPECT_TRUE(P()->LastFailureTold());
    // The first notice has to go, or its text could be read in place of the second one's.
    if (auto* n = M().GetOpenedWindow<NoticeController>()) n->CloseWindowWithinUIMgr(true);
    RunFrames(2);
  }
}

TEST_F(PurchaseFlowTest, WithoutAStoreEveryPurchaseSaysSoAndAnswersFalseAtOnce) {
  P()->Init();  // the desktop's store: never ready
  Buy("gems");
  // Checked before any frame has run: the refusal comes from within the call itself. The later
  // count shows that it is not repeated when frames do run.
  EXPECT_EQ((Answers{{false, "gems"}}), answers);
  EXPECT_FALSE(Open(UINameConst::UIWaiting)) << "no waiting overlay";
  RunFrames(2);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(NoticeText(), "Cannot connect to the store. Please check your connection and try again.");
  EXPECT_TRUE(GameLogContains("No Product Info from SDK"));
  EXPECT_FALSE(P()->IsPurchasing());
}

TEST_F(PurchaseFlowTest, ASecondPurchaseWhileOneIsPendingIsRefusedAndTheLateAnswerReachesTheFirstCaller) {
  auto store = Store();
  // The store keeps its answer until Release, which leaves the first purchase pending for as long
  // as the test needs.
  store->answer = ScriptedStore::Answer::Hold;
  Buy("offer", true);
  EXPECT_TRUE(Open(UINameConst::UIWaiting));
  Buy("gems");
  EXPECT_EQ((Answers{{false, "gems"}}), answers) << "refused at once";
  // The second product never reached the store; it was turned down before the request.
  EXPECT_EQ(store->asked, std::vector<std::string>{"offer"});
  // The overlay gives up after its time-out; the store's answer still comes and is honoured.
  RunSeconds(PurchaseSubSystem::kWaitingTimeOut + 1);
  EXPECT_FALSE(Open(UINameConst::UIWaiting));
  // An answer for another product (an earlier attempt's) is granted but does not answer this caller.
  P()->OnPurchased(true, "gems", store->Paid("gems"), PurchaseFailureReason::Unknown);
  CloseReward();
  // Still just the refusal from before: the granted "gems" did not use up the callback that waits
  // for "offer".
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(Diamonds(), start + 50);
  store->Release();
  RunFrames(2);
  EXPECT_EQ((Answers{{false, "gems"}, {true, "offer"}}), answers);
  // "gems" and "offer" each leave a record, although "gems" had no waiting caller.
  EXPECT_EQ(Records(), 2u);
}

TEST_F(PurchaseFlowTest, RestoringSetsRemoveAdsAndSaysWhatWasFound) {
  auto store = Store();
  store->restored = {};
  P()->RestorePurchaseItems();
  RunFrames(1);
  EXPECT_EQ(NoticeText(), "There are no purchases to restore.");
  // Closes the first notice, so that the text read next comes from the second restore.
  M().CloseAllWindows(true);
  RunSeconds(1);
  // Known to the store but not to the catalogue. It stands first in the restored list, so finding
  // "noads" granted shows that an unknown product is passed over without stopping the restore.
  IAPProductInfo missing{"missing", "$1", "1", "USD", ""};
  missing.type = StoreProductType::NonConsumable;
  store->products.push_back(missing);
  store->restored = {"missing", "noads"};
  P()->RestorePurchaseItems();
  RunFrames(1);
  EXPECT_TRUE(StorageManager::Instance()->GetStorage<StorageMain>()->RemoveAd());
  EXPECT_FALSE(StorageManager::Instance()->GetStorage<StorageMain>()->RemoveAds().IsBuy()) << "the offer's own flag stays";
  EXPECT_TRUE(GameLogContains("Can't find purchase item for pid missing"));
  EXPECT_EQ(NoticeText(), "Your purchases have been restored.");
  EXPECT_EQ(Diamonds(), start) << "nothing else is granted again";
}

TEST_F(PurchaseFlowTest, RestoringBeforeTheStoreHasStartedDoesNothing) {
  // Built by hand and not through Store(), because ready has to be false before the store is
  // started.
  auto store = std::make_shared<ScriptedStore>();
  store->ready = false;
  store->restored = {"noads"};
  ScriptedStore::Start(store);
  P()->RestorePurchaseItems();
  RunFrames(1);
  EXPECT_FALSE(StorageManager::Instance()->GetStorage<StorageMain>()->RemoveAd()) << "no store: nothing happens";
  EXPECT_EQ(NoticeText(), "<no notice>");
}

TEST_F(PurchaseFlowTest, APaymentLeftOverFromAnEarlierRunIsGrantedOnceAtStart) {
  auto store = std::make_shared<ScriptedStore>();
  store->products = {{"gems", "$4.99", "4.99", "USD", ""}};
  // Leaves an open payment with the id A1 in the store. It has to be there before Start, as nobody
  // in this run buys anything.
  store->Paid("gems", "A1");
  ScriptedStore::Start(store);
  RunFrames(3);
  EXPECT_EQ(Diamonds(), start + 50) << "A1 granted";
  // A payment without a waiting caller is recorded like any other.
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"A1"}));
  EXPECT_TRUE(store->unfulfilled.empty());
  CloseReward();
  // A2 was granted and saved by an earlier run; only its confirmation was lost. The store delivers it while no
  // purchase is under way: it is kept pending, resumed by the pending check, confirmed and not granted again.
  engine::Prefs::SetString(PurchaseSubSystem::kGrantedPaymentsKey, Sha1::HashEx("A2"));
  store->Deliver(store->Paid("gems", "A2"));
  // While the payment waits to be confirmed, the product counts as owned.
  EXPECT_TRUE(QuenlowSDK::IAPManager::Instance()->IsProductAlreadyOwned("gems"));
  RunSeconds(QuenlowSDK::IAPManager::checkPendingPurchaseInterval + 1, 0.25f);
  // A2 is confirmed though nothing was granted for it; the diamonds and the record count below
  // stay as A1 left them.
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(Diamonds(), start + 50);
  EXPECT_EQ(Records(), 1u);
  EXPECT_TRUE(P()->UnfulfilledPayments().empty());
}

// A feature's product left over from an earlier run is granted by its feature, all the offer sold, and once.
TEST_F(PurchaseFlowTest, ALeftOverRemoveAdsPaymentIsGrantedByItsOfferOnce) {
  int32_t featureGrants = 0;
  // The granter is in place before the store starts, because the leftover payment is worked off
  // right after that.
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::RevemoAds,
                                            [&](const PurchaseItem&) { ++featureGrants; });
  auto store = std::make_shared<ScriptedStore>();
  IAPProductInfo noads{"noadsoffer", "$3.99", "3.99", "USD", ""};
  noads.type = StoreProductType::NonConsumable;
  store->products = {noads};
  store->Paid("noadsoffer", "B1");
  ScriptedStore::Start(store);
  RunFrames(3);
  EXPECT_EQ(featureGrants, 1);
  // The row also lists item 700. With the feature's granter at work that item must not be given
  // too, or the sale would be granted twice over.
  EXPECT_FALSE(StorageManager::Instance()->GetStorage<StorageMain>()->RemoveAd()) << "not from its row as well";
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"B1"}));
  EXPECT_EQ(Records(), 1u);
  // Taken off because it refers to the local counter, while the registration outlives the test.
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::RevemoAds, nullptr);
}

TEST_F(PurchaseFlowTest, TheStoresTransactionIdAndReceiptAreNeverLogged) {
  auto store = Store();
  store->answer = ScriptedStore::Answer::Hold;
  Buy("gems");
  // Throws away the held answer, so the purchase can be finished only by the delivery below, with
  // an id the test has picked.
  store->held.clear();
  const auto paid = store->Paid("gems", "TX-SECRET-77");
  store->Deliver(paid);
  RunFrames(2);
  CloseReward();
  // The same payment id a second time, now with success: it is matched against the granted marks,
  // so the log gets its line but no diamonds are added.
  P()->OnPurchased(true, "gems", IAPProductInfo{"gems", "", "", "USD", "TX-SECRET-77"}, PurchaseFailureReason::Unknown);
  // A declined payment with an id of its own, so the failure path's log lines are searched too.
  // The shared prefix finds both ids.
  P()->OnPurchased(false, "gems", IAPProductInfo{"gems", "", "", "USD", "TX-SECRET-78"},
                   PurchaseFailureReason::PaymentDeclined);
  for (const auto& [level, line] : gameLog) {
    EXPECT_EQ(line.find("TX-SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("Signature"), std::string::npos) << line;
  }
  EXPECT_EQ(Diamonds(), start + 50) << "a repeated answer for one payment is granted once";
}

TEST_F(PurchaseFlowTest, TheStoredMarksRefuseMalformedEntries) {
  // A well-formed mark: a SHA-1 in hex, 40 characters long.
  const std::string good = Sha1::HashEx("x");
  struct Case {
    std::string text;
    size_t kept;
    bool error;
  };
  // Equal marks count once, and a bad entry costs just itself: the mixed text keeps its good mark,
  // drops "zz" and the 39-character one, and reports an error. An empty text is no error, but bare
  // commas are. Forty letters G have the right length and still fail, since G is not a hex digit.
  for (const auto& c : std::vector<Case>{{"", 0, false}, {good, 1, false}, {good + "," + good, 1, false},
                                         {good + ",zz," + good.substr(1), 1, true}, {",,,", 0, true},
                                         {std::string(40, 'G'), 0, true}}) {
    std::string error;
    EXPECT_EQ(PurchaseSubSystem::ParseGrantedPayments(c.text, &error).size(), c.kept) << c.text;
    EXPECT_EQ(!error.empty(), c.error) << c.text;
  }
}

TEST_F(PurchaseFlowTest, StoredOpenPaymentsThatDoNotReadAreMovedAside) {
  const std::string key = QuenlowSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY;
  struct Case {
    std::string plain;  // enciphered as stored; empty: the raw text below
    std::string raw;
    size_t kept;
  };
  for (const auto& c : std::vector<Case>{{R"({"gems": {"PaymentId": "p1"}})", "", 1},
                                         {R"(["gems"])", "", 0},
                                         {R"({"gems": 3})", "", 0},
                                         {"{not json", "", 0},
                                         {"", "not enciphered", 0}}) {
    // The application and the preferences are reset for every case, so neither a loaded payment
    // nor a ".damaged" copy carries over.
    engine::Application::ResetForTests();
    engine::Prefs::DeleteAll();
    if (c.plain.empty())
      engine::Prefs::SetString(key, c.raw);
    else
      QuenlowSDK::Utils::SaveToLocal(key, c.plain);
    // Read before loading, because loading takes an unreadable value away from its key.
    const std::string stored = engine::Prefs::GetString(key);
    PurchaseSubSystem::Instance()->LoadUnfulfilledPayments();
    EXPECT_EQ(PurchaseSubSystem::Instance()->UnfulfilledPayments().size(), c.kept) << c.plain << c.raw;
    if (c.kept) {
      EXPECT_EQ(PurchaseSubSystem::Instance()->UnfulfilledPayments().at("gems").PaymentId, "p1");
      // The readable case stays where it is; the checks below are for values that get moved.
      continue;
    }
    EXPECT_FALSE(engine::Prefs::HasKey(key)) << c.plain << c.raw;
    // The copy is the stored text unchanged, still enciphered where it was, so nothing of it is
    // lost by the move.
    EXPECT_EQ(engine::Prefs::GetString(key + ".damaged"), stored);
  }
}

TEST_F(PurchaseFlowTest, ACatalogueRowWithMismatchedItemAndCountListsIsLeftOutAlone) {
  // Row 9 has three items but two counts, so its third item would have no amount. Row 10 has one
  // of each and must come through the same load.
  IapDataConfigManager::Instance()->InitConfigsFromText(
      R"({"all": [{"id": 9, "product_id": "x", "bundleItemList": [1, 2, 3], "bundleItemCountList": [1, 1]},
                  {"id": 10, "product_id": "y", "bundleItemList": [101], "bundleItemCountList": [5]}],
          "shopmain": [], "privilege": []})");
  // Looked up by id here and by product id below; a dropped row gives an empty optional.
  EXPECT_FALSE(IapDataConfigManager::Instance()->GetPurchaseItem(9).has_value());
  EXPECT_TRUE(IapDataConfigManager::Instance()->GetPurchaseItem("y").has_value()) << "the other rows still sell";
}

}  // namespace
