// The triple-match labels a player reads over pictures and panels, drawn off-screen at the window's size: each
// text's strokes stand out from what is drawn under them as far as a reader needs (3:1 for large type on the
// screen, 4.5:1 for smaller), overlays drawn over them counted, every label of the mode's windows and of its
// live features' windows in English and German, and the shop's close cross stands out from its disc.
#include <gtest/gtest.h>

#include "app/UISubSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/hub/TMatchLevelConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/IapDataConfigManager.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "tests/app/TextContrast.h"
#include "tests/ui/WindowTesting.h"
#include "tests/ui/match3/LevelWindowsTesting.h"
#include "triplematch/TMatchModel.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchStoreBase.h"
#include "ui/triplematch/UITMatchWeeklyChallengeGetRewardController.h"
#include "tests/monetisation/PassTesting.h"
#include "config/tables/MainDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "progress/activity/TMWinStreak.h"
#include "tests/progress/activity/WinStreakTesting.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeController.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "ui/triplematch/UITMatchChestController.h"
#include "ui/triplematch/UITMatchLevelPauseController.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include <functional>

namespace {

// The one size that the off-screen surface, the contrast reader and the geometry below share.
// Rectangles measure y from the bottom edge while pixel rows count from the top, so code that
// reads a pixel flips with kH - y: a point at y = 1140 lies in row 140.
constexpr int kW = 720, kH = 1280;

// The models and tables are singletons, so SetUp prepares only what these windows share, and each
// test loads its further tables itself before it opens the windows that need them.
class SdlTMatchTextContrastTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The top-level records are registered here. Record() looks its record up in this manager and
    // the tests use the result unchecked, so this has to come before any call of it.
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    LocaleConfigManager::Instance()->InitConfigs();
    // Started last and stopped first in TearDown, so the drawing surface lives strictly inside the
    // base fixture's set-up.
    engine::testing::SdlOffscreen::Start(kW, kH);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    WindowTest::TearDown();
  }
  double StrokeContrast(engine::Text* text) { return contrast.StrokeContrast(text); }
  // Measures one label even if the window's present state hides it. The switched-on nodes and any
  // replaced words stay as they are afterwards, so later measurements of the same window see them
  // too. A failed ASSERT leaves only this helper; the calling test goes on with its next label.
  void ExpectReadable(UIWindow* window, const std::string& path, const std::string& words = {}) {
    SCOPED_TRACE(window->WindowName() + " " + path);
    auto* node = window->FindObj(path);
    ASSERT_NE(node, nullptr);
    // Starts at the node itself and climbs to the topmost parent, because a label is drawn only
    // when its whole chain of parents is active.
    for (auto* t = node->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    auto text = node->GetComponent<engine::Text>();
    ASSERT_TRUE(text);
    if (!words.empty()) text->SetText(words);
    // One frame lets the activation and the new words take effect before the size and the strokes
    // are measured.
    RunFrames(1);
    // The size is taken as drawn on the screen, not from the font setting, since the ratio asked
    // for depends on how large the player sees the letters.
    const float onScreen = contrast.OnScreen(text.get());
    EXPECT_GE(StrokeContrast(text.get()), contrast.Needed(onScreen)) << "\"" << text->text() << "\" at " << onScreen << " px";
  }
  // Every label the window shows with words on the screen reads over what is drawn under it; the ones that do
  // not are listed together.
  void ExpectEveryLabelReadable(UIWindow* window) {
    // A window that failed to open is reported here and ends only this helper, so callers still
    // have to test the pointer before they close the window.
    ASSERT_NE(window, nullptr);
    RunFrames(1);
    size_t read = 0;
    const auto faint = contrast.FaintLabels(window, read);
    // Without this check a window with no measured label would pass, because its list of faint
    // labels is empty as well.
    EXPECT_GT(read, 0u) << window->WindowName() << ": no label measured";
    EXPECT_TRUE(faint.empty()) << window->WindowName() << ": " << faint.size() << " of " << read
                               << " labels hard to read:" << halvory::testing::TextContrast::Listed(faint);
  }
  static QuenlowSDK::Storage::StorageTMatch* Record() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  }
  // Has to be declared before `contrast`: members are initialised in the order of their
  // declaration, and `contrast` is built from this object.
  engine::testing::SdlOffscreen screen{kW, kH};
  halvory::testing::TextContrast contrast{screen, kW, kH};
};

TEST_F(SdlTMatchTextContrastTest, TheLobbyPreparationHelpAndShopLabelsStandOutFromWhatIsUnderThem) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // The progress is written before the first window opens, so the lobby, the preparation and the
  // help are all built from the same state.
  Record()->SetMainLevel(40);
  Record()->GlodenHatter().SetWinningStreakCnt(2);
  auto* root = UITMatchRootController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(root, nullptr);
  ExpectReadable(root, "Root/ButtonBack/Text");
  // The words are given here so that the measurement does not depend on what the lobby happens to
  // write in this counter.
  ExpectReadable(root, "Root/WeekChallengeGroup/Play/TaskSlider/RewardGroup/NumberText", "x50");
  auto* prep = UILevelPreparationController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(prep, nullptr);
  ExpectReadable(prep, "Root/Root1/Layout/Root2/InsideGroup/Item1/Label");
  // Opened on top of the preparation window, which is still there. That is why two steps back
  // follow, each with time to finish before the next.
  auto* help = UITMatchGoldenHatterHelp::Open();
  RunSeconds(0.6f);
  ASSERT_NE(help, nullptr);
  // The stage reached glows: its label and counts read over the glow.
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item1/Label");
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item1/Prop1/NumberText");
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item2/Prop1/NumberText");
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);

  IapDataConfigManager::Instance()->InitConfigs();
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);  // the shipped shop rows
  auto* shop = UITMatchStoreController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(shop, nullptr);
  // Each pack's first booster count, the list moved to bring the pack to the middle of the screen.
  size_t packs = 0;
  // The packs are children of this content node, so moving it scrolls them all. The position found
  // for one pack is the starting point for the next, which is why each card's rectangle is read
  // again inside the loop.
  auto* list = static_cast<engine::RectTransform*>(shop->content->transform());
  for (const auto& view : shop->shopPackItemViews) {
    auto* slot = view->Node()->transform()->Find("Root/ItemsGroup/Items/Item1/NumberText");
    // Cards without this counter, or with it hidden, are passed over and not counted. The check on
    // `packs` after the loop keeps such skipping from leaving the test with nothing measured.
    if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
    auto* card = static_cast<engine::RectTransform*>(view->Node()->transform());
    const auto r = halvory::testing::ScreenRect(card);
    // Screen pixels per layout unit, from the card's height in both measures; elements 1 and 3 of
    // the rectangle are its lower and upper edges.
    const float perUnit = (r[3] - r[1]) / card->rect().height;
    const auto at = list->anchoredPosition();
    // Moves the list by the distance from the card's middle to the screen's middle, converted to
    // layout units. A card from 200 to 500 pixels with a layout height of 150 has 2 pixels per
    // unit and its middle at 350; 640 - 350 = 290 pixels, so the list moves up by 145 units.
    list->SetAnchoredPosition(engine::Vector2(at.x, at.y + (kH / 2.0f - (r[1] + r[3]) / 2) / perUnit));
    ++packs;
    auto text = slot->gameObject()->GetComponent<engine::Text>();
    // Holds the counts to the stricter ratio whatever their size on the screen, unlike
    // ExpectReadable, which asks for less from large type.
    EXPECT_GE(StrokeContrast(text.get()), 4.5) << view->Node()->name << " \"" << text->text() << "\"";
  }
  EXPECT_GE(packs, 2u) << "the shop sells packs on both cards";
  // The close cross against its disc: the centre against a point of the disc between two arms.
  const auto close = halvory::testing::ScreenRect(shop->FindObj("Root/CloseButton")->transform());
  // The pixels are read directly here, not through `contrast`, so the scene has to be built and
  // drawn again first; the list has moved since the shop opened.
  engine::DrawList::Main().Build();
  screen.Draw(engine::DrawList::Main());
  const int cx = static_cast<int>((close[0] + close[2]) / 2), cy = kH - static_cast<int>((close[1] + close[3]) / 2);
  // A fifth of the button's height below its top edge, in the same column as the centre. For a
  // button from 1100 to 1180 the centre is row 140 and this point is 1180 - 16 = 1164, row 116:
  // straight above the crossing, between the two upper arms.
  const int rimY = kH - static_cast<int>(close[3] - (close[3] - close[1]) * 0.2f);
  const double a = halvory::testing::Luminance(screen.At(cx, cy)), b = halvory::testing::Luminance(screen.At(cx, rimY));
  // The usual contrast ratio of two luminances. Taking the larger one as numerator makes the
  // result the same for a light cross on a dark disc and the reverse: 0.9 against 0.2 gives 0.95 /
  // 0.25 = 3.8 and passes, 0.5 against 0.2 gives 2.2 and fails.
  EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0) << "the close cross melts into its disc";
}

// Every label of the mode's windows, in English and German.
TEST_F(SdlTMatchTextContrastTest, EveryLabelOfTheModesWindowsStandsOutInEachLanguage) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  IapDataConfigManager::Instance()->InitConfigs();
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
  Record()->SetMainLevel(40);
  Record()->GlodenHatter().SetWinningStreakCnt(2);
  for (const char* locale : {"en", "de"}) {
    SCOPED_TRACE(locale);
    LocalizationManager::Instance()->SetCurrentLocale(locale);
    // Stops the test if the language was not taken; otherwise the loop would measure the previous
    // language again and report it under this name.
    ASSERT_EQ(LocalizationManager::Instance()->current_locale, locale);
    // Each entry opens its window only when called, after the language is set. The common return
    // type lets controllers of different classes share one loop.
    const std::vector<std::function<UIWindow*()>> windows = {
        [] { return UITMatchRootController::Open(); },
        [] { return UILevelPreparationController::Open(); },
        [] { return UITMatchGoldenHatterHelp::Open(); },
        [] { return UITMatchStoreController::Open(); },
        [] { return UITMatchLevelPauseController::Open(); },
        [] { return UITMatchStarChestController::Open(); },
        [] { return UITMatchLevelChestController::Open(); },
        [] {
          // This window gets its content from the data passed at opening, so the test supplies an
          // item of its own.
          auto card = std::make_shared<UITMatchWeeklyChallengeGetRewardControllerData>();
          card->curItem.data = {50001, 90};
          return UITMatchWeeklyChallengeGetRewardController::Open(card);
        },
    };
    for (const auto& open : windows) {
      auto* w = open();
      RunSeconds(0.8f);
      ExpectEveryLabelReadable(w);
      // The lobby comes first in the list and stays open beneath the other windows, as it does in
      // play. It is closed after the loop, so the next language opens a new one.
      if (w && w->WindowName() != UINameConst::UITMatchRoot) w->CloseWindowWithinUIMgr(true);
      RunSeconds(0.8f);
    }
    UIManager::Instance()->CloseWindow(UINameConst::UITMatchRoot, true);
    RunSeconds(0.8f);
  }
}

// The live features' windows: both passes' reward lists with claimable, claimed and golden rows, the week's
// ladder and the streak's platforms, in English and German.
TEST_F(SdlTMatchTextContrastTest, EveryLabelOfThePassesTheWeekAndTheStreakStandsOut) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // One hour after the streak's start (3,600,000 ms), set before the streak is listed and asked
  // whether it is valid.
  clock->SetUtcMs(winstreak_testing::kStart + 3600000);
  pass_testing::TestRun run, hvRun;
  // Both runs are default-made and would carry the same id; this one gets its own, so the two
  // passes' runs differ.
  hvRun.id = "hv-run-1";
  IapDataConfigManager::Instance()->InitConfigsFromText(pass_testing::kCatalogue);
  TMBattlePass::Model::UseActivity(&run);
  HVBattlePass::Model::UseActivity(&hvRun);
  ASSERT_TRUE(TMBattlePass::Model::Instance()->LoadConfig(pass_testing::kSmallTable));
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  ASSERT_TRUE(HVBattlePass::Model::Instance()->LoadConfig(pass_testing::kHomeTable));
  // Collected and last shown points are set to the same 20, for this pass and the next, so neither
  // has a difference between them when its window opens.
  TMBattlePass::Model::Instance()->GetData()->SetCollectPoint(20);
  TMBattlePass::Model::Instance()->GetData()->SetLastShowPoint(20);
  HVBattlePass::Model::Instance()->GetData()->SetCollectPoint(20);
  HVBattlePass::Model::Instance()->GetData()->SetLastShowPoint(20);
  winstreak_testing::ListStreak("streak-contrast");
  auto* streak = Activity::TMWinStreak::Model::Instance();
  ASSERT_TRUE(streak->IsValid());
  // The challenge is started only once the streak has proved valid, and before its window opens,
  // so that the window shows a running challenge.
  streak->StartChallenge();
  auto* weekly = WeeklyChallengeSystem::Instance();
  weekly->InitModel();
  // Set by hand, since the test makes no exchange with a server, and before the week is started.
  weekly->alreadySyncWithServer = true;
  weekly->Model().StarNextWeek();
  for (const char* locale : {"en", "de"}) {
    SCOPED_TRACE(locale);
    LocalizationManager::Instance()->SetCurrentLocale(locale);
    ASSERT_EQ(LocalizationManager::Instance()->current_locale, locale);
    const std::vector<std::function<UIWindow*()>> windows = {
        [] { return UIBattlePassMainController::Open(); },
        [] { return UIHVBattlePassMainController::Open(); },
        [] { return UITMatchWeeklyChallengeController::Open(nullptr); },
        [] {
          // The window is looked up by its path after opening, so that this entry also hands the
          // loop a window pointer to measure and close.
          UIWinStreakMainController::Open(0);
          return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIWinStreakMain);
        },
    };
    for (const auto& open : windows) {
      auto* w = open();
      RunSeconds(3.0f);  // past the opening animations
      ExpectEveryLabelReadable(w);
      if (w) w->CloseWindowWithinUIMgr(true);
      RunSeconds(0.8f);
    }
  }
  // The models were given the addresses of `run` and `hvRun`, which end with this function, so
  // both are detached before it returns.
  TMBattlePass::Model::UseActivity(nullptr);
  HVBattlePass::Model::UseActivity(nullptr);
}

// The home mode's and the match-3 level's windows, drawn on the same phone screen: every label shown reads over
// what is under it, in English and German.
class SdlHomeTextContrastTest : public ui_testing::LevelWindowTest {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    // Written after the base set-up and before any test body, so every window in this class's
    // tests opens for a player with nine levels played.
    M3()->SetPlayedLevelCount(9);
    engine::testing::SdlOffscreen::Start(kW, kH);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    LevelWindowTest::TearDown();
  }
  // Each window opened in English and German: every label it shows reads over what is under it.
  void ExpectEveryLabelReadableInEachLanguage(const std::vector<std::string>& paths) {
    ASSERT_TRUE(screen.ok()) << screen.error();
    for (const char* locale : {"en", "de"}) {
      SCOPED_TRACE(locale);
      LocalizationManager::Instance()->SetCurrentLocale(locale);
      ASSERT_EQ(LocalizationManager::Instance()->current_locale, locale);
      for (const auto& path : paths) {
        // Opened by path alone, with no data passed, so a window is measured with whatever it
        // shows by itself.
        UIWindow* window = M().OpenWindow(path);
        EXPECT_NE(window, nullptr) << path;
        // One path that does not open is reported and skipped, so the rest of the list is still
        // measured.
        if (!window) continue;
        RunSeconds(1.0f);  // the opening pop-in
        size_t read = 0;
        const auto faint = contrast.FaintLabels(window, read);
        EXPECT_GT(read, 0u) << path << ": no label measured";
        EXPECT_TRUE(faint.empty()) << path << ": " << faint.size() << " of " << read << " labels hard to read:"
                                   << halvory::testing::TextContrast::Listed(faint);
        // Closed and given a second to go before the next one opens, so that no window is measured
        // with the previous one still drawn around it.
        M().CloseWindow(path, true);
        RunSeconds(1.0f);
      }
    }
  }
  engine::testing::SdlOffscreen screen{kW, kH};
  halvory::testing::TextContrast contrast{screen, kW, kH};
};

// Each path is opened once per language, 36 openings for these 18 windows. A path added here has
// to lead to a window that shows at least one label by itself, or the helper's count check fails.
TEST_F(SdlHomeTextContrastTest, EveryLabelOfTheHomeAndLevelWindowsStandsOutInEachLanguage) {
  ExpectEveryLabelReadableInEachLanguage(
      {UINameConst::GameBegin, UINameConst::UIWinChallengeHelp, UINameConst::UIQuitGame, UINameConst::UIAddFiveStep,
       UINameConst::UIRetry, UINameConst::UIGameSuccess, UINameConst::UIMissionChainHelp, "Match/UIMatchGameMain",
       UINameConst::UISaveProgress, "PrivacyPolicy", "Common/Coupon", UINameConst::UIMissionChain,
       UINameConst::UIMissionChainNextMission, UINameConst::UIMissionChainSingleReward,
       UINameConst::UIMissionChainChestReward, UINameConst::UIPowerADS, "Home/Login", "Match/UIInGameOffer"});
}

// Home's main screen on each of its three pages (the room list, home, the settings page), in English and German.
TEST_F(SdlHomeTextContrastTest, EveryLabelOfTheMainScreensPagesStandsOutInEachLanguage) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // Shown once and kept open through both languages, unlike the windows of the other tests, so its
  // labels have to follow a language change while they are on the screen.
  auto* home = UIMainGroupController::Show();
  ASSERT_NE(home, nullptr);
  RunSeconds(1.0f);
  for (const char* locale : {"en", "de"}) {
    SCOPED_TRACE(locale);
    LocalizationManager::Instance()->SetCurrentLocale(locale);
    ASSERT_EQ(LocalizationManager::Instance()->current_locale, locale);
    for (int32_t page : {0, 1, 2}) {
      // Calls the bottom bar's click handler directly, then waits a second for the page to settle
      // before measuring.
      home->BottomSlider()->OnButtonClicked(page);
      RunSeconds(1.0f);
      size_t read = 0;
      const auto faint = contrast.FaintLabels(home, read);
      // Asks for at least three labels, more than the single one asked of a window, so that a page
      // read almost empty does not pass.
      EXPECT_GT(read, 2u) << "page " << page;
      EXPECT_TRUE(faint.empty()) << "page " << page << ": " << faint.size() << " of " << read
                                 << " labels hard to read:" << halvory::testing::TextContrast::Listed(faint);
    }
  }
}

// The settings and their language pages, the coin and endless shops with their packs, and every other home,
// shared and story window a player meets, in English and German.
TEST_F(SdlHomeTextContrastTest, EveryLabelOfTheMainScreenSettingsShopAndNoticesStandsOutInEachLanguage) {
  // Both tables are loaded before the helper opens its first window, since the shops in the list
  // build their packs when they open.
  IapDataConfigManager::Instance()->InitConfigs();  // the shops' packs
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigs();
  ExpectEveryLabelReadableInEachLanguage(
      {UINameConst::Settings, UINameConst::UIChooseLanguage, UINameConst::UILanguage, UINameConst::GameShopPanel,
       UINameConst::UIEndlessShop, UINameConst::UIRVShop, UINameConst::UIRateUs, UINameConst::UILikeUs,
       UINameConst::UIBuyEnergy, UINameConst::UIEnergyGift, UINameConst::UIMsgBox, UINameConst::UIContactUs,
       UINameConst::UIComingSoon, UINameConst::UINoInternetHint, UINameConst::UIDownLoading,
       UINameConst::UIDownLoadFinish, UINameConst::UIIDFA, UINameConst::UINodesPanel, UINameConst::RoomFinish,
       UINameConst::RoomChest, UINameConst::UIAnnouncement, UINameConst::UIUnlockNewRoom, UINameConst::GoToGame,
       "Home/UIBlueprint", "Home/UINewPlayerBundle", "Home/UINewPlayerBoostBundle",
       UINameConst::UIMissionChainMakeProgress, UINameConst::UIMsgBoxWithTexture, UINameConst::UIGetReward,
       "Common/UINotice3", UINameConst::UIChooseProgress, UINameConst::UIStory, UINameConst::UINameEdit,
       UINameConst::UIPowerBuy, UINameConst::UIInDeveloping});
}

}  // namespace
