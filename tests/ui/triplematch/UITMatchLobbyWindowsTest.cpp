// The triple-match lobby's windows drawn headless: the play button's streak icon, the preparation popup's
// ticket charge and level entry, the root window's back key and close lock, the guide window's mask, and the
// currency bar's icon flights.
#include <gtest/gtest.h>

#include "engine/media/ParticleSystem.h"
#include "app/UISubSystem.h"

#include "engine/ui/Canvas.h"

#include "ui/windows/TMatchLayerBlockController.h"

#include <string>
#include <vector>

#include "config/tables/TMChestConfigManager.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/scene/AtlasConfig.h"
#include "framework/core/UINameConst.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "ui/CameraManager.h"
#include "ui/triplematch/TutorialMask.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/triplematch/UIItemTop.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
// The item id whose held number the play button charges; the flight test uses it again as the icon
// to fly.
constexpr int32_t kTicket = 50002;

class UITMatchLobbyWindowsTest : public ui_testing::WindowTest {
 protected:
  // Storage is initialised before the models and before Record() is first used, because the record
  // is fetched from it. Main level 3 is what the tests later read back as "3" and "Level 3".
  void SetUp() override {
    WindowTest::SetUp();
    clock->SetUtcMs(1767139200000);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    LocaleConfigManager::Instance()->InitConfigs();
    Record()->SetMainLevel(3);
    // The copy must be taken before the next lines: routes is a reference to the served table, so
    // clearing it wipes the original.
    saved = TMatchSceneRoutes::Served();
    auto& routes = TMatchSceneRoutes::Served();
    routes = {};
    // The transition calls its finish callback at once, so whatever waits for it runs within the
    // same call and no animation has to be waited out.
    routes.showTMatchTransition = [](std::function<void()> finish) { finish(); };
    // The lambda holds this fixture's pointer, which is one more reason the table must be restored
    // before the fixture is destroyed.
    routes.changeScene = [this](SceneType type, std::any) { scenes.push_back(SceneTypeName(type)); };
  }
  void TearDown() override {
    TMatchSceneRoutes::Served() = saved;
    WindowTest::TearDown();
  }
  static StorageTMatch* Record() { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTMatch>(); }
  // False both when no window is registered under the path and when one is found that is not open,
  // so callers need no null check.
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the rectangle wherever
  // its pivot sits. The transform must be a RectTransform, as the cast is unchecked.
  static engine::Vector2 ScreenCentre(engine::Transform* t) {
    engine::Vector3 c[4];
    static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
    return engine::RectTransformUtility::WorldToScreenPoint(Framework::CameraManager::UICamera(), (c[0] + c[2]) * 0.5f);
  }
  // Half a second lets the opening finish before a test looks at the window. That time counts
  // toward the window's age, which matters to the ten-second back key rule.
  UITMatchRootController* OpenRoot() {
    auto* root = UITMatchRootController::Open();
    RunSeconds(0.5f);
    return root;
  }

  TMatchSceneRoutes saved;
  std::vector<std::string> scenes;
};

TEST_F(UITMatchLobbyWindowsTest, TheStreakIconShowsTheStageReachedAndAnimatesWhenTheStageGrew) {
  auto* root = OpenRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->LevelButtonView);
  auto* button = root->LevelButtonView.get();
  auto* icon = button->m_pullIcon.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(root->FindObj("Root/LevelButton/LevelText")->GetComponent<engine::Text>()->text(), "3");
  struct Case {
    int32_t previous, streak;
    bool anim;
    std::string sprite;  // empty: hidden
  };
  // The shipped hat table's stages are at 2, 4 and 7 wins: the hat is the stage's, and pops up as a stage is reached.
  const std::vector<Case> cases = {{0, 0, false, ""},
                                   {0, 1, false, ""},
                                   {1, 2, true, "ui_main_level_pull_1"},
                                   {2, 3, false, "ui_main_level_pull_1"},
                                   {3, 4, true, "ui_main_level_pull_2"},
                                   {6, 7, true, "ui_main_level_pull_3"},
                                   {7, 9, false, "ui_main_level_pull_3"},
                                   {2, 2, false, "ui_main_level_pull_1"}};
  // Whether the icon animates depends on the stages of the two numbers, not on the numbers
  // growing. From 6 to 7 the stage goes from the second to the third, so it pops up; from 7 to 9
  // both are in the third, so it just stands there.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.streak));
    // Runs before this case's numbers are written, so it still sees the former streak and leaves
    // the new one for TryShowGoldenHatterView to find.
    button->RefreshUI();
    engine::Prefs::SetInt(UITMatchRootLevelButton::kStreakKey, c.previous);
    Record()->GlodenHatter().SetWinningStreakCnt(c.streak);
    auto* tasks = TMatchLobbyTaskSystem::Instance();
    // Set anew in each round so that its release can be seen. Left false from an earlier round,
    // the check at the end would pass without any animation.
    tasks->inAnyTask = true;
    EXPECT_EQ(button->TryShowGoldenHatterView(), c.anim);
    // The stored streak is brought up to date even when nothing animates: after 2 -> 3 the key
    // holds 3. Otherwise the next comparison would start from an old number.
    EXPECT_EQ(engine::Prefs::GetInt(UITMatchRootLevelButton::kStreakKey, -1), c.streak);
    EXPECT_EQ(icon->gameObject()->activeSelf(), !c.sprite.empty());
    if (!c.sprite.empty()) {
      ASSERT_NE(icon->sprite(), nullptr);
      EXPECT_EQ(icon->sprite()->name, c.sprite);
    }
    RunSeconds(0.7f);
    // Without an animation the call returns false and leaves the flag alone, so it is still true
    // here; going on is then up to the caller.
    EXPECT_EQ(tasks->inAnyTask, !c.anim) << "the appear animation releases the queue once it has played";
  }
}

TEST_F(UITMatchLobbyWindowsTest, PlayTakesTheTicketsOnceAndEntersTheLevelAndTooFewOpenTheOutOfLivesWindow) {
  auto* items = ItemModel::Instance();
  int32_t cost = TMatchModel::Instance()->GetTicketNumToStart();
  // A cost of 0 would make the charge below invisible and let the test pass for nothing.
  ASSERT_GT(cost, 0);
  int32_t held = items->GetNum(kTicket);
  // Brings the balance to exactly 5 from either side. Both conditions use the number read before,
  // so at most one of the two lines runs.
  if (held < 5) items->Add(kTicket, 5 - held);
  if (held > 5) items->Cost(kTicket, held - 5);
  ASSERT_EQ(items->GetNum(kTicket), 5);
  auto* prep = UILevelPreparationController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(prep, nullptr);
  EXPECT_EQ(prep->FindObj("Root/Root1/BGGroup/Title")->GetComponent<engine::Text>()->text(), "Level 3");
  // This goes through the touch path, so it also proves that nothing covers the button. The later
  // calls to OnPlayClick go straight to the handler.
  TapAt(prep, "Root/Root1/PlayButton/Button");
  EXPECT_EQ(items->GetNum(kTicket), 5 - cost);
  // The scene route merely notes the name, so the popup is still alive after the level was entered
  // and can be tapped again.
  EXPECT_EQ(scenes, (std::vector<std::string>{SceneTypeName(SceneType::TMGame)}));
  // The tickets were paid for, so the game must not be marked as entered on unlimited tickets.
  EXPECT_FALSE(TMatchModel::Instance()->EnterGameIsUnlimitedState);
  prep->OnPlayClick();  // a second tap while the level loads
  EXPECT_EQ(items->GetNum(kTicket), 5 - cost) << "charged once";
  EXPECT_EQ(scenes.size(), 1u);

  // Closing the popup lets the lobby queue go on.
  auto* tasks = TMatchLobbyTaskSystem::Instance();
  // Raised by hand, as if the queue had opened the popup, so that its release on closing can be
  // seen.
  tasks->inAnyTask = true;
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMLevelPreparation));
  EXPECT_FALSE(tasks->inAnyTask);

  // Spends whatever is left, so the next attempt finds a balance of 0, below the asserted positive
  // cost.
  items->Cost(kTicket, items->GetNum(kTicket));
  // Drops the entry noted by the first play, so that a wrongly started level would show up as a
  // new one.
  scenes.clear();
  prep = UILevelPreparationController::Open();
  RunSeconds(0.5f);
  prep->OnPlayClick();
  EXPECT_TRUE(IsOpen(UINameConst::UITMOutLives));
  EXPECT_TRUE(scenes.empty());
  EXPECT_TRUE(IsOpen(UINameConst::UITMLevelPreparation)) << "the popup stays";
}

TEST_F(UITMatchLobbyWindowsTest, TheBackKeyLeavesTheLobbysTouchBlockInPlace) {
  // The window is looked up again by path after the key press, not through the pointer returned
  // here, which could not tell whether it was closed.
  ASSERT_NE(TMatchLayerBlockController::Open(), nullptr);
  RunFrames(2);
  PressBack();
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UITMatchLayerBlock), nullptr);
}

TEST_F(UITMatchLobbyWindowsTest, TheBackKeyLeavesTheLobbyUnlessAChestAnimatesInItsFirstTenSeconds) {
  auto* root = OpenRoot();
  bool animating = true;
  // The flag is never lowered in this test. The later close can therefore come only from the time
  // that has passed.
  root->starChestInAction = [&] { return animating; };
  // With the half second from OpenRoot the window is about 3 s old, well inside the ten seconds.
  RunSeconds(2.5f);
  UISubSystem::WindowsBack();
  RunFrames(2);
  EXPECT_TRUE(IsOpen(UINameConst::UITMatchRoot));
  // Matching the log line, which says the star chest's animation has not finished, shows that the
  // key was refused for this reason and did not just get lost.
  EXPECT_TRUE(GameLogContains("星星宝箱动画还没播完"));
  // Brings the window's age to about 11 s, past the limit, while the chest still reports that it
  // is animating.
  RunSeconds(8.0f);
  UISubSystem::WindowsBack();
  RunSeconds(1.0f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMatchRoot)) << "after ten seconds even during the animation";
}

TEST_F(UITMatchLobbyWindowsTest, TheGuideMaskLetsTouchesOnItsTargetThroughAndTheTapKindsFinishIt) {
  auto* root = OpenRoot();
  auto* target = root->FindObj("Root/LevelButton/PlayButton")->transform();
  auto* guides = TMatchGuideSubSystem::Instance();
  // The row is handed to Trigger by pointer, so it must stay alive while its guide shows. Changing
  // it between rounds is fine because each round ends with the guide finished.
  TMatchGuideSubSystem::Guide row;
  row.Id = 8;
  row.GuideId = "GUIDE_122";
  row.TargetTypes = {static_cast<int32_t>(GuideTargetType::LobbyLevelButton)};
  row.MaskEnable = true;
  row.MaskColor = true;
  row.MaskShape = 1;
  row.ArrowEnable = {1};
  row.ArrowPos = {3};
  row.FingerEnable = true;
  row.NPCTextEnable = true;
  row.TextGuide = "UI_tm_guide_122";
  // Kind 1 ends when the target itself reports, kind 2 on a click inside the hole, and kind 3 on
  // the mask's own click and press events.
  for (int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    row.ClickToFinishType = type;
    ASSERT_TRUE(guides->Trigger(&row));
    RunFrames(3);
    auto* window = UIGuideController::Get();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(guides->IsShowingGuide());
    auto* mask = window->curTutorialMask.get();
    ASSERT_NE(mask, nullptr);
    auto rect = static_cast<engine::RectTransform*>(target)->rect();
    // Width and height act as a radius here: half of the longer side, used for both. A target of
    // 200 by 80 would give 100 and 100.
    EXPECT_FLOAT_EQ(mask->width(), std::max(rect.width, rect.height) * 0.5f) << "shape 1 makes a round hole";
    EXPECT_FLOAT_EQ(mask->height(), mask->width());
    EXPECT_FLOAT_EQ(mask->current(), 1.2f);
    engine::Vector2 inside = ScreenCentre(target);
    engine::Vector2 outside(20.0f, 20.0f);
    if (type == 1) {
      // A raycast location that is valid belongs to the mask, which swallows the touch; one that
      // is not valid falls through to what lies below. In kind 1 the hole has to let go, because
      // the player must press the real button.
      EXPECT_FALSE(mask->IsRaycastLocationValid(inside, nullptr)) << "the target's own touch passes";
      EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));
      EXPECT_NE(window->FindObj("TARGET_ARROW_ROOT"), nullptr);
      EXPECT_EQ(window->FindObj("NPCText/BgImage/Text")->GetComponent<engine::Text>()->text(),
                LocalizationManager::Instance()->GetLocalizedString("UI_tm_guide_122"));
      // No touch is sent for this kind. The target's report is made by hand, with the same target
      // type the row lists.
      guides->FinishCurrent(GuideTargetType::LobbyLevelButton);
    } else {
      EXPECT_TRUE(mask->IsRaycastLocationValid(inside, nullptr)) << "the mask takes every touch";
      engine::PointerEventData e;
      // Kind 2 is first tried beside the hole, which must change nothing. Kind 3 gets the position
      // inside at once.
      e.position = type == 2 ? outside : inside;
      mask->OnPointerClick(e);
      mask->OnPointerDown(e);
      if (type == 2) {
        EXPECT_TRUE(guides->IsShowingGuide()) << "a click beside the hole";
        e.position = inside;
        mask->OnPointerClick(e);
      }
    }
    RunFrames(2);
    EXPECT_FALSE(guides->IsShowingGuide());
    // The window has to be gone as well as the guide, so that the next round's Get() returns a
    // newly opened one with a mask for its own kind.
    EXPECT_EQ(UIGuideController::Get(), nullptr);
  }
}

TEST_F(UITMatchLobbyWindowsTest, TenIconsFlySixAndCompleteOnceAndIconsAreReusedForTheSameItem) {
  auto* top = UIItemTop::Open();
  RunFrames(2);
  ASSERT_NE(top, nullptr);
  auto from = engine::GameObject::Create("From");
  auto to = engine::GameObject::Create("To");
  from->transform()->SetPosition(engine::Vector3(0, -5, 0));
  to->transform()->SetPosition(engine::Vector3(0, 5, 0));
  int arrived = 0, completed = 0;
  // Two callbacks with different counts: the first runs once for each icon that lands, the second
  // once for the whole flight. Ten items are shown as six icons, so 6 and 1 are expected.
  top->PlayItemFlyAnimation(kTicket, 10, from->transform(), to->transform(), [&] { ++arrived; }, [&] { ++completed; });
  EXPECT_EQ(top->items.size(), 7u) << "the template and six copies";
  // Each icon flies with its trail, sparks left behind where it passed.
  RunFrames(10);
  for (const auto& info : top->items) {
    // Icons not in use, such as the idle template, carry no trail to check.
    if (!info.Using) continue;
    ASSERT_TRUE(info.effect) << "an icon without its trail";
    EXPECT_EQ(info.effect->transform()->parent(), info.Item->transform());
    auto sparks = info.effect->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sparks);
    EXPECT_TRUE(info.effect->activeInHierarchy());
    EXPECT_GT(sparks->particleCount(), 0);
  }
  RunSeconds(5.0f);
  EXPECT_EQ(arrived, 6);
  EXPECT_EQ(completed, 1);
  // A single item flies as a single icon, so the arrivals go from 6 to 7 and the completions from
  // 1 to 2. The list must not grow, since the first flight's icons are idle again.
  top->PlayItemFlyAnimation(kTicket, 1, from->transform(), to->transform(), [&] { ++arrived; }, [&] { ++completed; });
  RunSeconds(5.0f);
  EXPECT_EQ(arrived, 7);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(top->items.size(), 7u) << "an idle icon of the item is reused";

  // Across the screen of the top bar's canvas, where a world unit is the canvas's pixels per unit: a flight of
  // ten units ends within about two seconds, as it does on a device.
  for (auto* end : {from.get(), to.get()}) end->transform()->SetParent(top->transform(), false);
  auto* canvas = top->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
  // Converts the ten units of the first flight into this canvas's scale: from 3 * unit to 13 *
  // unit in height. Without the factor the path would be only ten pixels or so and prove nothing
  // about the speed.
  const float unit = canvas->scaleFactor() * canvas->referencePixelsPerUnit();
  from->transform()->SetPosition(engine::Vector3(5 * unit, 3 * unit, 0));
  to->transform()->SetPosition(engine::Vector3(5 * unit, 13 * unit, 0));
  top->PlayItemFlyAnimation(kTicket, 3, from->transform(), to->transform(), [&] { ++arrived; }, [&] { ++completed; });
  // Three more icons take the arrivals from 7 to 10. The wait is kept short on purpose of the
  // check: a flight timed in raw pixels would still be under way.
  RunSeconds(2.5f);
  EXPECT_EQ(arrived, 10);
  EXPECT_EQ(completed, 3);

  // A flight that cannot start says why and where, and completes at once.
  top->PlayItemFlyAnimation(kTicket, 2, nullptr, to->transform(), nullptr, [&] { ++completed; });
  // Checked without running a frame, so the completion has to come within the call. A caller
  // waiting for it would otherwise hang on a flight that never starts.
  EXPECT_EQ(completed, 4);
  EXPECT_TRUE(GameLogContains("UIItemTop: a flight without its start or end\n  at UIItemTop::PlayItemFlyAnimation, item 50002, icon 0 of 2"));

  // The flight's path: with both ends level it is a straight line and lasts its length over 6.
  auto path = UIItemTop::ItemInfo::Path(engine::Vector3(0, 0, 0), engine::Vector3(6, 0, 0), engine::Vector3(3, 0, 0), 5);
  ASSERT_EQ(path.size(), 5u);
  EXPECT_FLOAT_EQ(path.back().x, 6.0f);
  EXPECT_FLOAT_EQ(UIItemTop::ItemInfo::FlightTime(engine::Vector3(0, 0, 0), path, 6.0f), 1.0f);
}

// The preparation strip and the help read their stages and counts from the hat table the level start drops by
// (shipped: 2, 4 and 7 wins): each stage is labelled with its wins, the stage shown reached is the one whose hats
// the next level brings, and the count runs toward the last stage and stops there.
TEST_F(UITMatchLobbyWindowsTest, TheStreakWindowsShowTheStagesAndCountsOfTheHatTable) {
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  ASSERT_EQ(rows.size(), 3u);
  // The cases below are worked out for these three stages. A changed table fails here first, with
  // a clear cause, and not in dozens of label checks.
  ASSERT_EQ((std::vector<int32_t>{rows[0].Times, rows[1].Times, rows[2].Times}), (std::vector<int32_t>{2, 4, 7}));
  Record()->SetMainLevel(40);
  struct Case {
    int32_t streak;
    int32_t reached;  // the stage whose hats the next level drops, -1 for none
    const char* count;
    float bar;  // the help's bar: at each stage's mark at its wins, even between
  };
  // The marks sit at 0.318 for 2 wins, 0.656 for 4 and 1.0 for 7, with a straight line between
  // them. One win is half of the first stretch, 0.159; three wins are the middle of the second,
  // (0.318 + 0.656) / 2 = 0.487. Nine wins stay at the end.
  const Case cases[] = {{0, -1, "0/7", 0.0f},   {1, -1, "1/7", 0.159f}, {2, 0, "2/7", 0.318f}, {3, 0, "3/7", 0.487f},
                        {4, 1, "4/7", 0.656f}, {7, 2, "7/7", 1.0f},    {9, 2, "7/7", 1.0f}};
  const std::string labels[] = {"2 wins", "4 wins", "7 wins"};
  auto text = [](engine::GameObject* root, const std::string& path) {
    // A missing node yields a text naming its path, so the comparison fails readably instead of
    // crashing on a null pointer.
    auto* node = root->transform()->Find(path);
    return node ? node->gameObject()->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.streak);
    Record()->GlodenHatter().SetWinningStreakCnt(c.streak);
    const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(c.streak);
    // The pointer difference gives the row's index, which holds only while the model returns a
    // pointer into this very list and not to a copy.
    ASSERT_EQ(row ? static_cast<int32_t>(row - rows.data()) : -1, c.reached) << "the drop's row";
    auto* prep = UILevelPreparationController::Open();
    RunSeconds(0.5f);
    ASSERT_NE(prep, nullptr);
    auto* strip = prep->FindObj("Root/Root1/Layout/Root2");
    for (int i = 0; i < 3; ++i) {
      const std::string item = "InsideGroup/Item" + std::to_string(i + 1);
      EXPECT_EQ(text(strip, item + "/Label"), labels[i]);
      // The strip shows one item at a time. With no stage reached the index is -1, and the maximum
      // turns it into 0, so the first stage is shown as the one to aim for.
      EXPECT_EQ(strip->transform()->Find(item)->gameObject()->activeSelf(), i == std::max(c.reached, 0)) << item;
    }
    EXPECT_EQ(text(strip, "Slider/Text"), c.count);
    auto* help = UITMatchGoldenHatterHelp::Open();
    RunSeconds(0.5f);
    ASSERT_NE(help, nullptr);
    auto* table = help->FindObj("Root/InsideGroup");
    for (int i = 0; i < 3; ++i) {
      const std::string item = "InsideGroup/Item" + std::to_string(i + 1);
      EXPECT_EQ(text(table, item + "/Label"), labels[i]);
      // Unlike the strip, the help lights the stages passed as well: at 7 wins all three are on,
      // at 1 win none is, since no index is at or below -1.
      EXPECT_EQ(table->transform()->Find(item + "/ON")->gameObject()->activeSelf(), i <= c.reached) << item;
      if (i <= c.reached) {
        // Only the latest stage reached carries the outline. It is looked at just for lit items,
        // as it sits inside the ON object.
        EXPECT_EQ(table->transform()->Find(item + "/ON/BuffIcon_outline")->gameObject()->activeSelf(), i == c.reached);
      }
    }
    EXPECT_EQ(text(table, "Slider/Text"), c.count);
    const float bar = table->transform()->Find("Slider")->gameObject()->GetComponent<engine::Slider>()->value();
    EXPECT_NEAR(bar, c.bar, 1e-3f);
    // The help was opened last, so the first back closes it and the second closes the preparation
    // popup beneath.
    UISubSystem::WindowsBack();
    RunSeconds(0.8f);
    UISubSystem::WindowsBack();
    RunSeconds(0.8f);
    // Stops the test if the popup is still up, since the next round would then read a window built
    // for the former streak.
    ASSERT_FALSE(IsOpen(UINameConst::UITMLevelPreparation));
  }
}

TEST_F(UITMatchLobbyWindowsTest, EveryLobbyWindowShowsItsTextsOnTheirShapesWithNoKeyLeft) {
  auto* root = OpenRoot();
  // Each window is checked right after it opens, before the next one is laid over it.
  halvory::testing::ExpectTextsInsideTheirImages(root->gameObject());
  Record()->SetMainLevel(40);  // the golden hatter is open by then
  auto* prep = UILevelPreparationController::Open();
  RunSeconds(0.5f);
  halvory::testing::ExpectTextsInsideTheirImages(prep->gameObject());
  auto* help = UITMatchGoldenHatterHelp::Open();
  RunSeconds(0.5f);
  ASSERT_NE(help, nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(help->gameObject());
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMatchGoldenHatterHelp)) << "the back key closes the help first";
  EXPECT_TRUE(IsOpen(UINameConst::UITMLevelPreparation));
}

}  // namespace

// The preparation popup lays an empty bar over the lobby's tickets and coins; closed, the lobby's bar is back.
TEST_F(UITMatchLobbyWindowsTest, ThePreparationPopupHidesTheLobbysCurrencyBarWhileItIsUp) {
  auto* root = OpenRoot();
  ASSERT_NE(root, nullptr);
  auto* bars = ItemBarModel::Instance();
  ASSERT_FALSE(bars->datas().empty());
  // The lobby's bar must have a counter to begin with; otherwise the empty bar found below would
  // not show that the popup hid anything.
  ASSERT_TRUE(bars->datas().back().Left1Data);
  auto* prep = UILevelPreparationController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(prep, nullptr);
  // The last entry is the one in force. This reference is not used again after the popup closes,
  // because removing an entry may leave it dangling; the later checks call back() anew.
  const auto& top = bars->datas().back();
  EXPECT_EQ(top.Window.get(), static_cast<engine::Component*>(prep));
  EXPECT_TRUE(!top.Left1Data && !top.Left2Data && !top.RightData) << "the lobby's counters show over the popup";
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);
  ASSERT_FALSE(IsOpen(UINameConst::UITMLevelPreparation));
  ASSERT_FALSE(bars->datas().empty());
  // The popup's entry was taken off and not merely emptied: the last one belongs to the root
  // window again.
  EXPECT_EQ(bars->datas().back().Window.get(), static_cast<engine::Component*>(root));
}

// The bubble goes to its listed place, or stays where its layout put it for any other value; either way it shows
// its speaker's avatar.
TEST_F(UITMatchLobbyWindowsTest, AGuideBubbleOutsideTheListedPlacesStaysPutAndStillShowsItsAvatar) {
  auto* atlases = Framework::AtlasConfigController::Instance();
  ASSERT_NE(atlases, nullptr);
  // The list is optional, and the insert below dereferences it, so an empty one is made when there
  // is none.
  if (!atlases->AtlasPathNodeList) atlases->AtlasPathNodeList = std::make_unique<std::vector<Framework::AtlasPathNode>>();
  // The shipped table names a "Guide" atlas no build delivers; this test's stands before it.
  auto& list = *atlases->AtlasPathNodeList;
  // Put at the front so that a search from the start meets it before the shipped entry of the same
  // name.
  list.insert(list.begin(), {"Guide", "SpriteAtlas/UIGuideHintAtlas", "SpriteAtlas/UIGuideHintAtlas"});
  // A destructor does the clean-up because a failed ASSERT leaves the test early. It erases the
  // first entry, so nothing else may be inserted at the front while it lives.
  struct Forget {  // the shared table keeps no entry of this test's
    ~Forget() {
      auto& nodes = *Framework::AtlasConfigController::Instance()->AtlasPathNodeList;
      nodes.erase(nodes.begin());
    }
  } forget;
  // Place 6 is not among the listed ones and must leave the bubble alone; place 4 is listed and
  // must move it.
  for (int32_t place : {6, 4}) {
    SCOPED_TRACE(place);
    auto bubble = engine::GameObject::Create("Bubble");
    bubble->AddComponent<engine::RectTransform>();
    auto child = [](engine::GameObject* parent, const char* name) {
      auto go = engine::GameObject::Create(name);
      go->AddComponent<engine::RectTransform>();
      go->transform()->SetParent(parent->transform(), false);
      return go.get();
    };
    auto* bg = child(bubble.get(), "BgImage");
    child(bg, "Text")->AddComponent<engine::Text>();
    auto avatar = child(child(bg, "NPCAvater"), "AvatarImage")->AddComponent<engine::Image>();
    // A height no layout is expected to give, so that staying put and being moved can be told
    // apart.
    bubble->transform()->SetLocalPosition(engine::Vector3(0, 123, 0));
    auto view = bubble->AddComponent<GuideNPCTextView>();
    Quenlow::Config::TMGuide::Guide row;
    row.NPCTextEnable = true;
    row.NPCTextPos = place;
    row.NPCTextAvatar = "hint_tap_group";
    view->Init(row);
    if (place == 6)
      EXPECT_FLOAT_EQ(bubble->transform()->localPosition().y, 123.0f);
    else
      EXPECT_NE(bubble->transform()->localPosition().y, 123.0f);
    ASSERT_TRUE(avatar->sprite());
    EXPECT_EQ(avatar->sprite()->name, "hint_tap_group");
    // Removes the bubble at once, so the next round starts without it in the scene.
    engine::DestroyImmediate(bubble.get());
  }
}
