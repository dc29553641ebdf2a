// The level-start boost button: locked below its level, the count / tick / buy looks, a tap that switches
// the stored boost or asks to buy, and an unlimited period that ignores taps and ends by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "engine/ui/Screen.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UIBuyPropsController.h"
#include "ui/triplematch/UITMatchBoostItem.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kLighting = 50014;

// The button is built by hand instead of loaded: the fixture makes the children under fixed names,
// adds the component, and then reads the outcome from which children are active and from the
// stored boost.
class UITMatchBoostItemTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    engine::Screen::SetResolution(1080, 1920);
    UIManager::Instance()->Init();
    button = engine::GameObject::Create("Lighting");
    button->AddComponent<engine::Button>();
    // These are the names the tests look up, so a renamed child has to change here too.
    for (const char* child : {"NumberTag", "CheckTag", "BuyTag", "Icon", "Lock", "InfiniteTag", "TagImage", "Countless"})
      Child(button.get(), child);
    Child(Find("NumberTag"), "NbText")->AddComponent<engine::Text>();
    Child(Find("Lock"), "LockText")->AddComponent<engine::Text>();
    Child(Find("TagImage"), "Text")->AddComponent<engine::Text>();
    // Added last, when the children and their texts already exist. The pointer is only borrowed;
    // the button object has to outlive it.
    item = button->AddComponent<UITMatchBoostItem>().get();
  }
  // The local reference ends with the call, so it is the parent that has to keep the child alive
  // for the returned pointer to stay usable.
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    auto go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go.get();
  }
  engine::GameObject* Find(const char* path) const { return button->transform()->Find(path)->gameObject(); }
  bool Shown(const char* path) const { return Find(path)->activeSelf(); }
  std::string TextOf(const char* path) const { return Find(path)->GetComponent<engine::Text>()->text(); }
  // The shown tags among count, tick and buy.
  std::string Look() const {
    // Joins the active tags with "+" in the fixed order of the list, whatever order they were
    // switched on in; with count and buy shown it gives "NumberTag+BuyTag". Lock, Icon and
    // Countless are left out and need their own check.
    std::string look;
    for (const char* tag : {"NumberTag", "CheckTag", "BuyTag", "TagImage"})
      if (Shown(tag)) look += std::string(look.empty() ? "" : "+") + tag;
    return look;
  }
  // Fires the click handlers directly, without a pointer hitting the button, so a tap that must do
  // nothing has to be refused by the handlers.
  void Tap() { button->GetComponent<engine::Button>()->onClick.Invoke(); }
  bool On() { return Get<StorageTMatch>()->LevelBoost().UseLighting(); }

  engine::Ref<engine::GameObject> button;
  UITMatchBoostItem* item = nullptr;
};

TEST_F(UITMatchBoostItemTest, BelowItsLevelTheButtonIsLockedAndTapsDoNothing) {
  Get<StorageTMatch>()->SetMainLevel(7);  // lightning opens at 8
  // Two are held, so the refusal can come only from the level: 7 is one short of 8.
  ItemModel::Instance()->Add(kLighting, 2);
  item->Init(kLighting);
  EXPECT_TRUE(Shown("Lock"));
  EXPECT_FALSE(Shown("Icon"));
  EXPECT_EQ(TextOf("Lock/LockText"), "Lv.8");
  Tap();
  EXPECT_FALSE(On());
}

TEST_F(UITMatchBoostItemTest, TapsSwitchTheStoredBoostAndWithNoneHeldAskToBuy) {
  Get<StorageTMatch>()->SetMainLevel(20);
  ItemModel::Instance()->Add(kLighting, 1);
  item->Init(kLighting);
  EXPECT_EQ(Look(), "NumberTag");
  EXPECT_EQ(TextOf("NumberTag/NbText"), "1");
  Tap();
  EXPECT_TRUE(On());
  EXPECT_EQ(Look(), "CheckTag");
  Tap();
  EXPECT_FALSE(On());

  // Switched on with the count gone: the buy tag alone, and a tap asks to buy instead of switching off.
  Tap();
  // Spending the item takes the count to 0 but leaves the stored boost on. The test then refreshes
  // the button itself before it reads the look.
  ItemModel::Instance()->Cost(kLighting, 1);
  item->RefreshBoostItem();
  EXPECT_EQ(Look(), "BuyTag");
  Tap();
  EXPECT_TRUE(On());
  auto* buy = UIManager::Instance()->GetOpenedWindowByPath(UIBuyPropsController::Path);
  ASSERT_NE(buy, nullptr) << "the buy-props window opened";
  // The window must be offering this boost, not merely be open.
  EXPECT_EQ(dynamic_cast<UIBuyPropsController*>(buy)->m_data.inItem.Id, kLighting);
}

TEST_F(UITMatchBoostItemTest, AnUnlimitedBoostIgnoresTapsAndGoesBackToItsCountWhenItEnds) {
  Get<StorageTMatch>()->SetMainLevel(20);
  // The duration is in seconds: 90 of them are over once the clock has moved 91000 ms.
  ItemModel::Instance()->AddDuration(kLighting, 90, false);
  item->Init(kLighting);
  EXPECT_EQ(Look(), "TagImage");
  EXPECT_TRUE(Shown("Countless"));
  Tap();
  EXPECT_FALSE(On());
  RunFrames(1);
  EXPECT_FALSE(TextOf("TagImage/Text").empty());
  clock->AdvanceMs(91000);
  RunFrames(1);
  // With none held and the boost off, count and buy show together; the buy tag stands alone only
  // while the boost is on.
  EXPECT_EQ(Look(), "NumberTag+BuyTag");
}
}  // namespace
