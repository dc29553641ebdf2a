// The mission chain window and its help: the list and its scroll, the rows' looks and bubbles, the bar, the
// reward cells, and the way between the two windows.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Prefab.h"
#include "engine/ui/RectTransformUtility.h"
#include "sdk/asset/ResourcesManager.h"
#include "engine/ui/Selectable.h"
#include "storage/records/StorageM3Game.h"
#include "ui/UIRoot.h"
#include "ui/missionchain/MissionChainTesting.h"
#include "ui/missionchain/UIMissionChainController.h"
#include "ui/missionchain/UIMissionChainHelpController.h"

namespace {

using ui_testing::MissionChainTest;
using namespace ui_testing;

// Both paths start at the window's own transform, not at the scene root. The bubble sits beside
// the list's content under the viewport, so scrolling the content does not carry it along.
const std::string kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";
const std::string kBubble = "Root/MiddleGroup/Scroll View/Viewport/Bubble";

// The cast result is used without a check, so the window must be non-null and hold this path. The
// test asserts the window before it asks.
float ContentY(UIWindow* w) {
  return dynamic_cast<engine::RectTransform*>(w->transform()->Find(kContent))->anchoredPosition().y;
}

// The expected offsets fit rows 290 units high. Mission 1 is the tenth row and gives 1769, and
// each later mission lies one row higher, so mission 7 gives 1769 - 6 * 290 = 29. Mission 8 would
// come out at 29 - 290 = -261, which is held at zero so that the list never scrolls past its top.
TEST_F(MissionChainTest, TheListScrollsTheCurrentMissionBelowTheTopRowsAndStaysAtZeroNearTheTop) {
  struct Case {
    int current_order;
    float y;
  };
  for (const Case& c : {Case{1, 1769.0f}, Case{7, 29.0f}, Case{8, 0.0f}, Case{10, 0.0f}}) {
    // Progress 4 of 10 gives the current mission a recognisable "4/10", the text the search
    // through the rows below looks for.
    PlainChain(10, c.current_order, 4);
    auto* w = Open<UIMissionChainController>(UINameConst::UIMissionChain);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(ContentY(w), c.y, 0.01f) << "current order " << c.current_order;
    ASSERT_EQ(w->Missions().size(), 10u);
    // Built last mission first, each row drawn by its state and place in the chain.
    for (size_t i = 0; i < 10; ++i) {
      const auto& item = w->Missions()[i];
      // Index 0 holds mission 10 and index 9 holds mission 1.
      const int order = 10 - static_cast<int>(i);
      EXPECT_EQ(item->_data->order, order);
      // State 0 is finished, 1 is current and 2 is locked. It depends on nothing but the mission's
      // order against the current one.
      EXPECT_EQ(item->state, order < c.current_order ? 0 : (order == c.current_order ? 1 : 2));
      auto* row = item->_go->transform();
      EXPECT_EQ(TextAt(row, "NumGroup/Text")->text(), std::to_string(order));
      // The number's background follows the drawn position: the last mission heads the list and
      // takes the top piece, mission 1 closes it with the bottom piece, and the rows between take
      // the plain one.
      EXPECT_EQ(ActiveAt(row, "NumGroup/UIBgTop"), order == 10);
      EXPECT_EQ(ActiveAt(row, "NumGroup/UIBgBottom"), order == 1);
      EXPECT_EQ(ActiveAt(row, "NumGroup/UIBg"), order != 1 && order != 10);
      EXPECT_EQ(ActiveAt(row, "FinishGroup"), item->state == 0);
      EXPECT_EQ(ActiveAt(row, "NormalGroup"), item->state != 0);
      if (item->state != 0) {
        // The lock and the available effect exclude each other, so a row that is not finished
        // shows exactly one of them.
        EXPECT_EQ(ActiveAt(row, "NormalGroup/ImageLock"), item->state == 2);
        EXPECT_EQ(ActiveAt(row, "NumGroup/NormalGroup/ep_UI_Available"), item->state == 1);
      }
      // A finished row has its finished look, the others their reward; no row tells how far it is.
      if (item->state == 0) {
        EXPECT_EQ(TextAt(row, "FinishGroup/Done")->text(), "Completed");
      }
      // Progress belongs to the window's slider. The search covers each text component found under
      // the row, so a stray counter is caught wherever it sits.
      for (auto& text : item->_go->GetComponentsInChildren<engine::Text>())
        EXPECT_NE(text->text(), "4/10") << "mission " << order << " shows progress at " << text->gameObject()->name;
    }
    EXPECT_FALSE(ActiveAt(w->transform(), kContent + "/RewardItem")) << "the template is put away";
    // The window must be gone before the next case rewrites the tables and the saved state,
    // because the rows are checked against the chain the window was opened with.
    M().CloseWindow(UINameConst::UIMissionChain, true);
    RunFrames(1);
  }
  ExpectNoErrors();
}

// Mission 1 is first and last at once here, and the top background wins over the bottom one. The
// saved progress of 12 against 10 shows that the bar and its label treat an excess differently.
TEST_F(MissionChainTest, ASingleMissionIsTheTopRowAndProgressPastTheCountFillsTheBarWithTheRealNumbers) {
  Chain({Mission(1, 10, {kDiamond50})}, 1, 12);
  auto* w = Open<UIMissionChainController>(UINameConst::UIMissionChain);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Missions().size(), 1u);
  auto* row = w->Missions()[0]->_go->transform();
  EXPECT_TRUE(ActiveAt(row, "NumGroup/UIBgTop"));
  EXPECT_FALSE(ActiveAt(row, "NumGroup/UIBgBottom"));
  EXPECT_FALSE(ActiveAt(row, "NumGroup/UIBg"));
  auto* slider = w->transform()->Find("Root/MiddleGroup/Slider");
  // 12 / 10 would be 1.2, but the bar stops at its full value while the label keeps the true
  // count.
  EXPECT_FLOAT_EQ(slider->gameObject()->GetComponent<engine::Slider>()->value(), 1.0f);
  EXPECT_EQ(TextAt(slider, "Text")->text(), "12/10");
  // One reward of resource 101 is the coin look, with its amount.
  EXPECT_TRUE(ActiveAt(slider, "RewardCoin"));
  // The three reward looks are alternatives, so showing the coin look must leave the other two
  // switched off.
  EXPECT_FALSE(ActiveAt(slider, "RewardChest"));
  EXPECT_FALSE(ActiveAt(slider, "RewardIcon"));
  EXPECT_EQ(TextAt(slider, "RewardCoin/Text")->text(), "x50");
  // Three days left exactly; the label is refreshed only once more than a second of frames has passed.
  auto* time = TextAt(w->transform(), "Root/MiddleGroup/TimeGroup/Text");
  // The chain was started at the current time with a length of three days, so a full "03d" is left
  // at opening.
  EXPECT_EQ(time->text(), "03d");
  RunSeconds(0.9f);
  EXPECT_EQ(time->text(), "03d");
  RunSeconds(0.2f);
  // 0.9 + 0.2 = 1.1 seconds have now passed. That is enough for a refresh, and the time left is
  // just under three days, so the whole days drop to two.
  EXPECT_EQ(time->text(), "02d");
  ExpectNoErrors();
}

// One bubble cell is filled again and again through the static fill method, with no tap involved.
// Each fill therefore has to undo what the previous bonus switched on, as well as show its own
// parts.
TEST_F(MissionChainTest, ChestCellsShowNoNumberForOneItemTheCountForMoreAndADurationForTime) {
  struct Case {
    int bonus;
    bool text_shown;
    // Compared only when the label is expected to be visible, so the empty strings in the table
    // are never checked.
    std::string text;
    bool infinite;
  };
  // The order matters: the plain coin comes right after the timed rocket, which proves that the
  // infinite group is switched off again and the icon comes back.
  const std::vector<Case> cases = {
      {kHammer1, false, "", false}, {kHammer2, true, "x2", false}, {kLives30m, true, "30m", false},
      {kRocketFor15m, false, "", true}, {kCoin1, false, "", false},
  };
  // The chain's content is irrelevant here; it is needed to open a window that owns a real cell.
  PlainChain(1, 1);
  auto* w = Open<UIMissionChainController>(UINameConst::UIMissionChain);
  auto* cell = w->transform()->Find(kBubble + "/BubbleBoxGroup/Content/Reward1");
  ASSERT_NE(cell, nullptr);
  for (const Case& c : cases) {
    UIMissionChainController::FillChestReward(cell->gameObject(), c.bonus);
    EXPECT_EQ(ActiveAt(cell, "Text"), c.text_shown) << c.bonus;
    if (c.text_shown) {
      EXPECT_EQ(TextAt(cell, "Text")->text(), c.text) << c.bonus;
    }
    // A timed item swaps the whole icon for the infinite group, which carries its own duration
    // label, so the two are never shown together.
    EXPECT_EQ(ActiveAt(cell, "InfiniteGroup"), c.infinite) << c.bonus;
    EXPECT_EQ(ActiveAt(cell, "Icon"), !c.infinite) << c.bonus;
    if (c.infinite) {
      EXPECT_EQ(TextAt(cell, "InfiniteGroup/Text")->text(), "15m");
    }
  }
  // A bonus without a row leaves the cell as it was.
  UIMissionChainController::FillChestReward(cell->gameObject(), 99999);
  // The last valid fill was the single coin, with its icon on and its label off, so exactly that
  // look must survive the unknown id.
  EXPECT_TRUE(ActiveAt(cell, "Icon"));
  EXPECT_FALSE(ActiveAt(cell, "Text"));
}

// Each open row is tapped, its bubble checked and then dismissed, all in one window. The bubble
// objects are shared by the rows, so the hiding at the end of each round is what leaves a clean
// start for the next.
TEST_F(MissionChainTest, RowTapsShowTheBubbleAboveRowsInTheLowerThirdBelowTheOthersAndTheNextTouchHidesIt) {
  // Missions 1 and 2 are finished, 3 current, 4 and 5 locked; 4 has four rewards, 5 has five, 3 has one.
  Chain({Mission(1, 10, {kCoin2}), Mission(2, 10, {kCoin2}), Mission(3, 10, {kCoin2}),
         Mission(4, 10, {kCoin1, kCoin2, kHammer1, kHammer2}, "MissionChainAtlas#chest_box"),
         Mission(5, 10, {kCoin1, kCoin2, kHammer1, kHammer2, kLives30m}, "MissionChainAtlas#chest_big")},
        3);
  auto* w = Open<UIMissionChainController>(UINameConst::UIMissionChain);
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  auto* box = dynamic_cast<engine::RectTransform*>(w->transform()->Find(kBubble + "/BubbleBoxGroup/Content"));
  const auto* camera = UIRoot::Instance()->mUICamera.get();
  // These record that both placements really occurred. Without them a layout with all rows on one
  // side of the limit would pass unnoticed.
  bool sawLower = false, sawUpper = false;
  for (const auto& item : w->Missions()) {
    const int order = item->_data->order;
    if (item->state == 0) {
      // A finished row answers no tap: its button is hidden.
      EXPECT_FALSE(ActiveAt(item->_go->transform(), "NormalGroup")) << order;
      continue;
    }
    // The pair is new click sounds first, haptic ticks second. A tap handled twice would give two
    // of either.
    EXPECT_EQ(TapFeedback(item->_go->transform(), "NormalGroup"), std::make_pair(1, 1)) << "one click, one tick";
    ASSERT_TRUE(w->AlongShown()) << order;
    const float y = engine::RectTransformUtility::WorldToScreenPoint(camera, item->_go->transform()->position()).y;
    // Screen height is measured from the bottom, so on a screen 1800 high a row at 600 or less
    // counts as low and gets its bubble above.
    const bool lower = y <= engine::Screen::height() / 3.0f;
    (lower ? sawLower : sawUpper) = true;
    EXPECT_EQ(w->AlongParent()->gameObject()->name, lower ? "TopPoint" : "BottomPoint") << order;
    auto* shown = w->AlongChild();
    // Mission 3 has one reward and explains itself with text; missions 4 and 5 have several and
    // list them in the box.
    EXPECT_EQ(shown->gameObject()->name, item->_data->reward.size() == 1 ? "BubbleTextGroup" : "BubbleBoxGroup");
    // The animation is chosen by the same side as the anchor point: a bubble above its row plays
    // AppearDown, one below plays AppearUp.
    EXPECT_EQ(Plays(shown->gameObject()->GetComponent<engine::Animator>().get(), lower ? "AppearDown" : "AppearUp"),
              1u);
    if (item->_data->reward.size() == 1) {
      EXPECT_EQ(TextAt(shown, "Text")->text(), "Collect pieces to win");
    } else {
      // Four rewards put the box content at -42, and five or more move it a further 65 units left
      // to -107.
      EXPECT_FLOAT_EQ(box->anchoredPosition().x, item->_data->reward.size() >= 5 ? -107.0f : -42.0f) << order;
    }
    // The appearing request is dropped so that the count after the touch covers the hiding alone,
    // and a bubble object used by a later row starts from zero.
    shown->gameObject()->GetComponent<engine::Animator>()->ClearRequests();
    // Any touch that begins hides it again.
    engine::testing::Tap(engine::Vector2(5, 5));
    RunFrames(3);
    EXPECT_FALSE(w->AlongShown());
    EXPECT_EQ(Plays(shown->gameObject()->GetComponent<engine::Animator>().get(), "Normal"), 1u);
    RunSeconds(0.2f);
    // The window's own shown flag was already down after three frames; the object is checked after
    // a further 0.2 seconds, which leaves room for the hiding to finish.
    EXPECT_FALSE(shown->gameObject()->activeSelf());
  }
  EXPECT_TRUE(sawUpper);
  EXPECT_TRUE(sawLower);
  // Cells are reused from bubble to bubble: the first, the template and the four clones five rewards needed.
  EXPECT_EQ(box->childCount(), 6);
}

// The chain window closes when help opens and hands it a callback for the way back. Closing help
// runs that callback, while leaving through play must not, or the chain would cover the level
// start.
TEST_F(MissionChainTest, HelpReopensTheChainOnlyFromItsCloseButton) {
  // The current mission and the last one differ in count and reward, so a help text taken from the
  // wrong mission shows up in the checks below.
  Chain({Mission(1, 25, {kCoin2}), Mission(2, 10, {kHammer2, kDiamond50})}, 1, 3);
  auto* w = Open<UIMissionChainController>(UINameConst::UIMissionChain);
  ASSERT_NE(w, nullptr);
  TapAt(w, "Root/MiddleGroup/ButtonHelp");
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChain));
  auto* help = M().GetOpenedWindowByPath<UIMissionChainHelpController>(UINameConst::UIMissionChainHelp);
  ASSERT_NE(help, nullptr);
  // The callback comes from the chain window, which opened this help. It is what brings the chain
  // back later.
  ASSERT_TRUE(help->CloseCB);
  // The prize is the first reward of the last mission, its amount bare.
  EXPECT_EQ(TextAt(help->transform(), "Root/MiddleGroup/SignGroup/CountGroup/Text")->text(), "2");
  // The placeholder in the help text is filled with the current mission's full count, 25, not with
  // the 22 pieces still to collect.
  EXPECT_EQ(TextAt(help->transform(), "Root/MiddleGroup/TextHint")->text(), "Collect 25 pieces in won levels");
  EXPECT_EQ(TextAt(help->transform(), "Root/MiddleGroup/Slider/Text")->text(), "3/25");

  TapAt(help, "Root/BgPopupCommonOversized/ButtonClose");
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainHelp));
  EXPECT_TRUE(IsOpen(UINameConst::UIMissionChain)) << "reopened once";

  // Through the play button the level start follows and the chain stays closed.
  w = M().GetOpenedWindowByPath<UIMissionChainController>(UINameConst::UIMissionChain);
  // The chain was closed and reopened, so the window pointer is fetched afresh before use, and so
  // is the help pointer below.
  TapAt(w, "Root/MiddleGroup/ButtonHelp");
  RunSeconds(0.5f);
  help = M().GetOpenedWindowByPath<UIMissionChainHelpController>(UINameConst::UIMissionChainHelp);
  ASSERT_NE(help, nullptr);
  // Clearing the log first means that a mention of the level start can only come from the press
  // that follows.
  gameLog.clear();
  TapAt(help, "Root/MiddleGroup/ButtonPlay");
  RunSeconds(0.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainHelp));
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChain));
  // Either sign is enough: the level start window being open, or the log naming it.
  EXPECT_TRUE(IsOpen(UINameConst::GameBegin) || GameLogContains(UINameConst::GameBegin));
}

// Help is opened directly, with no chain window behind it, so the test supplies its own callback
// and counts how often it runs.
TEST_F(MissionChainTest, AtTheLevelCapPlayOpensComingSoonAndTheHelpStays) {
  PlainChain(2, 1);
  auto* help = Open<UIMissionChainHelpController>(UINameConst::UIMissionChainHelp);
  ASSERT_NE(help, nullptr);
  int reopened = 0;
  help->CloseCB = [&] { ++reopened; };
  auto* m3 = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  // The played count is set equal to the limit, not above it: reaching the limit already counts as
  // being at the cap.
  m3->SetPlayedLevelCount(Quenlow::MainDataConfigManager::Instance()->GlobalConfig()->Max_Level_Limit);
  TapAt(help, "Root/MiddleGroup/ButtonPlay");
  RunSeconds(0.5f);
  EXPECT_TRUE(IsOpen(UINameConst::UIComingSoon));
  EXPECT_TRUE(IsOpen(UINameConst::UIMissionChainHelp));
  // The callback belongs to closing help, and help is still open, so it must not have run.
  EXPECT_EQ(reopened, 0);
}

// An image is written as atlas, then #, then sprite. The bad ones cover a parent step in the atlas
// part, an absolute atlas path and a parent step in the sprite part.
TEST_F(MissionChainTest, AMissionImageOutsideTheAssetsIsRefusedWithOneLine) {
  for (const std::string image : {"../Secret#x", "/etc#passwd", "UICommonAtlas#../x"}) {
    MatchGame::MissionChainJson row;
    row.chain_id = 1;
    row.order = 2;
    row.reward = {kCoin2};
    row.image = image;
    gameLog.clear();
    EXPECT_EQ(row.GetRewardSprite(), nullptr) << image;
    // Exactly one error means the refusal ends the lookup: going on to a failed load could add a
    // second line.
    EXPECT_EQ(GameErrors(), 1u) << image;
    EXPECT_TRUE(GameLogContains("refuses image")) << image;
  }
  MatchGame::MissionChainJson good;
  good.image = "MissionChainAtlas#chest_box";
  // The same lookup succeeds for a normal name, so the refusals above are not simply the answer to
  // everything.
  EXPECT_NE(good.GetRewardSprite(), nullptr);
}

}  // namespace

namespace {

TEST_F(MissionChainTest, EveryWindowAssetDrawsItsVisibleButtonsEachWithItsOwnShape) {
  for (const std::string path : {"Home/UIMissionChain", "Home/UIMissionChainHelp", "Home/UIMissionChainFrontReward",
                                 "Home/UIMissionChainpostpositionReward",
                                 "Home/UIMissionChainPostPositionChestReward", "Home/UIMissionChainChangeReward",
                                 "Match/UIInGameOffer"}) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>("Prefabs/UI/" + path);
    ASSERT_NE(prefab, nullptr) << path;
    auto go = engine::Instantiate(prefab, WidgetRoot(), false);
    // The set starts empty for each prefab: two buttons of one window may not share a sprite, but
    // two windows may.
    std::set<const engine::Sprite*> seen;
    // Passing true includes inactive buttons, so those hidden until some later state are checked
    // as well.
    for (auto& button : go->GetComponentsInChildren<engine::Button>(true)) {
      auto image = button->gameObject()->GetComponent<engine::Image>();
      // Buttons without an image, or with one almost transparent at an alpha of 0.1 or less, show
      // no shape of their own and are skipped.
      if (!image || image->color().a <= 0.1f) continue;
      ASSERT_NE(image->sprite(), nullptr) << path << "/" << button->gameObject()->name;
      // The insertion reports false when the sprite is already in the set, which means an earlier
      // button of this prefab uses it.
      EXPECT_TRUE(seen.insert(image->sprite().get()).second) << path << "/" << button->gameObject()->name;
    }
    engine::DestroyImmediate(go.get());
  }
  ExpectNoErrors();
}

}  // namespace
