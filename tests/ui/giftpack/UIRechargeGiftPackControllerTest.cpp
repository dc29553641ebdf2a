// The recharge gift pack's window: a chain half bought shows its packs bought, on sale and locked with the bar
// at half; buying the pack on sale grows the bar and unlocks the next while buying and closing wait; the last
// pack shows the final reward; the back key closes it; and its texts fit in every language.
#include <gtest/gtest.h>

#include "config/hub/TMatchLevelConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/ui/Text.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "services/LocalizationManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "triplematch/TMatchModel.h"
#include "ui/RewardTesting.h"
#include "ui/giftpack/UIRechargeGiftPackController.h"
#include "ui/triplematch/UIItemBoxController.h"

namespace {

using Activity::TMRechargeGiftPack::Model;
using monetisation_testing::ScriptedStore;

// Sets up a running activity with its configuration, storage and download record, then reads the
// open window by object path. Packs are numbered from 1 in those paths, while the window's cells
// count from 0.
class UIRechargeGiftPackControllerTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
    IapDataConfigManager::Instance()->InitConfigs();
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(15);
    // All times are taken from the test clock in milliseconds; 86400000 is one day, so the
    // activity is under way with a day still to go.
    const int64_t now = clock->NowUtcMs();
    Model::Instance()->SetupFromServerData("gift-1", Model::kType, now, now + 86400000, now + 2 * 86400000, false, "",
                                           "", 0, "");
    auto record = std::make_shared<Activity::ActivityDownloadInfo>();
    // The record carries the same id as the activity set up above, which is what ties the two
    // together.
    record->ActivityId = "gift-1";
    Activity::Model::Instance()->AddDownloadRes("gift-1", record);
  }
  // Looks at the whole chain of parents, so a part inside a hidden group counts as hidden. A path
  // that does not exist counts as hidden too.
  static bool Shown(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // Returns a marker when the object or its text component is missing, so that a wrong path does
  // not look like an empty text.
  static std::string TextAt(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<none>";
  }
  static std::string Pack(int n, const std::string& part) { return "Root/GiftGroup/GiftPack_" + std::to_string(n) + "/" + part; }
  static float Bar(UIRechargeGiftPackController* w) {
    return w->transform()->Find("Root/Slider")->gameObject()->GetComponent<engine::Slider>()->value();
  }
  static bool Open() { return UIRechargeGiftPackController::Get() != nullptr; }
};

TEST_F(UIRechargeGiftPackControllerTest, BuyingThePackOnSaleUnlocksTheNextAndTheLastShowsTheFinalReward) {
  // Only the two products this test buys are scripted, packs 3 and 4.
  auto store = ScriptedStore::Install({"halvory.tm.recharge3", "halvory.tm.recharge4"});
  // Two packs are already bought, so the third is the one on sale. It is set before the window
  // opens, because the window's first look is taken from it.
  Model::Instance()->Storage()->SetBuyIndex(2);
  auto* w = UIRechargeGiftPackController::Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(0.6f);
  std::vector<int32_t> states;
  for (const auto& cell : w->Cells()) states.push_back(cell.State());
  // In the order of the packs: 2 is bought, 1 is on sale and 0 is locked.
  EXPECT_EQ(states, (std::vector<int32_t>{2, 2, 1, 0}));
  EXPECT_TRUE(Shown(w, Pack(1, "Bought")));
  EXPECT_TRUE(Shown(w, Pack(3, "NotBuy/BuyButton")));
  EXPECT_FALSE(Shown(w, Pack(3, "Bought")));
  EXPECT_TRUE(Shown(w, Pack(4, "NotBuy/LockButton")));
  EXPECT_FALSE(Shown(w, Pack(4, "NotBuy/BuyButton")));
  // Two of four packs bought give 2 / 4 = 0.5. The icon of a step already reached is gone, while
  // those of steps 3 and 4 are still there.
  EXPECT_FLOAT_EQ(Bar(w), 0.5f);
  EXPECT_FALSE(Shown(w, "Root/Slider/Icon2"));
  EXPECT_TRUE(Shown(w, "Root/Slider/Icon3"));
  EXPECT_TRUE(Shown(w, "Root/Slider/Icon4"));
  EXPECT_EQ(TextAt(w, "Root/Slider/Icon4/NumberText"), "x2000");
  EXPECT_FALSE(TextAt(w, "Root/TimeGroup/TimeText").empty());
  TapAt(w, Pack(4, "NotBuy/LockButton"));
  EXPECT_TRUE(Shown(w, "Root/FlyNum")) << "a locked pack says why";

  engine::Transform* icon = w->transform()->Find("Root/Slider/Icon3");
  ASSERT_NE(icon, nullptr);
  // The position is copied before the purchase, since the icon moves during the sequence.
  const engine::Vector3 from = icon->position();
  TapAt(w, Pack(3, "NotBuy/BuyButton"));
  EXPECT_EQ(store->asked, std::vector<std::string>{"halvory.tm.recharge3"});
  // The model moves on as soon as the purchase succeeds, while the window is still playing its
  // sequence; the bar and the packs catch up later.
  EXPECT_EQ(Model::Instance()->GetUnLockIndex(), 3);
  EXPECT_TRUE(w->IsPlayingAnimation());
  // The tap arrives while the sequence is running and must be dropped, or the window would go away
  // under its own animation.
  TapAt(w, "Root/CloseButton");
  EXPECT_TRUE(Open()) << "closing waits for the sequence";
  // Five seconds in, the icon has left its place but the sequence need not be over. The bar and
  // the packs are checked only after seven.
  RunSeconds(5.0f);
  EXPECT_FALSE(icon->position().x == from.x && icon->position().y == from.y)
      << "the unlocked step's icon flies to the next lock";
  RunSeconds(2.0f);
  EXPECT_FALSE(w->IsPlayingAnimation());
  // Three of four packs, 3 / 4 = 0.75.
  EXPECT_FLOAT_EQ(Bar(w), 0.75f);
  EXPECT_TRUE(Shown(w, Pack(3, "Bought")));
  EXPECT_TRUE(Shown(w, Pack(4, "NotBuy/BuyButton"))) << "the next pack is on sale";

  TapAt(w, Pack(4, "NotBuy/BuyButton"));
  EXPECT_TRUE(Model::Instance()->IsFinish());
  // The last purchase plays a sequence of its own, and the reward box is expected only after it.
  // The window stays open beneath the box, so its text can still be read.
  RunSeconds(7.0f);
  ASSERT_NE(UIManager::Instance()->GetOpenedWindow<UIItemBoxController>(), nullptr) << "the final reward's box";
  EXPECT_EQ(TextAt(w, "Root/TipsText"), "Completed! Enjoy your grand prize.");
}

TEST_F(UIRechargeGiftPackControllerTest, TheBackKeyClosesItAndItsTextsFitInEveryLanguage) {
  auto* texts = LocalizationManager::Instance();
  for (const char* locale : {"de", "en", "es", "fr", "pt"}) {
    // The language is set before the window opens, so that its texts are filled in that language.
    texts->current_locale = locale;
    auto* w = UIRechargeGiftPackController::Open();
    ASSERT_NE(w, nullptr) << locale;
    RunSeconds(0.6f);
    SCOPED_TRACE(locale);
    halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
    // Closing by the back key at the end of each pass is also what lets the next language start
    // with a fresh window.
    PressBack();
    RunSeconds(0.6f);
    EXPECT_FALSE(Open()) << locale;
  }
}

}  // namespace
