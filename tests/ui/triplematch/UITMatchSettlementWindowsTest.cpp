// The windows of a triple-match level's end drawn over no level: the revive popups' continue, give-up and free
// continue, the loss list's two rows, the retry and the lobby, the stars, the reward slots, the lives refill,
// the transition's hide and the pause popup; each window's back key takes its player's way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "config/CommonUtilsReward.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/EventEnum.h"
#include "framework/core/StandInCalls.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchReviveModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchGoldenHatterSystem.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"
#include "ui/triplematch/TMatchReviveGiftPack.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/triplematch/UISettlementInsufficientSpaceController.h"
#include "triplematch/TMatchSettlementModel.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/triplematch/UISettlementTimeoutController.h"
#include "ui/triplematch/UITMatchStoreBase.h"
#include "ui/triplematch/UITMatchGetRewardView.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/Utils.h"
#include "ui/triplematch/UITMatchItemView.h"
#include "tests/ui/triplematch/RecordingItemTop.h"
#include "economy/ItemFlyModel.h"
#include "framework/utils/CommonUtilsTime.h"
#include "economy/ItemAutoClaimModel.h"
#include "storage/records/StorageCurrency.h"
#include "services/SetModel.h"
#include "storage/records/StorageCommon.h"
#include "ui/triplematch/UITMatchLevelPauseController.h"
#include "ui/triplematch/UITMatchMainCollectItemView.h"
#include "ui/triplematch/UITMatchSuccessController.h"
#include "ui/triplematch/UITMatchTransitionController.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
// Economy item ids that several tests add, charge or count. Ids needed by a single check stay
// literal there, such as 50017, which the time-out's continue uses, and 50020, which starts the
// countdown on kTicket.
constexpr int32_t kCoin = 50001, kTicket = 50002, kMagnet = 50010, kClock = 50015;

// Sets up storage, economy and level models without a running level, and records what the windows
// tell the outside: answers through their callbacks, and three kinds of events through the
// dispatcher. The tests open a window, tap or press back, let time run and then compare these
// records with the economy.
class UITMatchSettlementWindowsTest : public ui_testing::WindowTest {
 protected:
  // The clock is set before storage and the models are initialised, so whatever they read from it
  // is this fixed time. Storage comes before the items and the records that live in it.
  void SetUp() override {
    WindowTest::SetUp();
    clock->SetUtcMs(1767139200000);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    TMatchPruchaseBoostSystem::Instance();  // the level's continue counter
    // One product is enough: p1 is also the id the bought-pack test gives its scripted store.
    IapDataConfigManager::Instance()->InitConfigsFromText(
        R"({"all": [{"id": 3101, "product_id": "p1", "price": 1.99, "productType": 55}], "shopmain": [],
            "privilege": []})");
    TMatchReviveModel::RegisterGranter();
    // A fixed level past the first: it satisfies the OpenLevel of 1 in the bought-pack test's row,
    // and the titles' difficulty and the retry event are compared with it.
    Record()->SetMainLevel(20);
    // This map is static and the quit window's loss list is built from it, so entries left by an
    // earlier test would add to the counts.
    UITMatchMainCollectItemView::collectItems.clear();
    auto* bus = Framework::EventDispatcher::Instance();
    // One listener serves all three names and sorts the events itself, so the order of the names
    // does not matter.
    for (const char* name : {TMatch::TMatchEventName::GAME_ITEM_USE, TMatch::TMatchEventName::GAME_ITEM_CHANGE,
                             EventEnum::TMATCH_GAME_TRY_AGAIN})
      bus->AddEventListener(name, listener);
  }
  // Fetches the record anew at each call instead of keeping a pointer, because SetUp initialises
  // storage again for each test.
  static StorageTMatch* Record() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTMatch>();
  }
  // Needs both answers: the manager must still hold a window at this path, and that window must
  // say it is opened. A path with no window gives false.
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  // A missing object gives a marker holding its path instead of a null dereference, so a failed
  // comparison prints which object was not found. An object that exists must carry a Text.
  static std::string TextOf(UIWindow* w, const std::string& path) {
    auto* go = w->FindObj(path);
    return go ? go->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
  }
  // Looks at the whole parent chain, so an active object under a hidden parent counts as hidden. A
  // missing object also gives false, so a false answer alone does not prove that the path exists.
  static bool Shown(UIWindow* w, const std::string& path) {
    auto* go = w->FindObj(path);
    return go && go->activeInHierarchy();
  }
  static int Calls(const std::string& name) {
    const auto& calls = Framework::StandInCalls::All();
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
  // Opens the time-out window with a callback that records its answer, and runs half a second
  // before the caller taps. The result can be null, so callers check it first.
  UISettlementTimeoutController* OpenTimeout() {
    auto data = std::make_shared<UitMatchTimeOutViewParam>();
    data->handleClick = [this](bool v) { answers.push_back(v); };
    auto* w = UISettlementTimeoutController::Open(data);
    RunSeconds(0.5f);
    return w;
  }
  // Use and change events are recognised by class because their item id is needed; the retry
  // carries nothing the tests read, so its name is enough and it is only counted.
  Framework::EventListener listener{[this](Framework::BaseEvent& e) {
    if (auto* use = dynamic_cast<TMatch::GameItemUseEvent*>(&e)) used.push_back(use->itemId);
    if (auto* change = dynamic_cast<TMatch::GameItemChangeEvent*>(&e)) changed.push_back(change->itemId);
    if (e.type == EventEnum::TMATCH_GAME_TRY_AGAIN) ++tryAgain;
  }};
  // One entry per call of a revive window's callback: true for a continue, false for giving up.
  // Empty means the player has not decided yet, which several tests check after a detour.
  std::vector<bool> answers;
  // Ids in order of arrival with duplicates kept, so a test can tell one change event per item
  // from two.
  std::vector<int32_t> used, changed;
  int tryAgain = 0;
};

// Walks the continue at a price of 90 from both sides: with 89 coins the tap opens the shop and
// decides nothing, and with one more it charges all 90, uses the item, answers true and closes.
TEST_F(UITMatchSettlementWindowsTest, TimeOutContinueChargesCoinsAndAddsTimeOrOpensTheShopWhenShort) {
  auto* w = OpenTimeout();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UISettlementTimeoutController::Open(std::make_shared<UitMatchTimeOutViewParam>()), nullptr)
      << "one at a time";
  EXPECT_EQ(TextOf(w, "Root/layout2/PlayButton/Coin/NumberText"), "90");
  EXPECT_EQ(TextOf(w, "Root/layout2/InsideGroup/PropGroup/Item1/Text"), "+30s");
  EXPECT_FALSE(Shown(w, "Root/layout2/InsideGroup/PropGroup/Item2")) << "one reward hides the second item";
  {
    // The one reward stands in the middle of the window.
    engine::Vector3 item[4], window[4];
    // Corners 0 and 2 are diagonal opposites, so the mean of their x is the centre of the
    // rectangle. World corners make the two comparable although they have different parents.
    dynamic_cast<engine::RectTransform*>(w->FindObj("Root/layout2/InsideGroup/PropGroup/Item1")->transform())->GetWorldCorners(item);
    dynamic_cast<engine::RectTransform*>(w->FindObj("Root/layout2")->transform())->GetWorldCorners(window);
    EXPECT_NEAR((item[0].x + item[2].x) / 2, (window[0].x + window[2].x) / 2, 1.0f) << "the clock stands aside of the middle";
  }
  EXPECT_FALSE(Shown(w, "Root/layout"));

  // One coin short of the price of 90, the closest case that must still be refused.
  ItemModel::Instance()->Add(kCoin, 89);
  TapAt(w, "Root/layout2/PlayButton");
  EXPECT_TRUE(IsOpen(UITMatchShopPopupController::Path));
  // Leaving the shop without buying must bring the player back to the same revive choice, still
  // unanswered.
  UIManager::Instance()->GetOpenedWindowByPath(UITMatchShopPopupController::Path)->CloseWindowWithinUIMgr(true);
  RunFrames(40);
  EXPECT_TRUE(IsOpen(UISettlementTimeoutController::Path));
  EXPECT_TRUE(answers.empty());

  // Now 89 + 1 = 90, exactly the price, so the balance checked below must end at 0 and not merely
  // drop.
  ItemModel::Instance()->Add(kCoin, 1);
  TapAt(w, "Root/layout2/PlayButton");
  RunSeconds(0.5f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0);
  EXPECT_FALSE(IsOpen(UISettlementTimeoutController::Path));
  // The item used is 50017, not kClock: the continue's extra time has an id of its own, apart from
  // the clock booster.
  EXPECT_EQ(used, std::vector<int32_t>{50017});
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The counter belongs to the level, not to the window, and a paid continue raises it from 0 to
  // 1.
  EXPECT_EQ(TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel, 1);
}

// Tries both ways of giving up, the back key and the close button. Each opens the interrupt window
// over the revive window; staying closes only the interrupt, while quitting answers false, closes
// the revive window and opens the fail window.
TEST_F(UITMatchSettlementWindowsTest, GivingUpGoesThroughTheInterruptWhereStayingKeepsTheRevive) {
  auto* w = OpenTimeout();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->OnBack()) << "the back key gives up";
  RunSeconds(0.5f);
  auto* stop = UIManager::Instance()->GetOpenedWindowByPath(UISettlementInterruptController::Path);
  ASSERT_NE(stop, nullptr);
  TapAt(stop, "Root/StayButton");
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UISettlementInterruptController::Path));
  EXPECT_TRUE(IsOpen(UISettlementTimeoutController::Path));
  EXPECT_TRUE(answers.empty());

  // The same window pointer can be used again here because staying left the time-out window open,
  // as was just checked.
  TapAt(w, "Root/layout2/BGGroup/CloseButton");
  RunSeconds(0.5f);
  stop = UIManager::Instance()->GetOpenedWindowByPath(UISettlementInterruptController::Path);
  ASSERT_NE(stop, nullptr);
  TapAt(stop, "Root/QuitButton/Button");
  RunSeconds(0.5f);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(IsOpen(UISettlementTimeoutController::Path));
  EXPECT_TRUE(IsOpen(UISettlementFailController::Path)) << "the quit fails the level";
}

// In a streak's challenge the first quit only warns, naming the platform at stake: the next after those reached.
TEST_F(UITMatchSettlementWindowsTest, TheFirstQuitInAStreakChallengeNamesThePlatformAtStake) {
  // A reference to hooks shared by all windows, so the next assignment changes what the interrupt
  // window sees. The copy beside it keeps the former hooks to put back at the end.
  auto& hooks = TMatchSettlementModel::WinStreak();
  const auto saved = hooks;
  // Two platforms reached out of five: the one at stake is 2 + 1, so the tip must read 3/5.
  hooks.challenge = [] { return std::optional<std::pair<int32_t, int32_t>>({2, 5}); };
  auto* w = OpenTimeout();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->OnBack());
  RunSeconds(0.5f);
  auto* stop = UIManager::Instance()->GetOpenedWindowByPath(UISettlementInterruptController::Path);
  ASSERT_NE(stop, nullptr);
  TapAt(stop, "Root/QuitButton/Button");
  RunSeconds(0.5f);
  EXPECT_TRUE(IsOpen(UISettlementInterruptController::Path)) << "the first quit only warns";
  EXPECT_TRUE(Shown(stop, "Root/OtherGroup/WinStreakTip"));
  EXPECT_EQ(TextOf(stop, "Root/OtherGroup/WinStreakTip/Level/Text"), "3/5");
  // The warning takes the place of the quit, so the revive window's callback must not have been
  // called yet.
  EXPECT_TRUE(answers.empty());
  // The hooks outlive this test; left as they are, the next quit in another test would only warn.
  hooks = saved;
}

// Follows a bought pack from the purchase to the revive: the goods are granted at once, their
// flights are held in the air, and only the landing hides the pack and makes the continue free.
TEST_F(UITMatchSettlementWindowsTest, ABoughtPackMakesTheNextContinueFree) {
  auto module = TMatchLevelConfigManager::Instance();
  // The tables are filled by hand and marked loaded. A single row, open from level 1, fits the
  // fixture's level 20, and its three gift columns all name gift 1.
  module->IsLoaded = true;
  TMatchLevelConfig::ReviveMapping row;
  row.ReviveGroup = 100, row.IsOpen = true, row.OpenLevel = 1, row.FirstShow = 1, row.Cd = 0;
  row.Gift1 = row.Gift2 = row.Gift3 = {1};
  module->MappingList.clear();
  module->ReviveMappingList = {row};
  auto store = monetisation_testing::ScriptedStore::Install({"p1"});

  auto data = std::make_shared<UitMatchSpaceOutViewParam>();
  data->handleClick = [this](bool v) { answers.push_back(v); };
  auto* w = UISettlementInsufficientSpaceController::Open(data);
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_showReviveType, TMatchReviveType::ReviveGiftPack);
  auto* packView = w->FindObj("Root/ReviveGift")->GetComponentInChildren<TMatchReviveGiftPack>(true).get();
  ASSERT_NE(packView, nullptr);
  EXPECT_EQ(packView->m_coinText->GetComponent<engine::Text>()->text(), "300");
  // The row pays 60 per cent of the price: the tag names the saving, as the shop's tags do.
  EXPECT_EQ(packView->m_tagText->GetComponent<engine::Text>()->text(), "-40%");
  // Out of space, the pack offers a free broom: its picture is the broom's, not the clock's.
  auto adorn = packView->m_reviveTypeImage->GetComponent<engine::Image>()->sprite();
  ASSERT_TRUE(adorn);
  EXPECT_NE(adorn->name.find("broom"), std::string::npos) << adorn->name;
  // The level's counters take the flights; the top bar holds them in the air until told.
  ASSERT_TRUE(packView->m_reviveGiftpack);
  // Copied before the purchase, since buying moves the pack's stored level on; the ids and counts
  // compared below must stay those that were bought.
  const auto pack = *packView->m_reviveGiftpack;
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<RecordingItemTop>();
  // With hold set, flights are recorded but do not arrive until Land is called, which lets the
  // test look at the state between grant and arrival.
  top->hold = true;
  auto* flights = ItemFlyModel::Instance();
  flights->UIItemTop = top;
  auto counter = engine::GameObject::Create("Counters");
  // Each id of the pack gets a target, so every item has somewhere to fly. All share one counter
  // object, which is the destination checked for each flight.
  for (int32_t id : pack.ItemIds) flights->RegisterFlyTo(id, counter->transform(), this, nullptr, nullptr, nullptr);
  packView->OnBuyClick();
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMatchCommonReward)) << "no window to tap through";
  // The coins leave their number, each booster its copy, all granted before they leave.
  ASSERT_EQ(top->flights.size(), pack.ItemIds.size());
  for (size_t k = 0; k < pack.ItemIds.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& f = top->flights[k];
    EXPECT_EQ(f.id, pack.ItemIds[k]);
    EXPECT_EQ(f.count, pack.ItemNums[k]);
    // Entry 0 is the coins, which have a number of their own instead of an item view, so the views
    // lag by one: entry 1 leaves from _itemList[0], entry 2 from _itemList[1].
    EXPECT_EQ(f.from, k == 0 ? packView->m_coinText->transform() : packView->_itemList[k - 1]->transform());
    EXPECT_EQ(f.to, counter->transform());
    // The player owned none of these before, so once granted the amount owned equals the amount
    // bought. A flight started before the grant would show 0 here.
    EXPECT_EQ(f.owned, pack.ItemNums[k]);
  }
  EXPECT_FALSE(w->m_canFreeRevive) << "the continue is freed when the coins land";
  // The goods are already owned, but the change events that would update the counters wait for the
  // landing.
  EXPECT_TRUE(changed.empty());
  top->Land();
  RunSeconds(0.5f);
  EXPECT_FALSE(packView->gameObject()->activeSelf());
  EXPECT_TRUE(w->m_canFreeRevive);
  EXPECT_TRUE(Shown(w, "Root/layout2/PlayButton/Button/FreeText"));
  EXPECT_FALSE(Shown(w, "Root/layout2/PlayButton/Button/Text"));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 300);
  // One purchase moves the stored level of the pack to 2, so the progress is in the save and not
  // just in the view.
  EXPECT_EQ(Record()->ReviveGiftPack().Level(), 2);
  TapAt(w, "Root/layout2/PlayButton/Button");
  RunSeconds(0.5f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 300) << "the continue was free";
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel, 1) << "space-out counts a free one";
  EXPECT_EQ(std::count(changed.begin(), changed.end(), kClock), 1) << "one change per booster flight";
  EXPECT_EQ(std::count(changed.begin(), changed.end(), kMagnet), 1);
}

// Opens the quit window with four losses and then with five, the two sides of the point where the
// first row is full.
TEST_F(UITMatchSettlementWindowsTest, ALossListOfFivePutsTheFifthInTheSecondRowAndMakesTheWindowTaller) {
  // Level items of three different economy items.
  std::vector<int32_t> kinds, boosters;
  // Items without a booster are skipped, and so are those whose booster was already taken, so that
  // each kind stands for an entry of its own. Both lists grow together, and the search stops
  // adding at three.
  for (const auto& item : Quenlow::Config::TMatch::TMatchConfigManager::Instance()->ItemList())
    if (item.BoosterId && kinds.size() < 3 && std::find(boosters.begin(), boosters.end(), item.BoosterId) == boosters.end())
      kinds.push_back(item.Id), boosters.push_back(item.BoosterId);
  ASSERT_EQ(kinds.size(), 3u);
  for (size_t entries : {4u, 5u}) {
    SCOPED_TRACE(entries);
    // Stars, a ticket and one entry per collected kind.
    UITMatchMainCollectItemView::collectItems.clear();
    // Two entries, the stars and the ticket, are there anyway: four entries need 2 collected kinds
    // and five need 3. Adding 2 on the left avoids subtracting from an unsigned size.
    for (size_t k = 0; k + 2 < entries; ++k) UITMatchMainCollectItemView::collectItems[kinds[k]] = 2;
    auto* w = UISettlementInterruptController::Open(nullptr);
    ASSERT_NE(w, nullptr);
    RunSeconds(0.5f);
    EXPECT_EQ(w->m_loseItemDatas.size(), entries);
    ASSERT_EQ(w->m_loseItems.size(), entries);
    auto* root = static_cast<engine::RectTransform*>(w->FindObj("Root")->transform());
    EXPECT_EQ(Shown(w, "Root/InsideGroup/Items1"), entries > 4);
    EXPECT_FLOAT_EQ(root->sizeDelta().y, entries > 4 ? 975.0f : 800.0f);
    // The last entry tells where the overflow went: it is the fourth in the first row or the fifth
    // in the second.
    EXPECT_EQ(w->m_loseItems.back()->transform()->parent()->gameObject()->name,
              entries > 4 ? "Items1" : "Items");
    EXPECT_TRUE(w->OnBack()) << "the back key stays";
    RunSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UISettlementInterruptController::Path));
  }
}

// The quit window's loss entries each show a picture the atlases hold: the streak's hat at every stage of the
// shipped table, and nothing is said missing.
TEST_F(UITMatchSettlementWindowsTest, EveryLossEntryOfTheQuitWindowShowsItsPicture) {
  for (int32_t streak : {1, 2, 4, 5, 7, 9}) {
    SCOPED_TRACE(streak);
    // Set before the window opens, as its loss entries are made for the streak of that moment;
    // each round therefore opens a new window.
    TMatchGoldenHatterSystem::Instance()->GoldenHatterMarkValue = streak;
    auto* w = UISettlementInterruptController::Open(nullptr);
    ASSERT_NE(w, nullptr);
    RunSeconds(0.5f);
    // The loop pairs view k with data k to name a missing picture, so the lists must be equally
    // long.
    ASSERT_EQ(w->m_loseItems.size(), w->m_loseItemDatas.size());
    // With an empty list the loop would check nothing and the test would pass without having seen
    // a picture.
    ASSERT_FALSE(w->m_loseItems.empty());
    for (size_t k = 0; k < w->m_loseItems.size(); ++k) {
      auto* icon = w->m_loseItems[k]->transform()->Find("Icon");
      ASSERT_NE(icon, nullptr);
      EXPECT_NE(icon->gameObject()->GetComponent<engine::Image>()->sprite(), nullptr)
          << w->m_loseItemDatas[k].atlasName << "/" << w->m_loseItemDatas[k].iconName << " draws as a blank square";
    }
    EXPECT_FALSE(LogContains("no sprite at"));
    EXPECT_TRUE(w->OnBack());
    RunSeconds(0.5f);
  }
}

// Takes the retry through three states: no ticket opens the lives window over the fail window, two
// tickets lose one, and a running countdown of unlimited tickets loses none.
TEST_F(UITMatchSettlementWindowsTest, TheFailWindowRetriesForATicketOrOpensOutOfLives) {
  auto* items = ItemModel::Instance();
  // Spends whatever the initialised economy holds, so the test starts from zero without knowing
  // the starting amount.
  items->Cost(kTicket, items->GetNum(kTicket));
  // The list of sent events is shared and may already hold some, so the check counts from here and
  // expects exactly one more.
  const size_t sentBefore = QLBI::SentGameEvents().size();
  auto* w = UISettlementFailController::Open(2);
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  const auto& sent = QLBI::SentGameEvents();
  ASSERT_EQ(sent.size(), sentBefore + 1) << "the fail window says once that a retry may follow";
  EXPECT_EQ(sent.back().type, GameEventType::GameEventMatchEnterPreGame);
  EXPECT_EQ(sent.back().data[0], std::to_string(TMatchModel::Instance()->GetMainLevel()));
  EXPECT_EQ(sent.back().data[3], "0");
  EXPECT_EQ(w->FindObj("Root/InsideGroup/ReasonText"), nullptr) << "the window gives no reason";
  // Its two boosters are the preparation's: each shows its lock and its level, or its count.
  for (const char* item : {"Root/InsideGroup/PropsGruop/PropItem1", "Root/InsideGroup/PropsGruop/PropItem2"}) {
    // A locked booster shows its text under Lock, an open one under NumberTag, so the lock decides
    // which path must be filled.
    const bool locked = w->FindObj(std::string(item) + "/Lock")->activeSelf();
    const std::string shown = TextOf(w, std::string(item) + (locked ? "/Lock/LockText" : "/NumberTag/NbText"));
    // Finding the marker at position 0 is a prefix test: it catches the text that TextOf returns
    // for a missing object, which is not empty and would otherwise pass.
    EXPECT_FALSE(shown.empty() || shown.rfind("<missing", 0) == 0) << item << " shows neither its lock nor its count";
  }
  // The fail window stays underneath, so after the lives window is closed the same retry button
  // can be tapped again.
  TapAt(w, "Root/PlayButton/Button");
  EXPECT_TRUE(IsOpen(UIOutLivesController::Path));
  EXPECT_TRUE(IsOpen(UISettlementFailController::Path));
  UIManager::Instance()->CloseWindow(UIOutLivesController::Path, true);
  RunFrames(2);
  items->Add(kTicket, 2);
  TapAt(w, "Root/PlayButton/Button");
  RunSeconds(0.5f);
  EXPECT_EQ(items->GetNum(kTicket), 1);
  EXPECT_EQ(tryAgain, 1);
  EXPECT_FALSE(IsOpen(UISettlementFailController::Path));

  // Unlimited tickets got since the level began: the retry takes none, and the next loss shows no ticket taken.
  items->Add(50020, 1);
  // The rest of the test only means something while the unlimited time runs; without it the retry
  // would take the last ticket.
  ASSERT_GT(items->GetCountdown(kTicket), 0u);
  w = UISettlementFailController::Open(2);
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  TapAt(w, "Root/PlayButton/Button");
  RunSeconds(0.5f);
  EXPECT_EQ(tryAgain, 2);
  EXPECT_EQ(items->GetNum(kTicket), 1) << "none taken";
  // Opened once more because the icons depend on how the last retry was paid: that one took no
  // ticket, so this loss must not show one.
  w = UISettlementFailController::Open(2);
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w, "Root/InsideGroup/Icon")) << "the unlimited ticket";
  EXPECT_FALSE(Shown(w, "Root/InsideGroup/Icon1")) << "no ticket was taken";
}

// A full set is 5 lives and each missing one costs 180: with 2 held the price is 3 x 180 = 540,
// with 3 held it is 2 x 180 = 360.
TEST_F(UITMatchSettlementWindowsTest, TheOutOfLivesWindowPricesTheMissingLivesAndRefillsThem) {
  auto* items = ItemModel::Instance();
  items->Cost(kTicket, items->GetNum(kTicket));
  items->Add(kTicket, 2);
  auto* w = UIOutLivesController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextOf(w, "Root/ButtonGruop/RefillButton/Button/Coin/NumberText"), "540");
  EXPECT_EQ(TextOf(w, "Root/MiddleGruop/NomberText"), "2");
  EXPECT_TRUE(Shown(w, "Root/MiddleGruop/TimeGroup"));
  // The window is already open, so this checks that the price follows the ticket count and is not
  // fixed on opening.
  items->Add(kTicket, 1, std::nullopt, true);
  RunFrames(2);
  EXPECT_EQ(TextOf(w, "Root/ButtonGruop/RefillButton/Button/Coin/NumberText"), "360") << "a life came back";
  // Exactly the lowered price: had the button still charged 540, the purchase could not succeed
  // with these coins.
  items->Add(kCoin, 360);
  TapAt(w, "Root/ButtonGruop/RefillButton/Button");
  RunSeconds(0.5f);
  EXPECT_EQ(items->GetNum(kTicket), 5);
  EXPECT_EQ(items->GetNum(kCoin), 0);
  EXPECT_FALSE(IsOpen(UIOutLivesController::Path));

  w = UIOutLivesController::Open();
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(w, "Root/ButtonGruop/RefillButton/Button")) << "full: no refill";
  EXPECT_FALSE(Shown(w, "Root/MiddleGruop/TimeGroup"));
  EXPECT_TRUE(w->OnBack());
}

// A refill the economy refuses stops there: its button stays off.
TEST_F(UITMatchSettlementWindowsTest, ARefusedRefillLeavesItsButtonOff) {
  auto* items = ItemModel::Instance();
  items->Cost(kTicket, items->GetNum(kTicket));
  items->Add(kTicket, 2);
  items->Add(kCoin, 1000);
  auto* w = UIOutLivesController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  // The button must start enabled, otherwise the check at the end would pass without the tap
  // having done anything.
  ASSERT_TRUE(w->m_refillButton && w->m_refillButton->interactable());
  items->Add(kTicket, 3);  // full behind the window's back: nothing left to buy
  TapAt(w, "Root/ButtonGruop/RefillButton/Button");
  RunSeconds(0.5f);
  EXPECT_TRUE(IsOpen(UIOutLivesController::Path));
  // The refusal must not cost anything: with the lives already at 5, all 1000 coins remain.
  EXPECT_EQ(items->GetNum(kCoin), 1000);
  EXPECT_FALSE(w->m_refillButton->interactable());
}

// The countdown to the next life is looked at every frame: a second gone shows at the next frame.
TEST_F(UITMatchSettlementWindowsTest, TheOutOfLivesCountdownFollowsTheClockFrameByFrame) {
  auto* claims = ItemAutoClaimModel::Instance();
  // The fixture does not load the automatic claim's config, and the countdown compared here comes
  // from that model.
  claims->InitCfg();
  auto* items = ItemModel::Instance();
  items->Cost(kTicket, items->GetNum(kTicket));
  items->Add(kTicket, 2);
  // A life on its way since now.
  auto entry = std::make_shared<QuenlowSDK::Storage::StorageAutoClaimItem>();
  entry->SetId(kTicket);
  // Stamped with the test clock's present time, so the wait for the next life starts now and can
  // be moved by advancing that clock.
  entry->SetTimestamp(static_cast<uint64_t>(clock->NowUtcMs()));
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCurrency>()->AutoClaimItems().Set(
      kTicket, entry);
  auto* w = UIOutLivesController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  const std::string before = TextOf(w, "Root/MiddleGruop/TimeGroup/TimeText");
  // More than the 5000 ms advanced below must be left, or the life would arrive and the text would
  // change for another reason.
  ASSERT_GT(ItemAutoClaimModel::Instance()->GetNextClaimCD(kTicket), 5000) << "no life on its way";
  clock->AdvanceMs(5000);
  // A single frame only: a text refreshed once per second of running time would still show the old
  // value here.
  RunFrames(1);
  EXPECT_NE(TextOf(w, "Root/MiddleGruop/TimeGroup/TimeText"), before);
  // The expected text is worked out after the advance from the same model, so it needs no
  // knowledge of how long a life takes.
  EXPECT_EQ(TextOf(w, "Root/MiddleGruop/TimeGroup/TimeText"),
            CommonUtils::FormatLongToTimeStr(ItemAutoClaimModel::Instance()->GetNextClaimCD(kTicket), false));
}

// The success, fail and space-out windows lay an empty layout over the currency bar while they are up, and take it
// away as they close; the time-out window leaves the bar as it is.
TEST_F(UITMatchSettlementWindowsTest, TheEndWindowsHideTheCurrencyBarWhileTheyAreUp) {
  auto* bar = ItemBarModel::Instance();
  // The last layout in the list is the one in force, and empty means that none of its three places
  // has data. With no layout at all the answer is false, since nothing was laid over the bar.
  auto topIsEmpty = [bar] {
    if (bar->datas().empty()) return false;
    const auto& top = bar->datas().back();
    return !top.Left1Data && !top.Left2Data && !top.RightData;
  };
  struct Case {
    const char* name;
    std::function<UIWindow*()> open;
    bool hides;
  } cases[] = {
      {"success", [] { return static_cast<UIWindow*>(UITMatchSuccessController::Open()); }, true},
      {"fail", [] { return static_cast<UIWindow*>(UISettlementFailController::Open(2)); }, true},
      {"space-out", [] {
         auto data = std::make_shared<UitMatchSpaceOutViewParam>();
         data->handleClick = [](bool) {};
         return static_cast<UIWindow*>(UISettlementInsufficientSpaceController::Open(data));
       }, true},
      {"time-out", [this] { return static_cast<UIWindow*>(OpenTimeout()); }, false},
  };
  for (const Case& c : cases) {
    // Compared again after closing, so both a layout left behind and one removed too many are
    // caught. Each case starts from its own count.
    const size_t before = bar->datas().size();
    UIWindow* w = c.open();
    RunSeconds(0.5f);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(topIsEmpty(), c.hides) << c.name;
    UIManager::Instance()->CloseWindow(w->WindowName(), true);
    RunFrames(2);
    EXPECT_EQ(bar->datas().size(), before) << c.name << " leaves its layout behind";
  }
}

// The loss, revive and preparation windows give their title the material of the level's difficulty as they open.
TEST_F(UITMatchSettlementWindowsTest, TheLossAndReviveTitlesTakeTheDifficultysMaterial) {
  auto* model = TMatchModel::Instance();
  // Difficulties count from 1 and the table of names from 0, hence the minus one: difficulty 1
  // takes entry 0.
  const std::string want =
      CommonUtils::TMatchTextEndNameByDifficulty[static_cast<size_t>(model->GetDifficulty(model->GetMainLevel())) - 1];
  struct Case {
    const char* name;
    std::function<UIWindow*()> open;
    const char* title;
  } cases[] = {
      {"interrupt", [] { return static_cast<UIWindow*>(UISettlementInterruptController::Open(nullptr)); },
       "Root/BGGroup/Title"},
      {"fail", [] { return static_cast<UIWindow*>(UISettlementFailController::Open(2)); }, "Root/BGGroup/Title"},
      {"space-out", [] {
         auto data = std::make_shared<UitMatchSpaceOutViewParam>();
         data->handleClick = [](bool) {};
         return static_cast<UIWindow*>(UISettlementInsufficientSpaceController::Open(data));
       }, "Root/layout2/BGGroup/Title"},
      {"time-out", [this] { return static_cast<UIWindow*>(OpenTimeout()); }, "Root/layout2/BGGroup/Title"},
      {"preparation", [] { return static_cast<UIWindow*>(UILevelPreparationController::Open()); },
       "Root/Root1/BGGroup/Title"},
      {"streak help", [] { return static_cast<UIWindow*>(UITMatchGoldenHatterHelp::Open()); }, "Root/BGGroup/Title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIWindow* w = c.open();
    RunFrames(2);
    ASSERT_NE(w, nullptr);
    auto* title = w->FindObj(c.title);
    ASSERT_NE(title, nullptr);
    auto localize = title->GetComponent<LocalizeTextMeshProUGUI>();
    ASSERT_TRUE(localize);
    // Compares the name held by the localising component, so the check covers the choice of
    // material and not how it is drawn.
    EXPECT_EQ(localize->m_Matrial, want);
    UIManager::Instance()->CloseWindow(w->WindowName(), true);
    RunFrames(2);
  }
}

// With no level behind it the window has neither a spent clock nor rewards to show, which fixes
// its defaults: three stars, an empty reward list and the time group moved to the local origin.
TEST_F(UITMatchSettlementWindowsTest, TheSuccessWindowShowsStarsTimeAndThresholds) {
  auto* w = UITMatchSuccessController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->starCnt, 3) << "no level: full time";
  EXPECT_EQ(TextOf(w, "Root/StarsGroup/Stars1/PlayText"), LocalizationManager::Instance()->GetLocalizedString("UI_tm_star_any_win"))
      << "one star is any win";
  EXPECT_TRUE(w->rewardList.empty());
  EXPECT_EQ(w->FindObj("Root/InsideGroup/Time")->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

// Flown or told: a view flies its items only when asked, even with their counters on screen, and tells each
// by its change event otherwise.
TEST_F(UITMatchSettlementWindowsTest, RewardViewsUseTheirSlotsAndTellEveryItemEvenBeyondThree) {
  // One round: how many items are given, which of the five numbered slots must show, and whether
  // the view is asked to fly them.
  struct Case {
    size_t items;
    std::vector<int> slots;
    bool fly = false;
  };
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<RecordingItemTop>();
  ItemFlyModel::Instance()->UIItemTop = top;
  auto counter = engine::GameObject::Create("Counters");
  // Registers 50010 to 50013, the four ids the largest case uses. The targets are there in every
  // round, so a round without flights cannot be explained by a missing target.
  for (int32_t id = 50010; id < 50014; ++id)
    ItemFlyModel::Instance()->RegisterFlyTo(id, counter->transform(), this, nullptr, nullptr, nullptr);
  // One item takes the middle slot 3, two take 2 and 4, three take 1, 3 and 5. Four items still
  // show three views but must give four events, and with none the three slots stay.
  for (const auto& c : std::vector<Case>{
           {0, {1, 3, 5}}, {1, {3}}, {2, {2, 4}}, {3, {1, 3, 5}}, {4, {1, 3, 5}}, {2, {2, 4}, true}}) {
    SCOPED_TRACE(std::to_string(c.items) + (c.fly ? " flown" : ""));
    // The recorder is shared by all rounds, so without this the flights of an earlier round would
    // be counted again.
    top->flights.clear();
    auto param = std::make_shared<TMatchGetRewardParam>();
    for (size_t i = 0; i < c.items; ++i) param->itemDatas.push_back({50010 + static_cast<int32_t>(i), 1});
    param->fly = c.fly;
    int closed = 0;
    param->closeAction = [&] { ++closed; };
    auto* w = UITMatchGetStarsRewardView::Open(param);
    RunSeconds(0.5f);
    ASSERT_NE(w, nullptr);
    std::vector<int> shown;
    for (int s = 1; s <= 5; ++s)
      if (Shown(w, "Root/RewardGroup/Root/UICommonItem" + std::to_string(s))) shown.push_back(s);
    EXPECT_EQ(shown, c.slots);
    EXPECT_EQ(w->itemViews.size(), std::min<size_t>(c.items, 3));
    // Cleared after opening and before the claim, so only the events caused by claiming and
    // continuing are counted.
    changed.clear();
    TapAt(w, "Root/ClaimButton");
    RunSeconds(0.6f);
    EXPECT_FALSE(Shown(w, "Root/ClaimButton"));
    ASSERT_TRUE(Shown(w, "Root/ContinueButton")) << "the opened box shows the continue button";
    // The round with four items leaves by the button and the others by the back key, so both ways
    // must tell the items and run the close action once.
    if (c.items == 4)
      TapAt(w, "Root/ContinueButton");
    else
      EXPECT_TRUE(w->OnBack()) << "the back key continues";
    RunSeconds(0.5f);
    EXPECT_EQ(changed.size(), c.fly ? 0u : c.items);
    EXPECT_EQ(top->flights.size(), c.fly ? c.items : 0u);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(IsOpen(UITMatchGetStarsRewardView::Path));
  }
  EXPECT_EQ(ItemModel::Instance()->GetNum(50013), 0) << "the view only shows: its opener grants";
}

// Checks the order of a cover: it closes in, runs its covered step, and only then obeys a hide
// that was asked for earlier.
TEST_F(UITMatchSettlementWindowsTest, TheTransitionHidesOnlyAfterTheCoveredStep) {
  // With no cover open the action must be dropped, not run and not kept for the next cover;
  // running it would fail the test.
  UITMatchTransitionController::Hide([] { FAIL() << "no cover is open"; });
  int covered = 0, hidden = 0;
  auto* w = UITMatchTransitionController::Open([&] { ++covered; });
  ASSERT_NE(w, nullptr);
  // The two actions add different amounts, so the final number tells which ran: 1 means only the
  // later, 10 only the earlier and 11 both.
  UITMatchTransitionController::Hide([&] { hidden += 10; });
  UITMatchTransitionController::Hide([&] { ++hidden; });  // the later action replaces the earlier
  EXPECT_TRUE(w->OnBack()) << "the back key does nothing under the cover";
  // Too short for the cover to close, so the hide already asked for must still be waiting and the
  // covered step must not have run.
  RunFrames(3);
  EXPECT_EQ(covered, 0);
  EXPECT_EQ(w->m_status, TMatchTransitionStatus::Showing);
  RunSeconds(0.25f);
  EXPECT_EQ(covered, 1);
  RunSeconds(0.3f);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(IsOpen(UITMatchTransitionController::Path));

  // A switch whose state never asks for the hide does not leave the screen covered.
  ASSERT_NE(UITMatchTransitionController::Open(nullptr), nullptr);
  // Looks at both sides of the limit: one second before kMaxHoldSeconds the cover still stands,
  // and two seconds later, one past the limit, it has gone by itself.
  RunSeconds(UITMatchTransitionController::kMaxHoldSeconds - 1.0f);
  EXPECT_TRUE(IsOpen(UITMatchTransitionController::Path));
  RunSeconds(2.0f);
  EXPECT_FALSE(IsOpen(UITMatchTransitionController::Path));
}

TEST_F(UITMatchSettlementWindowsTest, ThePauseTogglesSoundAndResumesOnBack) {
  // The sound setting is shared state, so the test takes whatever it finds and compares with it.
  // The second tap brings it back to that value.
  bool before = Quenlow::AudioManager::SoundClose();
  auto* w = UITMatchLevelPauseController::Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Shown(w, "Root/RT/BtRetry"));
  RunSeconds(0.5f);
  ASSERT_TRUE(w->bound());
  TapAt(w, "Root/RT/BtSound");
  EXPECT_NE(Quenlow::AudioManager::SoundClose(), before);
  EXPECT_NE(SetModel::Instance()->SoundClose(), before) << "the switch is not stored in the save";
  // The Off mark shows while the sound is closed: starting with sound on, before is false and the
  // first tap must show the mark.
  EXPECT_EQ(Shown(w, "Root/RT/BtSound/Off"), !before);
  TapAt(w, "Root/RT/BtSound");
  EXPECT_EQ(Quenlow::AudioManager::SoundClose(), before);
  EXPECT_EQ(Shown(w, "Root/RT/BtSound/Off"), before);
  EXPECT_TRUE(w->OnBack());
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UITMatchLevelPauseController::Path));
  // Back means resume here: it must close the pause without leading into the quit window.
  EXPECT_FALSE(IsOpen(UISettlementInterruptController::Path));
}

// The pause window names the player by the display id support reads back, and the resource version as shown.
TEST_F(UITMatchSettlementWindowsTest, ThePauseShowsTheDisplayIdAndTheShownResourceVersion) {
  auto* common = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  common->SetPlayerId(4242);
  // The version is stored with underscores and shown with dots, so 1_0_7 must read 1.0.7. The save
  // and the remote version are given the same value.
  common->SetResVersion(std::string("1_0_7"));
  auto remote = std::make_shared<QuenlowSDK::Asset::VersionInfo>();
  remote->Version = "1_0_7";
  QuenlowSDK::Asset::VersionManager::SetRemoteVersion(remote);
  auto* w = UITMatchLevelPauseController::Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(0.5f);
  const std::string id = LocalizationManager::Instance()->GetLocalizedString("UI_setting_user_id_TM") + " " +
                         QuenlowSDK::Utils::PlayerIdToString(4242);
  EXPECT_EQ(w->FindObj("Root/ID")->GetComponent<engine::Text>()->text(), id);
  EXPECT_EQ(w->FindObj("Root/Version")->GetComponent<engine::Text>()->text(), "1.0.7");
  // The remote version is set through a static call and would outlast this test, so it is taken
  // away again.
  QuenlowSDK::Asset::VersionManager::SetRemoteVersion(nullptr);
}

}  // namespace
