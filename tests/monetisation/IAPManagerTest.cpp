// The purchase core over a scripted store and booking: the start, one purchase at a time, the reasons a
// purchase ends with, receipts that do not prove the purchase, deliveries nobody asked for (kept pending and
// raised every 60 s), restores from the store's receipts, failed fulfilments, the task queue, and the stored
// open payments.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "analytics/BIManager.h"
#include "analytics/TrackingServices.h"
#include "engine/platform/Prefs.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPUtils.h"
#include "monetisation/ScriptedStore.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/Utils.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using monetisation_testing::ScriptedStore;
using QuenlowSDK::IAPManager;
using QuenlowSDK::Network::BI::BIManager;
using QuenlowSDK::Network::BI::IAnalyticsEventService;
using QuenlowSDK::Network::BI::TrackParams;

// One answer of a purchase callback. The reason starts at -1 because 0 is a real answer, the one a
// purchase gets when the store was never started, so a field left unfilled cannot pass for it.
struct Outcome {
  bool success = false;
  std::string productId;
  int32_t reason = -1;
};

// The test scripts the store and booking, drives the core through Core(), and reads back two
// sides: what the callback was told (Outcome) and what the store and the open payments hold
// afterwards. Both matter, since a purchase can be answered correctly and still leave a
// transaction open.
class IAPManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    store = std::make_shared<ScriptedStore>();
    store->products = {{"gems", "$4.99", "4.99", "USD", ""}, {"pass", "$9.99", "9.99", "USD", ""},
                       {"noads", "$2.99", "2.99", "USD", ""}};
    // Store and booking have to be in place before Start(), because Init asks the store to start
    // at once: the retry test below counts one initialize call straight after it.
    IStoreService::Use(store);
    IAPManager::UseBooking(store->booking);
  }
  IAPManager* Core() { return IAPManager::Instance(); }
  void Start(std::vector<std::string> consumable = {"gems", "pass"}) { Core()->Init(consumable, {"noads"}, {}); }
  // The returned callback keeps a reference to `out`, so the vector has to outlive every purchase
  // still waiting for an answer. Answers are appended, never overwritten, which lets a size check
  // catch a callback that runs twice.
  IAPManager::PurchaseCallback Into(std::vector<Outcome>& out) {
    return [&out](bool ok, const std::string& id, std::optional<IAPProductInfo>, int32_t reason) {
      out.push_back({ok, id, reason});
      // The caller grants and commits here, then lets the core confirm.
      if (ok) IAPManager::Instance()->ConfirmGranted(id);
    };
  }
  // Shared with the service the core uses, so a test can change the store's answers between two
  // purchases and read its lists while the core is still working with it.
  std::shared_ptr<ScriptedStore> store;
  std::vector<std::string> lines;
};

TEST_F(IAPManagerTest, WithNoConsumablesTheStoreIsNeverStartedAndEveryPurchaseIsRefusedWithZero) {
  Start({});
  // Three retry intervals go by, so a retry timer that ran despite the empty consumable list would
  // show up as an initialize call.
  RunSeconds(IAPManager::kRetryInitInterval * 3);
  EXPECT_EQ(store->initializeCalls, 0);
  EXPECT_FALSE(Core()->IsInitialized());
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].success);
  EXPECT_EQ(out[0].reason, 0);
  // A store that never started gives no list at all rather than an empty one, so callers have to
  // test the optional before reading products.
  EXPECT_EQ(Core()->GetAllProductInfo(), std::nullopt);
}

TEST_F(IAPManagerTest, AStoreThatFailsToStartIsTriedAgainEveryFiveSeconds) {
  store->ready = false;
  Start();
  EXPECT_EQ(store->initializeCalls, 1);
  store->ready = true;
  // The extra half second keeps frame rounding from missing the retry, and is short enough that a
  // second retry cannot fall into the same wait: the count goes from 1 to exactly 2.
  RunSeconds(IAPManager::kRetryInitInterval + 0.5f);
  EXPECT_EQ(store->initializeCalls, 2);
  EXPECT_TRUE(Core()->IsInitialized());
  RunSeconds(IAPManager::kRetryInitInterval * 2);
  EXPECT_EQ(store->initializeCalls, 2) << "started: no more tries";
}

TEST_F(IAPManagerTest, EachWayAPurchaseEndsGivesItsReasonAndOnlyASuccessIsConfirmed) {
  struct Case {
    ScriptedStore::Answer answer;
    bool success;
    int32_t reason;
    bool recordKept;
  };
  // A record is stored once the prepare succeeds, before the store is asked, so every ending but
  // success leaves it behind. Cancel, for example, gives reason 4, no confirmation and one open
  // payment for gems; Success gives reason 7, one confirmation and no open payment.
  for (const auto& c : {Case{ScriptedStore::Answer::Success, true, 7, false},
                        Case{ScriptedStore::Answer::Cancel, false, 4, true},
                        Case{ScriptedStore::Answer::Fail, false, 5, true},
                        Case{ScriptedStore::Answer::BadSignature, false, 3, true},
                        Case{ScriptedStore::Answer::Deferred, false, 1, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Each case starts the application anew, so the log capture, the store and the booking are
    // registered again before Start(). The store object itself lives on through all cases, which
    // is why its lists are emptied by hand below: the confirmation of the Success case would
    // otherwise be counted for Cancel.
    engine::Application::ResetForTests();
    engine::testing::CaptureSdkLog(lines);
    IStoreService::Use(store);
    IAPManager::UseBooking(store->booking);
    store->answer = c.answer;
    store->confirmed.clear();
    store->unfulfilled.clear();
    Start();
    std::vector<Outcome> out;
    Core()->PurchaseProduct("gems", Into(out), "");
    RunFrames(2);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].success, c.success);
    EXPECT_EQ(out[0].reason, c.reason);
    EXPECT_FALSE(Core()->isPurchaseInProgress()) << "the next purchase may start";
    EXPECT_EQ(store->confirmed.size(), c.success ? 1u : 0u);
    EXPECT_EQ(Core()->unfulfilledPayments().count("gems"), c.recordKept ? 1u : 0u);
    if (c.answer == ScriptedStore::Answer::BadSignature) {
      EXPECT_TRUE(store->unfulfilled.empty()) << "a forged receipt's transaction is closed, not kept";
      EXPECT_FALSE(Core()->IsProductAlreadyOwned("gems"));
    }
  }
  for (const auto& l : lines) EXPECT_EQ(l.find("Signature"), std::string::npos) << "no receipt in the log: " << l;
}

// A completed purchase is tracked by its product id; a failed one is not.
TEST_F(IAPManagerTest, ACompletedPurchaseIsTrackedByItsProductId) {
  // Keeps only the names of the events, in order; the parameters are ignored, so this test says
  // nothing about them.
  struct Recording : IAnalyticsEventService {
    void TrackEvent(const std::string& eventName, const TrackParams&) override { names.push_back(eventName); }
    std::vector<std::string> names;
  };
  auto analytics = std::make_shared<Recording>();
  BIManager::Instance()->SetTrackingServices(analytics, nullptr, nullptr);
  BIManager::Instance()->AddThirdPartyTrackingConfig("gems", {"gems", false, true, false, ""});
  Start();
  std::vector<Outcome> out;
  // The same product is first cancelled and then bought. One name at the end, with none after the
  // cancel, shows that tracking hangs on the completion and not on the request.
  store->answer = ScriptedStore::Answer::Cancel;
  Core()->PurchaseProduct("gems", Into(out), "");
  RunFrames(2);
  EXPECT_TRUE(analytics->names.empty());
  store->answer = ScriptedStore::Answer::Success;
  Core()->PurchaseProduct("gems", Into(out), "");
  RunFrames(2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[1].success);
  EXPECT_EQ(analytics->names, std::vector<std::string>{"gems"});
}

// The one-at-a-time rule is checked at two points: on entry, and again when the prepare comes
// back. Gems and pass both enter while nothing is under way; gems is prepared first and goes to
// the store, so pass is refused on its return with 6. Noads enters later and is refused at the
// door, with no prepare to release.
TEST_F(IAPManagerTest, ASecondPurchaseGetsSixAtOnceOrAfterItsPrepareWhichStaysStored) {
  Start();
  RunFrames(1);
  // Holding the prepares is what lets the second request get past the entry check. Were they
  // answered at once, gems would already be under way when pass is asked for, and the later check
  // would not be reached.
  store->booking->holdPrepare = true;
  store->answer = ScriptedStore::Answer::Hold;
  std::vector<Outcome> first, second, third;
  Core()->PurchaseProduct("gems", Into(first), "");
  Core()->PurchaseProduct("pass", Into(second), "");
  store->booking->ReleasePrepare();  // gems under way
  store->booking->ReleasePrepare();  // pass prepared too late
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].reason, 6);
  EXPECT_EQ(Core()->unfulfilledPayments().count("pass"), 1u) << "its prepared record stays";
  Core()->PurchaseProduct("noads", Into(third), "");
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].reason, 6) << "refused at once while one is under way";
  EXPECT_TRUE(first.empty());
  // Pass was prepared but never reached the store, so the player cannot be charged for it.
  EXPECT_EQ(store->asked, std::vector<std::string>{"gems"});
  store->Release();
  RunFrames(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].success);
}

// The store charged the player, then dropped the product before the confirmation's frame: the purchase is
// granted and closed once all the same.
TEST_F(IAPManagerTest, APurchaseWhoseProductIsGoneAtConfirmationIsStillGrantedOnce) {
  Start();
  RunFrames(1);
  store->answer = ScriptedStore::Answer::Hold;
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  store->Release();
  // The place of this line is the point of the test: after the store has released its answer and
  // before the frame in which the core handles it. The core therefore has to finish without
  // finding the product in the store's list.
  std::erase_if(store->products, [](const IAPProductInfo& p) { return p.productId == "gems"; });
  RunFrames(2);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].success);
  EXPECT_EQ(store->confirmed.size(), 1u) << "the charged transaction is closed";
  EXPECT_TRUE(store->unfulfilled.empty());
  EXPECT_EQ(Core()->unfulfilledPayments().count("gems"), 0u) << "fulfilled on the server";
  EXPECT_FALSE(Core()->isPurchaseInProgress());
}

// The answer arrives inside PurchaseProduct, while the closing waits for a frame. The caller thus
// has its reason, 6 as for a second purchase, before the store is asked to confirm; as no charged
// payment is on record, there is nothing to grant first.
TEST_F(IAPManagerTest, ADuplicateTransactionWithNoChargedPaymentIsClosedInTheNextFrame) {
  Start();
  RunFrames(1);
  store->answer = ScriptedStore::Answer::Duplicate;
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].reason, 6);
  EXPECT_TRUE(store->confirmAsked.empty());
  RunFrames(1);
  EXPECT_EQ(store->confirmAsked, std::vector<std::string>{"gems"});
}

// Unlike a cancelled purchase, this one leaves no record, because the record is only stored once
// the prepare has succeeded. An empty `asked` list shows that the store comes after the booking.
TEST_F(IAPManagerTest, AFailedPrepareAsksNoStoreAndEndsWithTwo) {
  Start();
  RunFrames(1);
  store->booking->failPrepare = true;
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].reason, 2);
  EXPECT_TRUE(store->asked.empty());
  EXPECT_TRUE(Core()->unfulfilledPayments().empty()) << "nothing is stored";
}

TEST_F(IAPManagerTest, ADeliveryNobodyAskedForIsKeptPendingRaisedEveryMinuteAndResumedOnce) {
  Start();
  RunFrames(1);
  int raised = 0;
  auto handler = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::UnfulfilledPaymentPending>(
      [&](QuenlowSDK::SDKEvents::UnfulfilledPaymentPending& e) {
        ++raised;
        // The event carries the payment itself in a std::any. The cast needs exactly this type and
        // throws std::bad_any_cast for another one, so changing what the event carries breaks its
        // listeners at run time, not when compiling.
        EXPECT_EQ(std::any_cast<QuenlowSDK::UnfulfilledPayment>(e.data).ProductId, "pass");
      });
  // One while another purchase is under way, and one with nothing under way: neither is closed ungranted.
  store->answer = ScriptedStore::Answer::Hold;
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  // Pass is delivered while gems is held. It counts as owned from here on although nothing has
  // been granted, and the release of gems that follows must answer and close gems alone.
  store->Deliver(store->Paid("pass"));
  EXPECT_TRUE(Core()->IsProductAlreadyOwned("pass"));
  store->Release();
  RunFrames(1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(store->unfulfilled.size(), 1u) << "the pass stays open at the store";
  // Two intervals of 60 s and one second to spare, 121 s in quarter-second frames, hold exactly
  // two raises. The same spare second is used after the resume, where the count has to stand
  // still.
  RunSeconds(IAPManager::checkPendingPurchaseInterval * 2 + 1, 0.25f);
  EXPECT_EQ(raised, 2);
  std::vector<Outcome> resumed;
  // No product is named: the core picks the open payment, and the caller learns which one it was
  // from the product id in the answer. The callback's ConfirmGranted then closes it at the store
  // and on the server.
  Core()->ResumeUnfulfilledPayment(Into(resumed), "");
  RunFrames(1);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_TRUE(resumed[0].success);
  EXPECT_EQ(resumed[0].productId, "pass");
  EXPECT_TRUE(store->unfulfilled.empty());
  EXPECT_TRUE(Core()->unfulfilledPayments().empty()) << "fulfilled";
  RunSeconds(IAPManager::checkPendingPurchaseInterval + 1, 0.25f);
  EXPECT_EQ(raised, 2);
  std::vector<Outcome> none;
  Core()->ResumeUnfulfilledPayment(Into(none), "");
  ASSERT_EQ(none.size(), 1u);
  // A bad signature also ends with 3, so the number alone does not tell a caller which of the two
  // happened.
  EXPECT_EQ(none[0].reason, 3) << "no open payment at all";
}

// The player has the goods, but the server does not know it yet. Status 2 on the kept record marks
// that stage: the product no longer counts as owned and the next purchase may start, while
// RetryFulfilments only has to tell the booking. It must not run the callback again, or the goods
// would be granted twice.
TEST_F(IAPManagerTest, AFailedFulfilmentKeepsItsGrantedRecordUntilARetryGrantsNothing) {
  Start();
  RunFrames(1);
  store->booking->failFulfil = true;
  std::vector<Outcome> out;
  Core()->PurchaseProduct("gems", Into(out), "");
  RunFrames(1);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(Core()->unfulfilledPayments().count("gems"), 1u);
  EXPECT_EQ(Core()->unfulfilledPayments().at("gems").Status, 2);
  EXPECT_FALSE(Core()->IsProductAlreadyOwned("gems"));
  EXPECT_FALSE(Core()->isPurchaseInProgress());
  store->booking->failFulfil = false;
  Core()->RetryFulfilments();
  EXPECT_TRUE(Core()->unfulfilledPayments().empty());
  EXPECT_EQ(store->booking->fulfilled, std::vector<std::string>{"local-1"});
  EXPECT_EQ(out.size(), 1u) << "no second answer";
}

TEST_F(IAPManagerTest, RestoringAnswersTheNonConsumablesTheStoreHoldsReceiptsFor) {
  std::vector<std::vector<std::string>> answers;
  auto restore = [&] { Core()->RestorePurchases([&](std::vector<std::string> ids) { answers.push_back(ids); }); };
  Start();
  RunFrames(1);
  // The store reports both ids, but gems was registered as a consumable and is left out of the
  // answer. The second round, with no receipts, still answers with an empty list, so a caller
  // waiting for the restore is not left hanging.
  store->restored = {"noads", "gems"};
  restore();
  EXPECT_TRUE(answers.empty()) << "answered in the next frame";
  RunFrames(1);
  store->restored = {};
  restore();
  RunFrames(1);
  EXPECT_EQ(answers, (std::vector<std::vector<std::string>>{{"noads"}, {}}));
}

// Call the tasks A, B and C, with D queued by A. The first Update runs A, which puts D behind C,
// and then B throws, leaving C and D. The second runs C and D, giving 1, 3, 2. B has to leave the
// queue before it runs; otherwise it would throw again and C would never get its turn.
TEST_F(IAPManagerTest, ATaskQueuedByATaskRunsInTheSameDrainAndAThrowingOneLeavesTheRestForLater) {
  std::vector<int> ran;
  Core()->addTask([&] {
    ran.push_back(1);
    Core()->addTask([&] { ran.push_back(2); });
  });
  Core()->addTask([&] { throw std::runtime_error("task failed"); });
  Core()->addTask([&] { ran.push_back(3); });
  EXPECT_THROW(Core()->Update(0.016f), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  Core()->Update(0.016f);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 2})) << "first in, first out";
}

TEST_F(IAPManagerTest, ATaskAddedWhileAnotherThreadHoldsTheQueuePastTheTryIsNotLost) {
  // The other thread logs while the main thread holds the lock: its lines go through a lock of their own.
  std::mutex linesLock;
  std::atomic<bool> triedPast{false};
  // The sink watches for the line logged when a try for the lock runs out. That line does not mean
  // that the task is lost: addTask still returns true and the task runs in the next Update.
  QuenlowSDK::DebugUtil::SetSink([&](QuenlowSDK::DebugLogLevel, const std::string& line) {
    std::lock_guard<std::mutex> guard(linesLock);
    lines.push_back(line);
    if (line == "add Task failed") triedPast = true;
  });
  std::atomic<bool> added{false};
  int ran = 0;
  std::thread other;
  Core()->addTask([&] {
    // The drain holds the lock until another thread's try has run out; its task waits rather than being dropped.
    other = std::thread([&] { added = Core()->addTask([&] { ++ran; }); });
    // The wait is bounded: after 60000 sleeps of at least 1 ms the drain goes on and the check on
    // triedPast fails, where an open-ended loop would hang the whole run.
    for (int i = 0; i < 60000 && !triedPast; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  Core()->Update(0.016f);
  // Joined before the second Update, because only then has addTask returned and the task is surely
  // in the queue; `added` is final from here as well.
  other.join();
  EXPECT_TRUE(triedPast) << "the other thread's try never ran out";
  EXPECT_TRUE(added);
  Core()->Update(0.016f);
  EXPECT_EQ(ran, 1);
}

TEST_F(IAPManagerTest, StoredOpenPaymentsReadBackAndAStoredFormThatDoesNotReadIsRefused) {
  QuenlowSDK::UnfulfilledPayments payments;
  payments["gems"] = {"pay-1", "gems", "T1", 2, "receipt", "data", false};
  payments["pass"] = {"pay-2", "pass", "", 0, "", "", true};
  std::string why;
  auto back = IAPManager::ParseUnfulfilledPayments(IAPManager::WriteUnfulfilledPayments(payments), why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ(back->begin()->first, "gems") << "in their order";
  EXPECT_EQ(back->at("gems").Status, 2);
  EXPECT_EQ(back->at("gems").Receipt, "receipt");
  EXPECT_TRUE(back->at("pass").pending);
  // In turn: a record with nothing but a status, a number as payment id, text for a flag, an empty
  // product key, an array in place of the object, and text that breaks off. One bad entry refuses
  // the whole stored form, with a reason in `why`.
  for (const char* bad : {R"({"gems": {"Status": 1}})", R"({"gems": {"PaymentId": 5}})", R"({"gems": {"pending": "yes"}})",
                          R"({"": {}})", "[]", "{"}) {
    EXPECT_FALSE(IAPManager::ParseUnfulfilledPayments(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST_F(IAPManagerTest, TheDeviceCurrencyIsLearnedFromTheFirstStoreProduct) {
  EXPECT_EQ(QuenlowSDK::IAPUtils::GetLocalizedPriceString(4.99), "US$4.99") << "before the store has started";
  store->products = {{"gems", "4,99 €", "4.99", "EUR", ""}};
  // The price text starts with a no-break space (C2 A0 in UTF-8) and ends with a plain one. The
  // learned symbol has to be the bare euro sign, so both kinds of space are trimmed once 4.99 is
  // cut out.
  store->products[0].localizedPriceString = "\xC2\xA0" "€ 4.99 ";
  Start();
  EXPECT_TRUE(QuenlowSDK::IAPUtils::Has_Inited);
  EXPECT_EQ(QuenlowSDK::IAPUtils::DeviceCurrencyCode, "EUR");
  EXPECT_EQ(QuenlowSDK::IAPUtils::DeviceCurrencySymbol, "€");
}

}  // namespace

namespace {

TEST(IAPUtilsTest, PricesAreConvertedByTheTableAndShownAfterTheLearnedSymbol) {
  using QuenlowSDK::IAPUtils;
  struct Case {
    std::string code, priceText, price;  // the store product the currency is learned from; empty: none
    double usd;
    std::string shown, symbol;
  };
  // The symbol is what remains of the price text once the price is cut out: "Rp 105053.97" leaves
  // "Rp", and "194" is found as 194.00 in the yen text. Dollars are then multiplied by the table's
  // rate and grouped by thousands, so 10 dollars become Rp105,053.97. For the won the text has a
  // comma that the price lacks, nothing matches, and the number follows the whole text.
  for (const auto& c : std::vector<Case>{
           {"", "", "", 4.99, "US$4.99", "US$"},
           {"EUR", "€3.74", "3.74", 4.99, "€3.74", "€"},
           {"JPY", "¥194.00", "194", 1.99, "¥193.97", "¥"},
           {"IDR", "Rp 105053.97", "105053.97", 10, "Rp105,053.97", "Rp"},
           {"XYZ", "X$ 4.99", "4.99", 4.99, "X$4.99", "X$"},  // not in the table: dollars under the device's symbol
           {"KRW", "₩1,113.29", "1113.29", 1, "₩1,113.291,113.29", "₩1,113.29"},  // formatted otherwise: all is symbol
       }) {
    // The learned currency is static and would carry over from one case to the next; the first
    // case and the check after the loop both need the US$ default.
    IAPUtils::Reset();
    if (!c.code.empty()) {
      IAPProductInfo p{"gems", c.priceText, c.price, c.code, ""};
      ASSERT_TRUE(IAPUtils::LearnDeviceCurrency(p)) << c.code;
    }
    EXPECT_EQ(IAPUtils::DeviceCurrencySymbol, c.symbol) << c.code;
    EXPECT_EQ(IAPUtils::GetLocalizedPriceString(c.usd), c.shown) << c.code;
  }
  // Pins the size of the table, so adding or dropping a currency means changing this number too.
  EXPECT_EQ(IAPUtils::ExchangeRateTable.size(), 69u);
  IAPUtils::Reset();
  // "n/a" is no number, so no symbol can be cut out. Learning stops half way: the code is already
  // CAD, while the symbol stays at its default and Has_Inited stays false.
  IAPProductInfo unreadable{"gems", "$?", "n/a", "CAD", ""};
  EXPECT_FALSE(IAPUtils::LearnDeviceCurrency(unreadable));
  EXPECT_EQ(IAPUtils::DeviceCurrencyCode, "CAD") << "the code is taken before the symbol is cut";
  EXPECT_EQ(IAPUtils::DeviceCurrencySymbol, "US$");
  EXPECT_FALSE(IAPUtils::Has_Inited);
}

}  // namespace
