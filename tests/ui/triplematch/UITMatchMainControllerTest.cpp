// The level's head-up window over a headless level: the model's countdown and cards, the booster bar's taps
// reaching the booster system (or the buy window), the back key and the app's pause, the low-space tag, the
// special-item counters with their trail and analytics, the cards' entrance and exit, the flashing time, the
// booster effects, the guide and fly-to targets, labels that fit their boxes, and an added time of 0 that
// shows no count-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "analytics/QLBI.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Sprite.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "services/LocalizationManager.h"
#include "storage/records/StorageTMatch.h"
#include "tests/triplematch/TMatchLevelFixture.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchNormalLevelController.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UIBuyPropsController.h"
#include "ui/triplematch/UITMatchLevelPauseController.h"
#include "ui/triplematch/UITMatchMainCollectItemView.h"
#include "ui/triplematch/UITMatchMainController.h"

namespace {
using namespace tmatch_testing;
// The ids of two boosters: the first belongs to the bar's Adsorb button, the second to its Frozen
// button.
constexpr int32_t kMagnet = 50010, kFrozen = 50013;

// Runs a real level without a screen and reads the head-up window over it. Enter opens the window
// and then starts a small level under it; tests tap items, dispatch the level's events or write
// the remaining time, let frames run, and look at texts, positions and animator states. Events and
// animations need at least a frame to show, so most checks follow a Frame or RunFor. What a test
// changes in shared tables, such as the popup callback, has to be put back afterwards.
class UITMatchMainControllerTest : public TMatchLevelTest {
 protected:
  // Main level 20 lies above the unlock levels the tests meet, so the boosters are open unless a
  // test lowers it. The resolution is fixed before a window opens, as several tests compare
  // positions. The texts are set by hand so that the expected labels do not hang on a shipped
  // language.
  void SetUp() override {
    TMatchLevelTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(20);
    engine::Screen::SetResolution(1080, 1920);
    UIManager::Instance()->Init();
    auto* loc = LocalizationManager::Instance();
    loc->SetText("UI_normal_mode_name", "Level {0}");
    loc->SetText("UI_tm_boost_unlock_level", "Lv.{0}");
    loc->SetText("UI_tm_low_space_tip", "Running out of space!");
  }
  // The window opens, then the level starts under it, as the level state does.
  UITMatchMainController* Enter(std::vector<int32_t> targetIds, std::vector<int32_t> targetCnts, float seconds = 100) {
    hud = UITMatchMainController::Open();
    auto layout = std::make_shared<Layout>();
    layout->Id = 9003;
    layout->LevelType = 1;
    layout->LevelTimes = seconds;
    layout->TargetItemId = targetIds;
    layout->TargetItemCnt = std::move(targetCnts);
    layout->NormalItemId = {102, 103};
    layout->NormalItemCnt = {3, 3};
    EnterLayout(layout);
    return hud;
  }
  // A wrong path gives a null that the helpers below use unchecked; InState also relies on the
  // object being there and forgives just a missing animator.
  engine::GameObject* Obj(const std::string& path) const { return hud->FindObj(path); }
  std::string TextOf(const std::string& path) const { return Obj(path)->GetComponent<engine::Text>()->text(); }
  // Skips inactive children, so a finished card drops out of the list once it is hidden. The order
  // is that of the children, which the tests compare with the order of the targets.
  std::vector<std::string> CardTexts() const {
    std::vector<std::string> out;
    for (auto* t : Obj("Root/TaskGroup/Content")->transform()->children())
      if (t->gameObject()->activeSelf()) out.push_back(t->Find("Text")->gameObject()->GetComponent<engine::Text>()->text());
    return out;
  }
  // Returns a reference, so a test can shorten the level by assigning to it instead of waiting out
  // the time.
  static float& LastTimes() { return TMatchSystem::LevelController->LevelData()->LastTimes; }
  void TearDown() override {
    // Restored only if it was replaced: without a SetPopup call savedPopup is empty, and assigning
    // it would wipe the served callback.
    if (popupHooked) TMatchLevelWindows::Served().hasPopup = savedPopup;
    TMatchLevelTest::TearDown();
  }
  // A popup opens or closes over the level, as the window layer reports it.
  void SetPopup(bool open) {
    // The original is saved on the first call alone. Saving again on the second would store this
    // fixture's own lambda and lose the original.
    if (!popupHooked) savedPopup = TMatchLevelWindows::Served().hasPopup, popupHooked = true;
    popupOpen = open;
    // The answer is changed before the event goes out, so a listener that asks about popups while
    // handling it already gets the new state.
    TMatchLevelWindows::Served().hasPopup = [this] { return popupOpen; };
    TMatch::Dispatch(open ? "POPUP_OPEN" : "POPUP_CLOSE");
    Frame(1.0f / 60);
  }
  bool popupOpen = false, popupHooked = false;
  std::function<bool()> savedPopup;
  bool InState(const std::string& path, const std::string& state) const {
    auto anim = Obj(path)->GetComponent<engine::Animator>();
    return anim && anim->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  engine::RectTransform* RectOf(engine::GameObject* go) const { return static_cast<engine::RectTransform*>(go->transform()); }
  std::vector<engine::GameObject*> Cards() const {
    std::vector<engine::GameObject*> out;
    for (auto* t : Obj("Root/TaskGroup/Content")->transform()->children())
      if (t->gameObject()->activeSelf()) out.push_back(t->gameObject());
    return out;
  }
  // The pointers lead into the shared list of sent events, so they should be used before further
  // events are sent.
  static std::vector<const SentGameEvent*> Collected() {
    std::vector<const SentGameEvent*> out;
    for (const auto& e : QLBI::SentGameEvents())
      if (e.type == GameEventType::GameEventMatchSpecialItemCollected) out.push_back(&e);
    return out;
  }
  UITMatchMainController* hud = nullptr;
};

TEST_F(UITMatchMainControllerTest, ItShowsTheModelsCountdownAndCardsAsTheLevelRuns) {
  ASSERT_NE(Enter({101, 104}, {6, 3}), nullptr);
  EXPECT_EQ(TextOf("Root/TOPGroup/LevelText"), "Level 20");
  EXPECT_EQ(CardTexts(), (std::vector<std::string>{"6", "3"}));
  // The pile fell for 2 s of the 100.
  EXPECT_NEAR(LastTimes(), 98.0f, 0.1f);
  EXPECT_EQ(TextOf("Root/TOPGroup/TimeGroup/TimeText"), TMatchMainModel::TimeText(LastTimes()));

  // One of the six is taken, so the card counts down to 5. The three taps on 104 below then use up
  // its whole count.
  Tap(101);
  RunFor(0.3f);
  EXPECT_EQ(CardTexts(), (std::vector<std::string>{"5", "3"}));
  for (int i = 0; i < 3; ++i) Tap(104), RunFor(0.3f);
  EXPECT_EQ(CardTexts(), (std::vector<std::string>{"5"})) << "a finished target's card goes";

  // Half a second is left and a full one runs, so the time would go below zero; the label must
  // stop at 00:00 and the countdown must switch itself off.
  LastTimes() = 0.5f;
  RunFor(1.0f);
  EXPECT_EQ(TextOf("Root/TOPGroup/TimeGroup/TimeText"), "00:00");
  EXPECT_FALSE(TMatchMainModel::Opened()->TimeEnable());
}

TEST_F(UITMatchMainControllerTest, BarTapsReachTheBoosterSystemOrTheBuyWindowAndLockedOnesDoNothing) {
  // Added before the window opens, so the button starts with a count of 1 and no buy icon.
  ItemModel::Instance()->Add(kFrozen, 1);
  ASSERT_NE(Enter({101}, {6}), nullptr);
  const std::string bar = "Root/PropGroup/Prop/Viewport/Content/";
  EXPECT_EQ(TextOf(bar + "Frozen/Normal/NumberText/Label"), "1");
  EXPECT_FALSE(Obj(bar + "Frozen/Normal/BuyIcon")->activeSelf());

  hud->SimulateButtonClick(bar + "Frozen");
  EXPECT_FALSE(TMatchMainModel::Opened()->IsFrozen()) << "the tap waits for the level's next logic frame";
  // Steps in frames shorter than a logic frame and stops at the first new one. A longer run could
  // not tell the next logic frame from a later one.
  const int64_t tapped = host->logicFrame();
  while (host->logicFrame() == tapped) Frame(1.0f / 144);
  EXPECT_TRUE(TMatchMainModel::Opened()->IsFrozen()) << "the booster started in the next logic frame";
  // The booster is paid for when it starts, and the last one held is gone, so the button turns
  // from its number to the buy icon.
  EXPECT_EQ(ItemModel::Instance()->GetNum(kFrozen), 0);
  RunFor(0.1f);
  EXPECT_TRUE(Obj("Root/VFX_Frozen")->activeSelf());
  EXPECT_FALSE(Obj(bar + "Frozen/Normal/NumberText")->activeSelf());
  EXPECT_TRUE(Obj(bar + "Frozen/Normal/BuyIcon")->activeSelf());

  // None held: the buy window opens over the level.
  hud->SimulateButtonClick(bar + "Adsorb");
  RunFrames(2);
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(UIBuyPropsController::Path), nullptr);
  EXPECT_FALSE(TMatchBoosterSystem::Instance()->magneting);

  // Below its unlock level a button shows the level and ignores taps.
  UIManager::Instance()->CloseWindow(UIBuyPropsController::Path, true);
  // The window is closed and opened again around the change of level, so the new one is built for
  // level 6 from the start.
  UIManager::Instance()->CloseWindow(UITMatchMainController::Path, true);
  RunFrames(2);
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(6);
  // One is held again, so a tap that got through the lock would show as a drop to 0.
  ItemModel::Instance()->Add(kFrozen, 1);
  hud = UITMatchMainController::Open();
  RunFrames(2);
  EXPECT_TRUE(Obj(bar + "Frozen/Lock")->activeSelf());
  // The lock names level 9, above the current 6, while the broom's 5 is already passed.
  EXPECT_EQ(TextOf(bar + "Frozen/Lock/Text"), "Lv.9");
  EXPECT_TRUE(Obj(bar + "Broom/Normal")->activeSelf()) << "the broom opens at 5";
  // Calls the handler directly, past the button. The lock must therefore be respected in the
  // handler itself.
  hud->OnBoostClick(3);
  Frame(1.0f / 60);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kFrozen), 1);
}

TEST_F(UITMatchMainControllerTest, TheBackKeyOpensThePauseAndTheWindowStays) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto paused = [] { return UIManager::Instance()->GetOpenedWindowByPath(UITMatchLevelPauseController::Path) != nullptr; };
  EXPECT_TRUE(hud->OnBack());
  RunFrames(2);
  EXPECT_TRUE(paused());
  // Closed before the next step; otherwise the pause window left from the back key would satisfy
  // the check on the button.
  UIManager::Instance()->CloseWindow(UITMatchLevelPauseController::Path, true);
  RunFrames(2);
  hud->SimulateButtonClick("Root/PropGroup/Halt");
  RunFrames(2);
  EXPECT_TRUE(paused());
  EXPECT_EQ(UITMatchMainController::Opened(), hud);
}

TEST_F(UITMatchMainControllerTest, TheLowSpaceTagFollowsTheCollectorAndAMagnetTipHoldsItASecond) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto send = [](int32_t cnt) { TMatch::Dispatch(std::make_shared<TMatch::TMatchCollectorItemChange>(cnt)); };
  // The tag rests at -27.5 and stands at 27.5 when it is up, so the height alone tells which it
  // is.
  auto y = [&] { return static_cast<engine::RectTransform*>(Obj("Root/TagGroup/BG")->transform())->anchoredPosition().y; };
  EXPECT_FLOAT_EQ(y(), -27.5f);
  send(6);
  RunFor(0.3f);
  EXPECT_TRUE(hud->m_lowSpace);
  EXPECT_FLOAT_EQ(y(), 27.5f);
  send(5);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(y(), -27.5f);
  // Sent with the collector at 5, where the tag is down by itself, so it is the tip alone that
  // raises it. It is still up at 0.5 s and down again at 1.3 s.
  TMatch::Dispatch(TMatchEventName::LOW_SPACE_TIP);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(y(), 27.5f);
  RunFor(0.8f);
  EXPECT_FLOAT_EQ(y(), -27.5f) << "down again after 1000 ms";
  send(6);
  TMatch::Dispatch(TMatchEventName::LOW_SPACE_TIP);
  // Past the tip's second. Its end must not lower the tag, because the collector's 6 still holds
  // it up.
  RunFor(1.5f);
  EXPECT_FLOAT_EQ(y(), 27.5f) << "it stays up while the collector is nearly full";
}

TEST_F(UITMatchMainControllerTest, AnAddedTimeCountsUpAndAnAddedZeroShowsNoCountUp) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto* model = TMatchMainModel::Opened();
  LastTimes() = 20.2f;
  RunFor(0.1f);
  EXPECT_EQ(hud->ShownTime(), "00:20");
  // An added 0 still goes through the same call as a real gift of time, so the count-up has to be
  // ended at once and not left running with nothing to do.
  model->AddTime(0.0f);
  Frame(1.0f / 60);
  EXPECT_FALSE(hud->CountingUp()) << "nothing to count: done at once";
  EXPECT_EQ(hud->ShownTime(), "00:20");

  model->AddTime(30.0f);
  RunFor(1.0f);
  EXPECT_TRUE(hud->CountingUp());
  // The count-up lasts two seconds, so this is the half. Easing out gives 1 - 0.5 * 0.5 = 0.75,
  // and 20 + 0.75 * 30 = 42.5, shown as 00:42.
  EXPECT_EQ(hud->ShownTime(), "00:42") << "eased: three quarters of the way from 00:20 to 00:50 at half time";
  RunFor(1.1f);
  EXPECT_FALSE(hud->CountingUp());
  // The countdown did not wait for the animation: about 20.1 + 30 - 2.1 leaves 48, not the 50 the
  // count-up aimed at.
  EXPECT_EQ(hud->ShownTime(), "00:48") << "the real time ran on underneath";
}

TEST_F(UITMatchMainControllerTest, AnnouncedItemsAreCountedAfterTheirTrailAndOthersIgnored) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  const int32_t x = 101;
  // The announcement has to come before the triples, as an item is counted only once it is known.
  // Item 102 is not announced, so its triple must leave no trace.
  TMatch::Dispatch(std::make_shared<TMatch::TMatchNeedCollectItemEvent>(x));
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(102, 0));
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(x, 0));
  Frame(1.0f / 60);
  // Uses count() because the index operator would itself create the entry that must not exist.
  EXPECT_EQ(UITMatchMainCollectItemView::collectItems.count(102), 0u);
  EXPECT_EQ(UITMatchMainCollectItemView::collectItems[x], 1);
  auto* strip = Obj("Root/TOPGroup/Prop/Viewport/Content")->GetComponent<UITMatchMainCollectItemView>().get();
  ASSERT_EQ(strip->m_collectObjs.count(x), 1u);
  auto* counter = strip->m_collectObjs[x].get();
  auto number = [&] { return counter->transform()->Find("NumberText")->gameObject()->GetComponent<engine::Text>()->text(); };
  // The count is already 1 in the table, but the label waits for the trail, so the two may differ
  // for a moment.
  EXPECT_EQ(number(), "") << "shown once the trail arrives";
  RunFor(0.3f);
  EXPECT_EQ(number(), "1");
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(x, 1));
  RunFor(0.3f);
  EXPECT_EQ(number(), "2");
  // The second triple raises the number on the same counter and does not add another.
  EXPECT_EQ(strip->m_collectObjs.size(), 1u);
}

TEST_F(UITMatchMainControllerTest, EveryLabelFitsItsBoxAndItsBackground) {
  // Chooses long values for the labels: 99 held, level 999, cards of 99 and 3599 s, which is
  // 59:59.
  ItemModel::Instance()->Add(kMagnet, 99);
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(999);
  ASSERT_NE(Enter({101, 102, 103, 104}, {99, 99, 99, 99}, 3599), nullptr);
  RunFor(0.1f);
  // The true includes inactive objects, so hidden labels such as those of locked buttons are
  // measured too.
  for (const auto& text : hud->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
    SCOPED_TRACE(text->gameObject()->name + ": " + text->text());
    auto* rt = static_cast<engine::RectTransform*>(text->transform());
    EXPECT_LE(text->preferredWidth(), rt->rect().width + 1.0f);
    EXPECT_LE(text->preferredHeight(), rt->rect().height + 1.0f);
    // Inside the image it sits on.
    auto* parent = text->transform()->parent();
    // A text whose parent has no image has nothing to stick out of, so it is measured against its
    // own box alone.
    if (!parent || !parent->gameObject()->GetComponent<engine::Image>()) continue;
    engine::Vector3 in[4], out[4];
    rt->GetWorldCorners(in);
    static_cast<engine::RectTransform*>(parent)->GetWorldCorners(out);
    // Corner 0 holds the smallest x and y and corner 2 the largest, so four comparisons are
    // enough. Half a unit is allowed for rounding.
    EXPECT_GE(in[0].x, out[0].x - 0.5f);
    EXPECT_GE(in[0].y, out[0].y - 0.5f);
    EXPECT_LE(in[2].x, out[2].x + 0.5f);
    EXPECT_LE(in[2].y, out[2].y + 0.5f);
  }
  // Four boosters, each its own look.
  std::vector<std::string> looks;
  for (const char* name : UITMatchMainController::names) {
    auto image = Obj(std::string("Root/PropGroup/Prop/Viewport/Content/") + name)->GetComponent<engine::Image>();
    ASSERT_TRUE(image->sprite());
    looks.push_back(image->sprite()->name);
  }
  std::sort(looks.begin(), looks.end());
  // Duplicates are found only between neighbours, hence the sort before. If unique reaches the
  // end, no two boosters share a sprite.
  EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end());
}

TEST_F(UITMatchMainControllerTest, GoingToTheBackgroundPausesTheLevelUnlessSettledUnderAPopupOrAGuide) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto send = [&](bool pause) {
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::OnApplicationPauseEvent>(pause));
    Frame(1.0f / 60);
  };
  auto paused = [] { return UIManager::Instance()->GetOpenedWindowByPath(UITMatchLevelPauseController::Path) != nullptr; };
  auto closePause = [&] {
    UIManager::Instance()->CloseWindow(UITMatchLevelPauseController::Path, true);
    RunFrames(2);
  };
  send(true);
  RunFrames(2);
  EXPECT_TRUE(paused());
  // The pause window must be gone before the return is sent, or the check that coming back opens
  // nothing would find the old one.
  closePause();
  send(false);
  RunFrames(2);
  EXPECT_FALSE(paused()) << "coming back opens nothing";

  auto* guides = TMatchGuideSubSystem::Instance();
  // A copy, since the next line replaces the shared callbacks. It is put back as soon as the guide
  // is finished.
  auto served = TMatchGuideSubSystem::Served();
  TMatchGuideSubSystem::Served() = {nullptr, nullptr, [] { return true; }};
  TMatchGuideSubSystem::Guide showing;
  showing.GuideId = "GUIDE_10001";
  ASSERT_TRUE(guides->Trigger(&showing));
  // Makes sure a guide is really up; without it the missing pause window could have another cause.
  // The popup case below asserts its own condition for the same reason.
  ASSERT_TRUE(guides->IsShowingGuide());
  send(true);
  RunFrames(2);
  EXPECT_FALSE(paused()) << "under a guide";
  guides->FinishCurrent(GuideTargetType::None);
  TMatchGuideSubSystem::Served() = served;
  SetPopup(true);
  ASSERT_TRUE(TMatchSystem::LevelController->LevelStateData().pause);
  send(true);
  RunFrames(2);
  EXPECT_FALSE(paused()) << "under a popup";
  // The popup is taken away first, so that being settled is the single reason left for not
  // pausing.
  SetPopup(false);
  TMatchSystem::LevelController->LevelData()->isSettlement = true;
  send(true);
  RunFrames(2);
  EXPECT_FALSE(paused()) << "once settled";
}

TEST_F(UITMatchMainControllerTest, TheGuideAndFlyToTargetsAreRegisteredAndTheFlyToOnesGoWithTheWindow) {
  // Level 6 is set before the window opens and lies between the two cases: the magnet's button is
  // open, the frozen one is locked until 9.
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(6);
  auto* guides = TMatchGuideSubSystem::Instance();
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto target = [&](int type, const std::string& param) { return guides->GetTarget(static_cast<GuideTargetType>(type), param); };
  EXPECT_EQ(target(16, ""), Obj("Root/GuideTipsCenter")->transform());
  EXPECT_EQ(target(10, ""), Obj("Root/TaskGroup/GuideTips")->transform());
  // The same target type serves two objects, told apart by the parameter: empty for the first, "2"
  // for the second.
  EXPECT_EQ(target(10, "2"), Obj("Root/TaskGroup/GuideTips2")->transform());
  EXPECT_EQ(target(12, std::to_string(kMagnet)), Obj("Root/PropGroup/Prop/Viewport/Content/Adsorb")->transform());
  EXPECT_EQ(target(12, std::to_string(kFrozen)), nullptr) << "locked below its level";

  auto* fly = ItemFlyModel::Instance();
  ASSERT_NE(fly->LatestFlyTo(kMagnet), nullptr);
  // The booster flies to a shared landing point and not to its own button in the bar.
  EXPECT_EQ(fly->LatestFlyTo(kMagnet)->transform.get(), Obj("Root/ItemFly")->transform());
  EXPECT_EQ(fly->LatestFlyTo(50001), nullptr) << "the mode's coins are no item of the level";
  UIManager::Instance()->CloseWindow(UITMatchMainController::Path, true);
  RunFrames(2);
  // The fly model outlives the window, so an entry left behind would send later flights to a
  // transform that is gone.
  EXPECT_EQ(fly->LatestFlyTo(kMagnet), nullptr);
}

TEST_F(UITMatchMainControllerTest, CardsTurnInToTheirPlacesAndAFinishedOneFadesBeforeTheOthersSlide) {
  ASSERT_NE(Enter({101, 102, 104}, {6, 1, 3}), nullptr);
  auto cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  float w = RectOf(cards[0])->rect().width;
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    // The cards stand side by side with their centres half a width in: for a width of 100 they are
    // at 50, 150 and 250.
    EXPECT_NEAR(RectOf(cards[i])->anchoredPosition().x, w * i + w * 0.5f, 0.01f);
    EXPECT_NEAR(cards[i]->transform()->localScale().x, 1.0f, 0.001f);
    EXPECT_FALSE(cards[i]->transform()->Find("BackBg")->gameObject()->activeSelf()) << "turned to its face";
  }

  // This target needs a single item, so one tap finishes it.
  Tap(102);
  Frame(1.0f / 60);
  // The window drops the card from its own list at once, while the object stays visible for its
  // fade. That is why the two counts differ here.
  ASSERT_EQ(hud->CardCount(), 2u);
  EXPECT_EQ(Cards().size(), 3u) << "the finished card fades first";
  EXPECT_TRUE(cards[1]->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("disappear"));
  RunFor(0.5f);
  cards = Cards();
  ASSERT_EQ(cards.size(), 2u);
  // The third card moves from the centre at 2.5 widths to the one at 1.5, closing the gap.
  EXPECT_NEAR(RectOf(cards[1])->anchoredPosition().x, w * 1.5f, 0.01f) << "the last card slid left";

  // The level is won once the last card has faded, not as its last item enters the collector.
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleEvent>(101, -6));
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleEvent>(104, -3));
  Frame(1.0f / 60);
  ASSERT_EQ(hud->CardCount(), 0u);
  EXPECT_TRUE(TMatchMainModel::Opened()->FinishPending());
  EXPECT_EQ(Cards().size(), 2u);
  RunFor(0.5f);
  EXPECT_TRUE(Cards().empty());
  // The win may already have closed the model, so a missing one passes as well as one that no
  // longer waits.
  EXPECT_FALSE(TMatchMainModel::Opened() && TMatchMainModel::Opened()->FinishPending());
}

TEST_F(UITMatchMainControllerTest, TheTimeFlashesBelowTheWarningTimeAndStopsWhenTimeIsAdded) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  const std::string time = "Root/TOPGroup/TimeGroup/TimeText";
  auto color = [&] { return Obj(time)->GetComponent<engine::Text>()->color(); };
  EXPECT_TRUE(InState(time, "normal"));
  LastTimes() = 14.5f;  // the warning time is 15 s
  RunFor(0.1f);
  EXPECT_TRUE(InState(time, "time_finish"));
  RunFor(0.3f);
  engine::Color a = color();
  // The two samples are 0.4 s apart, and the green part must differ clearly between them. A state
  // that merely had the right name but left the colour alone would fail.
  RunFor(0.4f);
  engine::Color b = color();
  EXPECT_GT(std::abs(a.g - b.g), 0.2f) << "it flashes";

  // About 14 s and the added 30 are well over the warning time, so the flashing must not return
  // when the added-time state ends.
  TMatchMainModel::Opened()->AddTime(30.0f);
  RunFor(0.1f);
  EXPECT_TRUE(InState(time, "addtime"));
  // Together with the 0.1 s before, this outlasts the two seconds of the count-up.
  RunFor(2.1f);
  EXPECT_TRUE(InState(time, "normal"));
  EXPECT_FLOAT_EQ(color().g, 1.0f);
}

TEST_F(UITMatchMainControllerTest, BoosterEffectsPlayTheirStatesAndTheBroomSitsUnderTheCollectorsFourthSlot) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto* model = TMatchMainModel::Opened();
  model->SetBroomEffectState(true);
  model->SetMagnetEffectState(true);
  RunFor(0.1f);
  EXPECT_TRUE(Obj("Root/VFX_Broom")->activeSelf());
  EXPECT_TRUE(InState("Root/VFX_Broom", "broom"));
  EXPECT_TRUE(InState("Root/VFX_Adsorb", "adsorb"));
  // The slot lies in the level and the effect on the UI, each seen by its own camera. Both are
  // turned into screen pixels, since their world positions cannot be compared. Index 3 is the
  // fourth slot.
  engine::Vector3 slot = Cam()->WorldToScreenPoint(TMatchEnvSystem::Instance()->CollectorPos[3]);
  engine::Vector2 broom = engine::RectTransformUtility::WorldToScreenPoint(TMatchEnvSystem::Instance()->tMatchUICamera,
                                                                           Obj("Root/VFX_Broom")->transform()->position());
  EXPECT_NEAR(broom.x, slot.x, 1.0f);
  EXPECT_LT(broom.y, slot.y) << "moved down from the slot";
  model->SetMagnetEffectState(false);
  RunFor(0.1f);
  EXPECT_FALSE(Obj("Root/VFX_Adsorb")->activeSelf());

  // Frozen time's effect holds still while a popup holds the countdown.
  model->FrozenTime(5.0f);
  RunFor(0.1f);
  auto frozen = Obj("Root/VFX_Frozen")->GetComponent<engine::Animator>();
  EXPECT_TRUE(InState("Root/VFX_Frozen", "frozen"));
  EXPECT_FLOAT_EQ(frozen->speed, 1.0f);
  SetPopup(true);
  RunFor(0.1f);
  // Speed 0 holds the animation on its current picture, so it goes on from there when the popup
  // closes and does not start over.
  EXPECT_FLOAT_EQ(frozen->speed, 0.0f);
  SetPopup(false);
  RunFor(0.1f);
  EXPECT_FLOAT_EQ(frozen->speed, 1.0f);
}

TEST_F(UITMatchMainControllerTest, ATrailFliesFromTheSlotToTheCounterEndsByItselfAndTheCountsGoToAnalytics) {
  ASSERT_NE(Enter({101}, {6}), nullptr);
  auto& data = *TMatchSystem::LevelController->LevelData();
  TMatch::Dispatch(TMatchEventName::FAIL);
  Frame(1.0f / 60);
  // The level's end is reported with an empty table of announced items, and that must not produce
  // an event with a count of nothing.
  EXPECT_TRUE(Collected().empty()) << "nothing announced: no event";

  const int32_t x = 101;
  TMatch::Dispatch(std::make_shared<TMatch::TMatchNeedCollectItemEvent>(x));
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(x, 2));
  RunFrames(1);
  Frame(1.0f / 60);
  Frame(1.0f / 60);
  Frame(1.0f / 60);
  engine::Transform* trail = nullptr;
  // Compares the start of the name only, as a copy may carry something after it. Of several
  // matches the last child would be kept.
  for (auto* t : hud->transform()->children())
    if (t->gameObject()->name.rfind("vfx_Trail_CollectSpecial", 0) == 0) trail = t;
  ASSERT_NE(trail, nullptr);
  auto* strip = Obj("Root/TOPGroup/Prop/Viewport/Content")->GetComponent<UITMatchMainCollectItemView>().get();
  auto counterIn = [&](const char* state) {
    return strip->m_collectObjs[x]->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  };
  // Held through a Ref and not the raw pointer: the trail destroys itself later, and the Ref can
  // then be asked whether it is still there.
  engine::Ref<engine::Transform> trailRef(trail);
  RunFor(0.3f);
  ASSERT_TRUE(trailRef);
  engine::Vector3 at = trailRef->position(), counter = strip->m_collectObjs[x]->transform()->position();
  EXPECT_NEAR(at.x, counter.x, 0.5f);
  EXPECT_NEAR(at.y, counter.y, 0.5f);
  EXPECT_TRUE(counterIn("appear"));
  RunFor(1.5f);
  EXPECT_FALSE(trailRef) << "the trail ended by itself";

  // The counter exists by now, so it plays the state for an increase and not the one for its first
  // appearance.
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(x, 1));
  RunFor(0.4f);
  EXPECT_TRUE(counterIn("add"));
  // Set before the event goes out, as the result sent along is read from the level's data.
  data.win = true;
  TMatch::Dispatch(TMatchEventName::WIN);
  Frame(1.0f / 60);
  auto sent = Collected();
  ASSERT_EQ(sent.size(), 1u);
  // One event stands for the item: the level, the item's id, its two triples and the result, each
  // as text.
  EXPECT_EQ(sent[0]->data, (std::vector<std::string>{std::to_string(data.level), "101", "2", "succeeded"}));
}
}  // namespace
