// The currency strip, the coupon window, the support conversation cells, the lobby touch block and
// the assets these find their elements in.
#include <gtest/gtest.h>

#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/RewardTesting.h"
#include "ui/windows/ContactUsMyCellController.h"
#include "ui/windows/ContactUsOtherCellController.h"
#include "ui/windows/CouponController.h"
#include "ui/windows/TMatchLayerBlockController.h"
#include "ui/windows/TopUIController.h"

namespace {

using ui_testing::kNow;
using ui_testing::RewardTest;

// Loads shipped prefabs or opens windows through UIManager, drives them with wallet changes,
// events, data or taps, then runs frames and reads back texts, sprites and animator states. The
// tests check the assets and the controllers together: a controller finds its elements by path, so
// renaming a child in a prefab can break code that still compiles. UserData, EventDispatcher,
// UIManager and TopUIController::InsUi are reached as shared instances, so the order of steps
// within a test matters.
class SmallSharedWindowsTest : public RewardTest {
 protected:
  // Returns null when the prefab does not load, so callers assert on the result before they touch
  // its transform. The new object hangs under the fixture's WidgetRoot.
  engine::Ref<engine::GameObject> Instance(const std::string& path) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
    return prefab ? engine::Instantiate(prefab, WidgetRoot(), false) : nullptr;
  }
  static void Send(std::shared_ptr<Framework::BaseEvent> e) {
    Framework::EventDispatcher::Instance()->DispatchEvent(std::move(e));
  }
};

TEST_F(SmallSharedWindowsTest, AssetsHaveTheChildrenTheirCodeFinds) {
  // One prefab and the child paths it must hold, relative to its root. An empty list still checks
  // that the prefab loads and that its buttons have sprites.
  struct Case {
    std::string path;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"Prefabs/UI/Common/UIGetReward", {"Root/RewardGroup", "Root/TapButton", "Root/Title", "Root/TextHint",
                                         "Root/vfx_BoxReward_001"}},
      {"Prefabs/UI/Common/RewardItem", {"Icon", "Text", "InfiniteGroup/Icon", "InfiniteGroup/IconInfinite",
                                        "InfiniteGroup/Text", "InfiniteGroup/TextCenter"}},
      {"Prefabs/UI/TimeLimitPass/TipReward", {"Root", "Root/RewardGroup/Slot4/QuantityText", "Root/RewardGroup/Slot4/Icon"}},
      {"Prefabs/UI/TMatch/UIItem/ItemBar", {"BgImage", "BgImage/Icon", "BgImage/Icon/Infinity", "BgImage/btnAdd",
                                            "BgImage/textCount"}},
      {"Prefabs/UI/Common/TopUI", {"TopUILayout/TopCoinUI/CoinIcon", "TopUILayout/TopCoinUI/CoinText",
                                   "TopUILayout/TopDiamondsUI/DiamondsText", "TopUILayout/TopDiamondsUI/TopDiamondsBT",
                                   "TopUILayout/TopDiamondsUI/DiamondsIcon"}},
      {"Prefabs/UI/Common/Coupon", {"Coupon/Title", "Coupon/Text", "Coupon/goods/Content", "Coupon/Button"}},
      {"Prefabs/UI/Common/CouponGiftbagReward", {"Text", "Image"}},
      {"Prefabs/UI/Home/ContactUsMyCell", {"DiglogBox/UIBg/Text", "DiglogBox/UIBg/Time"}},
      {"Prefabs/UI/Home/ContactUsOtherCell", {"DiglogBox/UIBg/Text", "DiglogBox/UIBg/Time"}},
      {"Prefabs/UI/TMatch/UITMatchCommon/TMatchLayerBlock", {}},
      {"Effect/Prefabs/ep_UI_RewardGroupAppear", {}},
  };
  for (const auto& c : cases) {
    auto go = Instance(c.path);
    ASSERT_NE(go, nullptr) << c.path;
    for (const auto& child : c.children) EXPECT_NE(go->transform()->Find(child), nullptr) << c.path << "/" << child;
    // Every button has its own drawn shape.
    for (auto& button : go->GetComponentsInChildren<engine::Button>(true)) {
      // The search above includes inactive buttons. An image with alpha of 0.1 or less is exempt
      // from needing a sprite, because a button may be just an invisible tap area.
      auto image = button->gameObject()->GetComponent<engine::Image>();
      if (image && image->color().a > 0.1f) {
        EXPECT_NE(image->sprite(), nullptr) << c.path << "/" << button->gameObject()->name;
      }
    }
    // Each instance goes before the next is made, so no two prefabs of the table are alive
    // together.
    engine::DestroyImmediate(go.get());
  }
  ExpectNoErrors();
}

TEST_F(SmallSharedWindowsTest, TheStripShowsTheWalletAndAnimatesOnlyGains) {
  // The wallet is filled before the strip exists, so the first texts must come from the strip
  // reading the wallet, not from a change event.
  UserData::Instance()->SetRes(ResourceId::Diamond, 20);
  UserData::Instance()->SetRes(ResourceId::Coin, 300);
  auto go = Instance("Prefabs/UI/Common/TopUI");
  ASSERT_NE(go, nullptr);
  // The strip publishes itself in InsUi while it is being instantiated; the pointer is read here
  // before a frame has run.
  auto* strip = TopUIController::InsUi.get();
  ASSERT_NE(strip, nullptr);
  RunFrames(2);
  EXPECT_EQ(strip->DiamondText->text(), "20");
  EXPECT_EQ(strip->CoinText->text(), "300");
  EXPECT_NE(strip->CoinImage->sprite(), nullptr);

  // This event is sent by hand and leaves the wallet at 20. The strip must show the event's own
  // number, 15, and a negative change must not start the gain animation.
  Send(std::make_shared<Framework::DiamondChangedEventd>(15, -5));
  RunFrames(2);
  EXPECT_EQ(strip->DiamondText->text(), "15");
  EXPECT_FALSE(strip->AnimatorDiamond->GetCurrentAnimatorStateInfo(0).IsName("MainUI_Top_diamond"));
  // The wallet's own event: its current number is the count now held.
  UserData::Instance()->AddRes(ResourceId::Diamond, 10);
  // The wallet still held 20, so adding 10 gives 30. A strip that added the gain to its displayed
  // 15 would show 25.
  RunFrames(2);
  EXPECT_EQ(strip->DiamondText->text(), "30");
  EXPECT_TRUE(strip->AnimatorDiamond->GetCurrentAnimatorStateInfo(0).IsName("MainUI_Top_diamond"));

  // The false flag marks a change that displays ignore: neither the 999 nor the gain of 5 may
  // show, so the text stays at 300 and the animator stays out of its gain state.
  Send(std::make_shared<Framework::CoinChangedEvent>(999, 5, false));
  RunFrames(2);
  EXPECT_EQ(strip->CoinText->text(), "300") << "a coin change not meant for displays changes nothing";
  EXPECT_FALSE(strip->AnimatorCoin->GetCurrentAnimatorStateInfo(0).IsName("MainUI_Top_coin"));
  UserData::Instance()->AddRes(ResourceId::Coin, 50);
  RunFrames(2);
  EXPECT_EQ(strip->CoinText->text(), "350");
  EXPECT_TRUE(strip->AnimatorCoin->GetCurrentAnimatorStateInfo(0).IsName("MainUI_Top_coin"));

  strip->SetCoinUIActive(false);
  EXPECT_FALSE(go->transform()->Find("TopUILayout/TopCoinUI")->gameObject()->activeSelf());
  // Destroying the strip must also clear InsUi, or later users of the pointer would reach a dead
  // object. The coin change that follows would run the strip's handler if it were still
  // registered.
  engine::DestroyImmediate(go.get());
  EXPECT_EQ(TopUIController::InsUi.get(), nullptr);
  UserData::Instance()->AddRes(ResourceId::Coin, 1);
  RunFrames(2);  // nobody listens any more
}

// LinkMessage turns a server message into rich text in two ways: typed markup is made inert, and
// addresses are wrapped in link tags. Both must happen in a single pass, since escaping afterwards
// would break the links just made, and replacing address by address would wrap a shared prefix
// twice.
TEST_F(SmallSharedWindowsTest, SupportTextIsEscapedAndItsAddressesBecomeLinksInOnePass) {
  using Cell = ContactUsOtherCellController;
  struct Case {
    std::string message, markup;
  };
  // U+2060 is the word joiner, which has no width. Placed right after "<", it stops the text from
  // being read as a tag: "<b>" becomes "<", joiner, "b>" and still looks as typed.
  const std::string wj = "\u2060";
  // The third case sets two limits: the full stop that ends a sentence stays outside the link, and
  // a host without a dot, such as localhost, is not linked.
  const std::vector<Case> cases = {
      {"See https://help.example.org/faq?id=3 now", "See <a href=https://help.example.org/faq?id=3>https://help.example.org/faq?id=3</a> now"},
      {"No address here.", "No address here."},
      {"Visit http://a.example.com. Or http://localhost", "Visit <a href=http://a.example.com>http://a.example.com</a>. Or http://localhost"},
      // The first address begins the second: each is wrapped once, where it stands.
      {"http://a.example.com and http://a.example.com/x",
       "<a href=http://a.example.com>http://a.example.com</a> and <a href=http://a.example.com/x>http://a.example.com/x</a>"},
      {"<b>bold</b> <color=red>x</color>", "<" + wj + "b>bold<" + wj + "/b> <" + wj + "color=red>x<" + wj + "/color>"},
      {"<a href=http://evil.example.com>click</a>",
       "<" + wj + "a href=<a href=http://evil.example.com>http://evil.example.com</a>>click<" + wj + "/a>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cell::LinkMessage(c.message), c.markup) << c.message;

  // Shown: the link's text is the address, and server markup reads as typed.
  engine::Text* shown = nullptr;
  auto go = Instance("Prefabs/UI/Home/ContactUsOtherCell");
  ASSERT_NE(go, nullptr);
  UserComplainMessage message;
  message.set_message("<b>Hi</b> see http://help.example.org");
  // Creation times are in milliseconds: 3723004 is 3600000 + 120000 + 3000 + 4. The cell shows
  // whole seconds, so the last 4 are dropped.
  message.set_created_at(static_cast<uint64_t>(kNow + 3723004));  // 01:02:03.004 later
  go->GetComponent<Cell>()->SetData(nullptr, message);
  RunFrames(1);
  shown = go->GetComponent<Cell>()->MessageText.get();
  ASSERT_NE(shown, nullptr);
  std::string visible = shown->visibleText();
  // The visible text still carries the joiners, so they are removed before comparing. The erase
  // uses the string's size because the character takes several bytes in UTF-8.
  for (size_t at; (at = visible.find(wj)) != std::string::npos;) visible.erase(at, wj.size());
  EXPECT_EQ(visible, "<b>Hi</b> see http://help.example.org");
  EXPECT_EQ(go->GetComponent<Cell>()->TimeText->text(), "2025-12-31 01:02:03");
}

TEST_F(SmallSharedWindowsTest, ThePlayersCellShowsItsTextUnlinkedInLocalTimeOnce) {
  // The zone is set before SetData because the time text is made from it: kNow is midnight UTC,
  // which reads 09:00:00 in Tokyo.
  clock->SetZone("Asia/Tokyo");  // UTC+9, no summer time
  auto go = Instance("Prefabs/UI/Home/ContactUsMyCell");
  ASSERT_NE(go, nullptr);
  UserComplainMessage message;
  message.set_message("my order http://shop.example.com");
  message.set_created_at(static_cast<uint64_t>(kNow));
  auto* cell = go->GetComponent<ContactUsMyCellController>().get();
  cell->SetData(nullptr, message);
  RunFrames(1);
  EXPECT_EQ(cell->MessageText->text(), "my order http://shop.example.com");
  EXPECT_EQ(cell->TimeText->text(), "2025-12-31 09:00:00");
  // Later changes of the message are not shown.
  message.set_message("changed");
  // The same cell gets data a second time with a new text. It must keep the first, so a cell is
  // filled once and not reused for another message.
  cell->SetData(nullptr, message);
  RunFrames(1);
  EXPECT_EQ(cell->MessageText->text(), "my order http://shop.example.com");
}

TEST_F(SmallSharedWindowsTest, TheCouponListsItsItemsAndClosesAfterItsTween) {
  // The cast gives null both when the window did not open and when it carries another controller,
  // so the one assertion covers both.
  auto* coupon = dynamic_cast<CouponController*>(UIManager::Instance()->OpenWindow("Common/Coupon"));
  ASSERT_NE(coupon, nullptr);
  coupon->SetData({{201, 100}, {302, 7200}, {101, 5}}, "Spring gift", "");
  ASSERT_EQ(coupon->ContentNode->childCount(), 3);
  std::vector<std::string> texts;
  for (int32_t i = 0; i < 3; ++i) texts.push_back(TextAt(coupon->ContentNode->GetChild(i), "Text")->text());
  // Items keep the order they were given. Plain counts show as they are, while the 7200 of item
  // 302 goes through ParseRewardNumText as infinity_energy.
  EXPECT_EQ(texts, (std::vector<std::string>{"100", UserData::ParseRewardNumText(ResourceId::infinity_energy, 7200), "5"}));
  EXPECT_EQ(coupon->TitleText->text(), "Spring gift");
  EXPECT_EQ(coupon->DescText->text(), "") << "an empty description keeps the asset's";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0) << "the coupon window grants nothing";
  RunSeconds(0.5f);
  TapAt(coupon, "Coupon/Button");
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Coupon"), nullptr) << "the closing tween runs first";
  // One second is enough for the closing tween to end and for UIManager to drop the window from
  // its opened ones.
  RunSeconds(1.0f);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath("Common/Coupon"), nullptr);
}

TEST_F(SmallSharedWindowsTest, TheLobbyTouchBlockSwallowsTapsSilently) {
  auto* coupon = dynamic_cast<CouponController*>(UIManager::Instance()->OpenWindow("Common/Coupon"));
  ASSERT_NE(coupon, nullptr);
  RunSeconds(0.5f);
  // The block opens after the coupon, so it lies over the coupon's button. It must come up without
  // an opening animation or sound, so the player notices nothing.
  auto* block = TMatchLayerBlockController::Open();
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->EffectUIAnimation());
  EXPECT_FALSE(block->isPlayDefaultOpenAudio);
  TapAt(coupon, "Coupon/Button");
  // The tap and the wait match those that close the coupon in the test above, so a window still
  // open here means that the tap never reached its button.
  RunSeconds(1.0f);
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Coupon"), nullptr) << "the block caught the tap";
}

}  // namespace
