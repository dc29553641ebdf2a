// Every price and balance view of the home, level and lives windows shows the icon of the currency it takes or
// names: the icon drawn is the wallet's own icon of that resource, and a balance strip counts that resource.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/tables/MainDataConfigManager.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "home/model/HomeDataConfigManager.h"
#include "monetisation/EnergyRefillOffer.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "home/RoomTesting.h"
#include "ui/RewardTesting.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"
#include "ui/lives/UIMoreLivesController.h"
#include "ui/match3/UIMatchBuyPropsController.h"

namespace {

// Opens the windows that show a price or a balance and compares the sprite name at each icon's
// path with that of the wallet's icon for the expected resource. One table drives the test: a row
// opens or finds its window, names the icon's path and gives the resource id. Rows run in order
// and share windows, so some rely on an earlier row having opened theirs. The lookup helpers
// return descriptive text instead of null, which lets a missing node show up as a readable
// mismatch.
class PriceCurrencyTest : public room_testing::RoomTest<ui_testing::RewardTest> {
 protected:
  // Each failure has its own wording, and none equals the "<no icon>" that the wallet lookup
  // gives, so an icon missing on both sides cannot pass as a match.
  static std::string IconAt(UIWindow* w, const std::string& path) {
    auto* go = w ? w->FindObj(path) : nullptr;
    auto image = go ? go->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (!image) return "<no image at " + path + ">";
    return image->sprite() ? image->sprite()->name : "<no sprite at " + path + ">";
  }
  static std::string TextAt(UIWindow* w, const std::string& path) {
    auto* go = w ? w->FindObj(path) : nullptr;
    auto text = go ? go->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<no text at " + path + ">";
  }
  static std::string IconOf(ResourceId id) {
    auto sprite = UserData::GetResourceIcon(id);
    return sprite ? sprite->name : "<no icon>";
  }
  // Takes the expected resource from the room node's own cost, so the test follows the table if a
  // price changes currency.
  static int32_t Spent(const TableRoom_Node& row) { return row.GetCost()->ToResource(); }
};

TEST_F(PriceCurrencyTest, EachPriceShowsTheCurrencyItTakesAndEachStripTheBalanceItNames) {
  // An easily recognised balance that the strips must show at the end; the coin balance is set to
  // 1, so a strip counting the wrong resource would not read 726.
  DiamondModel::Instance()->SetDiamondNumber(726);
  UserData::Instance()->SetRes(ResourceId::Coin, 1);
  PrepareRoom(1);
  auto* deco = M().OpenHomeWindow<UIDecorationMainController>(UINameConst::UIDecorationMain, WindowArgs{true});
  ASSERT_NE(deco, nullptr);
  RunSeconds(1.2f);
  auto* tables = HomeDataConfigManager::Instance();
  // The stars and coins look apart: a star is not drawn as a coin.
  ASSERT_NE(IconOf(ResourceId::Coin), IconOf(ResourceId::Diamond));

  // The icon path and resource id are worked out while the table is built, before any window of
  // the table opens; only the open function runs later, once per row.
  struct Case {
    const char* view;
    std::function<UIWindow*()> open;  // opens the window showing the price
    std::string icon;                 // the icon's path in it
    int32_t spent;                    // the resource the price takes, or the strip counts
  };
  // A copy of the row, declared outside the table because the booster's open function refers to it
  // when the loop runs.
  const auto boost = *Quenlow::MainDataConfigManager::Instance()->GetBoost(1);
  // Filled in by the lives refill row and read by the row after it, so those two must keep their
  // order.
  UIWindow* lives = nullptr;
  // In these rows the Coin id stands behind what the views call stars, and Diamond behind what
  // they call coins. Rows that only look up an opened window must come after the row that opens
  // it: the list's star count after the list, the bar's coins after its stars, the booster strip
  // after the buy button.
  const std::vector<Case> cases = {
      {"the first node's bubble panel",
       [&]() -> UIWindow* {
         // The bubble's id and the table row used for the expected cost are both 10101; they have
         // to change together.
         deco->GuideClickBubble("10101");
         return deco;
       },
       "NodePurcharse/BuyGroup/BuyButton/PriceGroup/CoinImage", Spent(*tables->GetRoomNode(10101))},
      {"the decoration list's row",
       [&]() -> UIWindow* {
         // Clears the panel selected by the row before, then opens the list and gives it 0.6
         // seconds before its icon is read.
         deco->ResetCurrentSelectPanel();
         auto* list = M().OpenWindow(UINameConst::UINodesPanel);
         RunSeconds(0.6f);
         return list;
       },
       std::string(UIRoomDecorController::kContent) + "/ArtItemNormal10102/ButtonBuy/Icon",
       Spent(*tables->GetRoomNode(10102))},
      {"the list's star count", [&] { return M().GetOpenedWindowByPath(UINameConst::UINodesPanel); },
       "Root/TopGroup/StarButton/Root/Image", static_cast<int32_t>(ResourceId::Coin)},
      {"the home bar's stars",
       [&]() -> UIWindow* {
         // The opener is registered before the bar is asked for, and two frames run before the
         // window is looked up by its path.
         UICurrencyGroupWindow::RegisterOpener();
         CurrencyUtils::OpenBar();
         RunFrames(2);
         return M().GetOpenedWindowByPath(UINameConst::UICurrencyGroup);
       },
       "Root/CoinButton/Root/Image", static_cast<int32_t>(ResourceId::Coin)},
      {"the home bar's coins", [&] { return M().GetOpenedWindowByPath(UINameConst::UICurrencyGroup); },
       "Root/DiamondButton/Root/Image", static_cast<int32_t>(ResourceId::Diamond)},
      {"a booster's buy button",
       [&]() -> UIWindow* {
         auto* w = UIMatchBuyPropsController::Show(boost.id, nullptr);
         RunFrames(2);
         return w;
       },
       "Root/MiddleGroup/ButtonBuy/Icon", boost.costType},
      {"the booster window's strip", [&] { return M().GetOpenedWindowByPath(UIMatchBuyPropsController::Path); },
       "CurrencyBarDiamondGroup/Icon", static_cast<int32_t>(ResourceId::Diamond)},
      {"the lives refill",
       [&]() -> UIWindow* {
         lives = UIMoreLivesController::Show(nullptr);
         RunSeconds(0.6f);
         return lives;
       },
       "Root2/MiddleGroup/ButtonRefill/Icon", static_cast<int32_t>(EnergyRefillOffer::kCurrency)},
      {"the lives window's strip", [&] { return lives; }, "CurrencyBarDiamondGroup/Icon",
       static_cast<int32_t>(ResourceId::Diamond)},
  };
  for (const Case& c : cases) {
    // A null window ends the test at once, since later rows may depend on it, while a wrong icon
    // is only recorded and the loop goes on.
    UIWindow* w = c.open();
    ASSERT_NE(w, nullptr) << c.view;
    EXPECT_EQ(IconAt(w, c.icon), IconOf(static_cast<ResourceId>(c.spent))) << c.view;
  }
  // The strips count what they show.
  for (const char* window : {UIMatchBuyPropsController::Path.c_str(), UIMoreLivesController::Path.c_str()})
    EXPECT_EQ(TextAt(M().GetOpenedWindowByPath(window), "CurrencyBarDiamondGroup/Text"), "726") << window;
}

}  // namespace
