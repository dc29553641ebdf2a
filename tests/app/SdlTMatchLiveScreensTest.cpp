// The mode's lobby and its live features as the desktop back end draws them off-screen, reached from home by
// taps: the lobby at levels 1, 10 and 15 with its entrance columns, the shop under the coin bar, and a streak's
// level given up with the streak's window over it; the pictures are kept in the screenshot folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageTMatch.h"
#include "support/InputTesting.h"
#include "support/TMatchPlayerBot.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/triplematch/UITMatchStoreBase.h"
#include "economy/ItemModel.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/ScriptedStore.h"
#include "ui/removeads/UITMNoADSController.h"
#include "ui/triplematch/UIItemTop.h"
#include "progress/activity/TMWinStreak.h"
#include "monetisation/passes/TMBattlePass.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/widgets/table/TableView.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/level/TMatchEvents.h"

namespace {

using halvory::testing::TMatchPlayDriver;
using halvory::testing::TMatchRun;

class SdlTMatchLiveScreensTest : public halvory::testing::DrawnDecorationHome {
 protected:
  // A returning player with the mode open, at this main level, in the lobby.
  bool ToTheLobbyAt(int32_t level) {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);
    if (!LandHome()) return false;
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(level);
    int sinceTap = 60;
    return RunUntil([&] {
      if (Scene() == SceneType::TMLobby) return true;
      if (++sinceTap >= 60)
        if (auto at = TMatchPlayDriver::ButtonPoint(UINameConst::UIMainGroup, "Root/BottomButtonGroup/ButtonTM")) {
          engine::testing::Tap(*at);
          sinceTap = 0;
        }
      return false;
    }, 60 * 10) && (RunFrames(90), true);
  }
  static engine::Transform* In(const std::string& window, const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(window);
    return w ? w->transform()->Find(path) : nullptr;
  }
  // Lines that say a picture was asked of an atlas the game does not hold.
  size_t AtlasMisses() const {
    size_t n = 0;
    for (const auto& line : log) n += line.text.find("atlas list") != std::string::npos ? 1 : 0;
    return n;
  }
  // Each entrance the lobby's columns show lies inside its column, clear of the chests and the level button.
  void ExpectEntrancesClear(int32_t level) {
    int shown = 0;
    for (const char* column : {"Root/Left/LeftArea", "Root/Right/RightArea"}) {
      auto* view = In(UINameConst::UITMatchRoot, std::string(column) + "/Viewport");
      ASSERT_NE(view, nullptr) << column;
      const auto v = halvory::testing::ScreenRect(view);
      for (engine::Transform* entrance : view->Find("Content")->children()) {
        if (!entrance->gameObject()->activeInHierarchy()) continue;
        ++shown;
        const auto r = halvory::testing::ScreenRect(entrance);
        EXPECT_TRUE(r[0] >= v[0] - 1 && r[1] >= v[1] - 1 && r[2] <= v[2] + 1 && r[3] <= v[3] + 1)
            << "level " << level << ": " << entrance->gameObject()->name << " reaches out of " << column;
        for (const char* neighbour : {"Root/ButtonStars", "Root/ButtonGradeBox", "Root/LevelButton", "Root/WeekChallengeGroup"})
          halvory::testing::ExpectNoOverlap(entrance, In(UINameConst::UITMatchRoot, neighbour));
      }
    }
    std::printf("level %d: %d entrances\n", level, shown);
  }
};

TEST_F(SdlTMatchLiveScreensTest, AtLevel1TheLobbysEntrancesLieInTheirColumns) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(1));
  Shoot("tmatch-lobby-level-1");
  ExpectEntrancesClear(1);
  EXPECT_EQ(AtlasMisses(), 0u);
}

// Level 10 shows the most entrances: the streak, both remove-ads offers and the pass.
TEST_F(SdlTMatchLiveScreensTest, AtLevel10TheLobbysEntrancesLieInTheirColumns) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(10));
  Shoot("tmatch-lobby-level-10");
  ExpectEntrancesClear(10);
  EXPECT_EQ(AtlasMisses(), 0u);
}

TEST_F(SdlTMatchLiveScreensTest, AtLevel15TheLobbysEntrancesLieInTheirColumns) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(15));
  Shoot("tmatch-lobby-level-15");
  ExpectEntrancesClear(15);
  // The chests are pictures, not bare panels.
  for (const char* chest : {"Root/ButtonStars", "Root/ButtonGradeBox"}) {
    auto image = In(UINameConst::UITMatchRoot, chest)->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(image->sprite() && image->sprite()->texture) << chest << " has no picture";
  }
  EXPECT_EQ(AtlasMisses(), 0u);
}

TEST_F(SdlTMatchLiveScreensTest, TheShopDrawsEveryOfferFromItsAtlasUnderTheCoinBar) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6));
  auto* shop = UITMatchStoreController::Open();
  RunFrames(60);
  ASSERT_NE(shop, nullptr);
  Shoot("tmatch-shop");
  EXPECT_EQ(AtlasMisses(), 0u);
  for (const auto& views : {&shop->shopCoinItemViews, &shop->shopPackItemViews})
    for (const auto& view : *views) {
      auto* icon = view->Node() ? view->Node()->transform()->Find("Root/Icon") : nullptr;
      ASSERT_NE(icon, nullptr);
      EXPECT_TRUE(icon->gameObject()->GetComponent<engine::Image>()->sprite())
          << "offer " << view->Param().ItemData.shopCfg.Id << " has no picture";
    }
  auto* bar = In(UINameConst::UITMItemTop, "Root/Top");
  ASSERT_NE(bar, nullptr);
  halvory::testing::ExpectNoOverlap(In(UITMatchStoreController::Path, "Root/Title"), bar);
  halvory::testing::ExpectNoOverlap(In(UITMatchStoreController::Path, "Root/CloseButton"), bar);
  // The coin count stops short of its add button, up to six digits.
  auto* coins = In(UINameConst::UITMItemTop, "Root/Top/LayoutLeft/Left2");
  ASSERT_NE(coins, nullptr);
  engine::Transform *count = nullptr, *add = nullptr;
  for (const auto& t : coins->gameObject()->GetComponentsInChildren<engine::RectTransform>(true)) {
    if (t->gameObject()->name == "textCount") count = t.get();
    if (t->gameObject()->name == "btnAdd") add = t.get();
  }
  ASSERT_TRUE(count && add);
  auto words = count->gameObject()->GetComponent<engine::Text>();
  words->SetText("999,999");
  float right = -1e9f;
  for (const auto& g : words->GetGlyphs())
    if (g.visible) right = std::max(right, count->TransformPoint(engine::Vector3(g.topRight.x, g.topRight.y, 0)).x);
  engine::Vector3 corners[4];
  dynamic_cast<engine::RectTransform*>(add)->GetWorldCorners(corners);
  EXPECT_LE(right, corners[0].x) << "the count runs " << right - corners[0].x << " into the add button";
  // The list opens at its top: its first offer lies in the list's view.
  auto* view = In(UITMatchStoreController::Path, "Root/ShopScrollView/Viewport");
  ASSERT_NE(view, nullptr);
  const auto v = halvory::testing::ScreenRect(view);
  float top = -1e9f;
  for (const auto& views : {&shop->shopCoinItemViews, &shop->shopPackItemViews})
    for (const auto& offer : *views) top = std::max(top, halvory::testing::ScreenRect(offer->Node()->transform())[3]);
  EXPECT_LE(top, v[3] + 1) << "the first offer starts above the list's view (" << top << " over " << v[3] << ")";
}

// Bought in the lobby, an offer's coins are seen leaving the offer and landing on the bar's coin counter, which
// counts up as they land: a coin pack of the shop, then the remove-ads offer's bonus.
TEST_F(SdlTMatchLiveScreensTest, BoughtCoinsFlyFromTheOfferToTheCoinCounter) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6));
  monetisation_testing::ScriptedStore::Install({"halvory.tm.coin1", "halvory.tm.noads", "halvory.tm.noadsplus"});
  // The player has followed the lobby's pointer to the play button before: none lies over the offers.
  auto* guides = TMatchGuideSubSystem::Instance();
  for (int i = 0; i < 120; ++i, RunFrames(1))
    if (guides->IsShowingGuide()) guides->FinishCurrent(GuideTargetType::LobbyLevelButton);
  RunFrames(3);
  auto* top = dynamic_cast<UIItemTop*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMItemTop));
  ASSERT_NE(top, nullptr);
  auto* counter = In(UINameConst::UITMItemTop, "Root/Top/LayoutLeft/Left2");
  ASSERT_NE(counter, nullptr);
  auto shown = [counter] {
    for (const auto& text : counter->gameObject()->GetComponentsInChildren<engine::Text>())
      if (text->gameObject()->name == "textCount") return text->text();
    return std::string();
  };
  auto centre = [](engine::Transform* t) {
    const auto r = halvory::testing::ScreenRect(t);
    return engine::Vector2((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  };
  // Buys, then follows the first icon from where it leaves to the counter, which ends at `after`.
  auto follow = [&](const std::string& name, const std::function<void()>& buy, engine::Transform* from, int32_t after) {
    SCOPED_TRACE(name);
    const std::string before = shown();
    buy();
    bool left = false, shot = false;
    float start = -1.0f;
    for (int i = 0; i < 300 && shown() != TextFormat::Format("{0:N0}", after); ++i) {
      RunFrames(1);
      for (const auto& info : top->items) {
        if (!info.Using || !info.Item) continue;
        if (!left) {
          left = true;
          start = (centre(info.Item->transform()) - centre(from)).magnitude();
          EXPECT_EQ(shown(), before) << "the counter moved before the coins landed";
        }
        if (!shot && i >= 20) {
          Shoot(name);
          shot = true;
        }
      }
    }
    EXPECT_TRUE(left) << "no coin flew";
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 120.0f) << "the first coin left " << start << " px away from the offer";
    EXPECT_TRUE(shot);
    EXPECT_EQ(shown(), TextFormat::Format("{0:N0}", after));
    EXPECT_EQ(ItemModel::Instance()->GetNum(50001), after);
  };

  auto* shop = UITMatchStoreController::Open();
  RunFrames(60);
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(shop->shopCoinItemViews.empty());
  auto& pack = shop->shopCoinItemViews[0];
  const int32_t coins = ItemModel::Instance()->GetNum(50001);
  follow("tmatch-shop-coins-flying", [&] { pack->BuyOnClick(); }, pack->Node()->transform()->Find("Root/Icon"),
         coins + pack->Param().ItemData.shopCfg.ItemCnt[0]);
  engine::testing::PressKey(engine::KeyCode::Escape);
  for (int i = 0; i < 120; ++i, RunFrames(1))
    if (guides->IsShowingGuide()) guides->FinishCurrent(GuideTargetType::LobbyLevelButton);

  auto data = std::make_shared<UITmRemoveAdsData>();
  data->type = 1;
  auto* offer = UITMNoADSController::Open(data);
  RunFrames(60);
  ASSERT_NE(offer, nullptr);
  const int32_t more = ItemModel::Instance()->GetNum(50001);
  auto buy = TMatchPlayDriver::ButtonPoint(UINameConst::UITmRemoveAds, "Root/BuyButton");
  ASSERT_TRUE(buy.has_value());
  // The confirmation comes first, over a counter that has not moved; the coins fly once it is answered.
  follow("tmatch-noads-coins-flying", [&] {
    engine::testing::Tap(*buy);
    ASSERT_TRUE(RunUntil([] { return TMatchPlayDriver::IsOpen(UINameConst::UINotice); }, 120));
    RunFrames(40);
    Shoot("tmatch-noads-confirmed");
    EXPECT_EQ(shown(), TextFormat::Format("{0:N0}", more)) << "the counter moved behind the confirmation";
    auto ok = TMatchPlayDriver::ButtonPoint(UINameConst::UINotice, "Root/Button/Root");
    ASSERT_TRUE(ok.has_value());
    engine::testing::Tap(*ok);
  }, offer->transform()->Find("Root/MiddleGruop/Item2/Coin"), more + 500);
}

// The packaged pass and streak run from 2025 on; a clock inside them opens both.
constexpr int64_t kLiveOpsOpen = 1772323200000LL;  // 2026-03-01 00:00 UTC

// A level of a streak's challenge given up: the quit box warns first with the platforms reached, as the streak
// counts them, and then the streak's window opens over the level with its panel.
TEST_F(SdlTMatchLiveScreensTest, AStreakLevelGivenUpWarnsWithTheStreaksCountAndOpensTheStreakOverTheLevel) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  clock->SetUtcMs(kLiveOpsOpen);
  ASSERT_TRUE(ToTheLobbyAt(10));
  auto* streak = Activity::TMWinStreak::Model::Instance();
  ASSERT_TRUE(streak->IsValid()) << "the streak is not open";
  streak->StartChallenge();
  ASSERT_TRUE(streak->IsInChallenge());
  std::string warned, counted;
  int streakFrames = 0, adFrames = 0;
  const std::string quit = UISettlementInterruptController::Path;
  const TMatchRun run = TMatchPlayDriver(10, 1, [&] {
    RunFrames(1);
    if (auto* tip = In(quit, "Root/OtherGroup/WinStreakTip"); tip && tip->gameObject()->activeInHierarchy() && warned.empty()) {
      RunFrames(20);
      Shoot("tmatch-streak-quit");
      warned = tip->Find("Level/Text")->gameObject()->GetComponent<engine::Text>()->text();
    }
    // The interstitial the quit brings is closed first, as a player would.
    if (TMatchPlayDriver::IsOpen(UINameConst::UIDesktopAd)) {
      if (auto at = TMatchPlayDriver::ButtonPoint(UINameConst::UIDesktopAd, "Content/ButtonClose"); at && ++adFrames % 60 == 0)
        engine::testing::Tap(*at);
      return;
    }
    if (TMatchPlayDriver::IsOpen(UINameConst::UIWinStreakMain) && ++streakFrames == 60) {
      Shoot("tmatch-streak-over-level");
      counted = In(UINameConst::UIWinStreakMain, "Root/TopGroup/Levels/NumberText")->gameObject()->GetComponent<engine::Text>()->text();
      engine::testing::PressKey(engine::KeyCode::Escape);
    }
  }, {}, nullptr, [&](int64_t f) {
    if (f == 60) TMatch::Dispatch(TMatch::TMatchEventName::TIMEOUT);
    return false;
  }).Play();
  EXPECT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(counted, "0/7");
  EXPECT_EQ(warned, "1/7") << "the warning names the platform the player stands to lose";
  EXPECT_GE(streakFrames, 60);
}

// A player with six of the pass's rows claimed and points for the seventh and eighth: with the points already
// shown the pass opens with the first row to claim in view; with points earned since the last look, which the bar
// plays first, the list settles just past the points played.
TEST_F(SdlTMatchLiveScreensTest, ThePassOpensWithTheRowToClaimOrThePointsPlayedInView) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  clock->SetUtcMs(kLiveOpsOpen);
  ASSERT_TRUE(ToTheLobbyAt(10));
  auto* pass = TMBattlePass::Model::Instance();
  ASSERT_TRUE(pass->IsActivityOpened(true)) << "the pass is not open";
  const auto rows = pass->GetRewardsConfigList();
  ASSERT_GT(rows.size(), 12u);
  ASSERT_TRUE(pass->GetData());
  for (size_t i = 0; i < 6; ++i) pass->ClaimedSuccess(rows[i], 0);
  // The lobby's own guide of this level is done first, as a player would.
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::None);
  }
  ASSERT_FALSE(TMatchGuideSubSystem::Instance()->IsShowingGuide());
  struct Case {
    const char* name;
    size_t shownRow;  // the row whose points the pass last showed
    int32_t cellInView;
  };
  // With nothing to play the row to claim (cell 7) is in view; after the points played from row 5 to row 7 the
  // list lands just past them, on row 8 (cell 9).
  for (const Case& c : {Case{"tmatch-pass", 7, 7}, Case{"tmatch-pass-points-played", 5, 9}}) {
    SCOPED_TRACE(c.name);
    pass->GetData()->SetCollectPoint(rows[7].Point);
    pass->GetData()->SetLastShowPoint(rows[c.shownRow].Point);
    auto* w = UIBattlePassMainController::Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 600 && w->isShowingProAni; ++i) RunFrames(1);
    RunFrames(60);
    Shoot(c.name);
    auto* view = w->scrollView->GetComponent<engine::ScrollRect>()->viewRect();
    ASSERT_NE(view, nullptr);
    // The list's cell of a row is one past the row (the first cell is the track's head): row 6 is the first to claim.
    auto* cell = w->_tableView->GetCell(c.cellInView);
    ASSERT_NE(cell, nullptr) << "cell " << c.cellInView << " is not laid out";
    const auto r = halvory::testing::ScreenRect(cell->transform()), v = halvory::testing::ScreenRect(view);
    EXPECT_TRUE(r[1] >= v[1] - 1 && r[3] <= v[3] + 1) << "cell " << c.cellInView << " lies at " << r[1] << ".." << r[3]
                                                       << ", out of the list's view " << v[1] << ".." << v[3];
    w->CloseWindow(true);
    RunFrames(30);
  }
}

// Home's shop entrances in its right column are told apart by their pictures: each is drawn, none the same.
TEST_F(SdlTMatchLiveScreensTest, HomesShopEntrancesEachHaveTheirOwnPicture) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  clock->SetUtcMs(kLiveOpsOpen);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
  ASSERT_TRUE(storage->SaveToLocal() && storage->WaitForSaves());
  NewProcessOnTheSameData();
  engine::DrawList::Enable(true);
  ASSERT_TRUE(LandHome());
  RunFrames(120);
  Shoot("home-shop-entrances");
  std::set<std::string> pictures;
  for (const char* entrance : {"Root/RightGroup/ButtonRVShop", "Root/RightGroup/ButtonEndlessShop"}) {
    auto* button = In(UINameConst::UIMainGroup, entrance);
    ASSERT_NE(button, nullptr) << entrance;
    EXPECT_TRUE(button->gameObject()->activeInHierarchy()) << entrance << " is not shown";
    auto sprite = button->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite();
    ASSERT_TRUE(sprite) << entrance;
    EXPECT_TRUE(sprite->texture) << entrance << " has no picture";
    EXPECT_TRUE(pictures.insert(sprite->name).second) << entrance << " has the same picture as another entrance";
  }
}

// Home's mission-chain bar draws each reward it names: the lives of the chain's second mission as a heart, and
// the chest of its third as a chest.
TEST_F(SdlTMatchLiveScreensTest, TheMissionChainBarDrawsItsLivesAndChestRewards) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  struct Case {
    int32_t order;
    const char* reward;  // the node of the bar that shows it
    const char* picture;
  };
  // Home starts the first chain at its first mission; the player comes back further on in it.
  auto m3 = [] { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>(); };
  auto restart = [this] {
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);
    return LandHome();
  };
  m3()->SetPlayedLevelCount(30);
  ASSERT_TRUE(restart());
  ASSERT_EQ(m3()->CurMissionChainID(), 1);
  for (const Case& c : {Case{2, "Slider/RewardIcon/Icon", "icon_energy"}, Case{3, "Slider/RewardChest/Box", "chest_box"}}) {
    m3()->SetCurMissionChainOrder(c.order);
    ASSERT_TRUE(restart());
    RunFrames(120);
    Shoot("home-mission-chain-" + std::to_string(c.order));
    auto* part = UIMainGroupController::Instance->MissionChainPart();
    ASSERT_NE(part, nullptr) << "home shows no mission chain";
    auto* node = part->transform()->Find(c.reward);
    ASSERT_NE(node, nullptr) << c.reward;
    EXPECT_TRUE(node->gameObject()->activeInHierarchy()) << c.reward << " is not shown";
    auto image = node->gameObject()->GetComponent<engine::Image>();
    auto sprite = image->sprite();
    ASSERT_TRUE(sprite) << c.reward;
    EXPECT_EQ(sprite->name, c.picture);
    EXPECT_TRUE(sprite->texture) << c.picture << " is a plain placeholder";
    // In its own colours, not darkened by a tint, and so is the mission's goal beside it.
    for (engine::Image* shown : {image.get(), part->transform()->Find("Slider/TargetIcon")->gameObject()->GetComponent<engine::Image>().get()})
      EXPECT_TRUE(shown->color().r == 1.0f && shown->color().g == 1.0f && shown->color().b == 1.0f)
          << shown->gameObject()->name << " is tinted";
  }
}

}  // namespace
