// Where windows place their parts on phones and tablets: a window's own currency bar below the counters of the
// top bars it opens over (home's lives, stars and coins; the level's moves, goals and icon), clear of the
// window's own panel and on the screen; a panel's strips inside the panel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/BoardPixels.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

using Box = std::array<float, 4>;

Box RectOf(engine::Transform* t) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

class WindowPlacesTest : public engine::testing::EngineTest {
 protected:
  // The prefab laid out on an inactive host the size of the window root, so that no controller wakes.
  engine::Transform* Lay(const std::string& asset, float w, float h) {
    auto prefab = engine::Resources::Load<engine::Prefab>(asset);
    EXPECT_TRUE(prefab) << asset;
    if (!prefab) return nullptr;
    auto host = engine::GameObject::Create("Host");
    host->SetActive(false);
    auto* rect = host->AddComponent<engine::RectTransform>().get();
    rect->SetSizeDelta(engine::Vector2(w, h));
    hosts_.push_back(host);
    return engine::Instantiate(prefab, host->transform())->transform();
  }
  void TearDown() override {
    for (auto& h : hosts_)
      if (h) engine::DestroyImmediate(h.get());
    EngineTest::TearDown();
  }
  std::vector<engine::Ref<engine::GameObject>> hosts_;
};

// The window root of a 16:9 and a 19.5:9 phone and a 4:3 tablet (the reference 1080x1920, matched halfway
// between width and height).
constexpr std::pair<float, float> kRoots[] = {{1080.0f, 1920.0f}, {978.0f, 2119.0f}, {1247.0f, 1663.0f}};

bool Inside(const Box& in, const Box& out) {
  return in[0] >= out[0] - 1 && in[1] >= out[1] - 1 && in[2] <= out[2] + 1 && in[3] <= out[3] + 1;
}

TEST_F(WindowPlacesTest, EachWindowsBarStandsBelowTheTopCountersAndClearOfItsPanel) {
  for (const auto& [w, h] : kRoots) {
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    std::vector<std::pair<std::string, Box>> counters;
    engine::Transform* home = Lay("Prefabs/UI/Home/UICurrencyGroup", w, h);
    engine::Transform* level = Lay("Prefabs/Match/TopUI", w, h);
    ASSERT_TRUE(home && level);
    for (const char* c : {"Root/EnergyButton", "Root/CoinButton", "Root/DiamondButton"})
      counters.push_back({std::string("home's ") + c, RectOf(home->Find(c))});
    for (const char* c : {"TopGroup/MovesGroup", "TopGroup/TargetGroup", "TopGroup/IconGroup"})
      counters.push_back({std::string("the level's ") + c, RectOf(level->Find(c))});
    struct Window {
      const char* asset;
      const char* bar;
      std::vector<const char*> panel;  // the parts the bar must not lie over
    };
    for (const Window& win : {Window{"Prefabs/UI/Match/UIMatchContinue", "CurrencyBarDiamondGroup", {"OutofMovesGroup", "Root"}},
                              Window{"Prefabs/UI/Match/UIInGameOffer", "CurrencyBarDiamondGroup", {"Root"}},
                              Window{"Prefabs/UI/Match/UIMatchBuyProps", "CurrencyBarDiamondGroup", {"Root"}},
                              Window{"Prefabs/UI/Home/UIMoreLives", "CurrencyBarDiamondGroup", {"Root1", "Root2"}}}) {
      engine::Transform* window = Lay(win.asset, w, h);
      ASSERT_NE(window, nullptr);
      engine::Transform* bar = window->Find(win.bar);
      ASSERT_NE(bar, nullptr) << win.asset;
      const Box b = RectOf(bar);
      const Box screen = RectOf(window);
      EXPECT_TRUE(b[0] >= screen[0] && b[2] <= screen[2] && b[3] <= screen[3]) << where << ": " << win.asset << "'s bar leaves the screen";
      std::vector<std::pair<std::string, Box>> others = counters;
      for (const char* part : win.panel) {
        ASSERT_NE(window->Find(part), nullptr) << win.asset << " " << part;
        const Box p = RectOf(window->Find(part));
        others.push_back({part, p});
        EXPECT_TRUE(p[1] >= screen[1] - 1 && p[3] <= screen[3] + 1) << where << ": " << win.asset << "'s " << part << " leaves the screen";
      }
      for (const auto& [name, o] : others) {
        const auto [across, down] = halvory::testing::Overlap(b, o);
        EXPECT_FALSE(across > 1 && down > 1) << where << ": " << win.asset << "'s bar lies over " << name << " by "
                                             << across << " x " << down;
      }
    }
  }
}

// The video shop's "Next rewards" strip lies inside its panel, under the list of rewards, and the panel's height
// on the screen.
TEST_F(WindowPlacesTest, TheVideoShopsNextRewardsStripLiesInsideItsPanelUnderTheList) {
  for (const auto& [w, h] : kRoots) {
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    engine::Transform* shop = Lay("Prefabs/UI/Shop/UIRVShop", w, h);
    ASSERT_NE(shop, nullptr);
    const Box panel = RectOf(shop->Find("Root/Bg")), strip = RectOf(shop->Find("BottomGroup"));
    const Box screen = RectOf(shop);
    EXPECT_TRUE(panel[1] >= screen[1] - 1 && panel[3] <= screen[3] + 1) << where << ": the panel leaves the screen";
    EXPECT_TRUE(Inside(strip, panel)) << where << ": the strip hangs out of the panel, " << strip[1] << " to " << strip[3]
                                      << " against " << panel[1] << " to " << panel[3];
    for (const char* list : {"Root/NextRewardMiddleGroup", "Root/NewHintMiddleGroup"}) {
      const auto [across, down] = halvory::testing::Overlap(strip, RectOf(shop->Find(list)));
      EXPECT_FALSE(across > 1 && down > 1) << where << ": the strip lies over " << list << " by " << down;
    }
  }
}

// A reward window's "Tap to continue" stands clear of what it shows and of the screen under it that a player
// reads: a finished mission's rewards and the home pass's golden ticket over home's bottom bars, the
// triple-match pass's golden ticket over the lobby's level and Play.
TEST_F(WindowPlacesTest, ARewardsTapHintStandsClearOfTheScreenUnderIt) {
  struct Hint {
    const char* window;
    const char* hint;
    std::vector<const char*> own;  // the window's reward and panel
    const char* under;
    std::vector<const char*> read;  // what the screen under it shows
  };
  const char* home = "Prefabs/UI/Home/UIMainGroup";
  const std::vector<const char*> homeBars = {"BottomGroup", "Root/BottomButtonGroup"};
  const Hint hints[] = {
      {"Prefabs/UI/Home/UIMissionChainpostpositionReward", "Root/TapButton/Hint", {"Root/TopGroup"}, home, homeBars},
      {"Prefabs/UI/Home/UIMissionChainPostPositionChestReward", "Root/TapButton/Hint", {"Root/TopGroup", "Root/MiddleGroup"}, home, homeBars},
      {"Activity/HVBattlePass/Prefabs/UIHVBattlePassBuyReward", "Root/Tap", {"Root/Panel"}, home, homeBars},
      {"Activity/TMBattlePass/Prefabs/UIBattlePassBuyReward", "Root/Tap", {"Root/Panel"},
       "Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", {"Root/LevelButton/LevelText", "Root/LevelButton/PlayButton"}},
  };
  for (const auto& [w, h] : kRoots) {
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    for (const Hint& hint : hints) {
      engine::Transform* window = Lay(hint.window, w, h);
      engine::Transform* under = Lay(hint.under, w, h);
      ASSERT_TRUE(window && under);
      ASSERT_NE(window->Find(hint.hint), nullptr) << hint.window;
      const Box tap = RectOf(window->Find(hint.hint));
      std::vector<std::pair<std::string, engine::Transform*>> others;
      for (const char* part : hint.own) others.push_back({part, window->Find(part)});
      for (const char* part : hint.read) others.push_back({std::string(hint.under) + " " + part, under->Find(part)});
      for (const auto& [name, t] : others) {
        ASSERT_NE(t, nullptr) << name;
        const auto [across, down] = halvory::testing::Overlap(tap, RectOf(t));
        EXPECT_FALSE(across > 1 && down > 1) << where << ": " << hint.window << "'s hint lies over " << name << " by " << down;
      }
    }
  }
}

// A pop-up the triple-match level preparation opens over itself lays its own close cross over the
// preparation's: a player sees one cross, the top one.
TEST_F(WindowPlacesTest, APopUpOverTheLevelPreparationCoversItsCloseCross) {
  for (const auto& [w, h] : kRoots) {
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    engine::Transform* prep = Lay("Prefabs/UI/TMatch/UITMatchMain/UILevelPreparation", w, h);
    ASSERT_NE(prep, nullptr);
    const Box below = RectOf(prep->Find("Root/Root1/BGGroup/CloseButton"));
    for (const auto& [asset, cross] : {std::pair{"Prefabs/UI/TMatch/UITMatchMain/UILevelPuffHelp", "Root/BGGroup/CloseButton"},
                                       std::pair{"Prefabs/UI/TMatch/UITMatchMain/UIOutLives", "Root/CloseButton"}}) {
      engine::Transform* popup = Lay(asset, w, h);
      ASSERT_TRUE(popup && popup->Find(cross)) << asset;
      const Box top = RectOf(popup->Find(cross));
      EXPECT_TRUE(Inside(below, top)) << where << ": " << asset << " leaves the preparation's cross at " << below[0] << ","
                                      << below[1] << " beside its own at " << top[0] << "," << top[1];
      EXPECT_TRUE(Inside(RectOf(popup->Find("Root")), RectOf(popup))) << where << ": " << asset << " leaves the screen";
    }
  }
}

// A full chest's "Open" in the triple-match lobby takes its bar's place under the chest's picture, clear of the
// picture and of the level's Play.
TEST_F(WindowPlacesTest, AFullChestsOpenTakesItsBarsPlaceUnderThePicture) {
  for (const auto& [w, h] : kRoots) {
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    engine::Transform* lobby = Lay("Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", w, h);
    ASSERT_NE(lobby, nullptr);
    for (const char* chest : {"Root/ButtonStars", "Root/ButtonGradeBox"}) {
      engine::Transform* entrance = lobby->Find(chest);
      ASSERT_TRUE(entrance && entrance->Find("ClaimButton") && entrance->Find("BG")) << chest;
      const Box open = RectOf(entrance->Find("ClaimButton"));
      EXPECT_TRUE(Inside(RectOf(entrance->Find("BG")), open)) << where << ": " << chest << "'s bar shows beside its Open";
      for (const auto& [name, other] : {std::pair{"its picture", entrance}, std::pair{"the level", lobby->Find("Root/LevelButton")}}) {
        const auto [across, down] = halvory::testing::Overlap(open, RectOf(other));
        EXPECT_FALSE(across > 1 && down > 1) << where << ": " << chest << "'s Open lies over " << name << " by " << down;
      }
    }
  }
}

}  // namespace
