// A reward cell filled from a shipped bonus row (its icon, count and the ribbon look of unlimited boosters), the
// bonus row as a reward, and the decoration analytics event of a confirmed style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/RewardItem.h"
#include "economy/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "network/proto/halvory_bi.pb.h"
#include "storage/StorageTestSupport.h"

namespace {

using namespace storage_testing;
using halvory_bi::BiEventHalvory;

// Fills cells through RewardItem and compares what they show with the bonus row behind them, then
// checks what two style confirmations leave in the BI queue. The fixture loads the shipped tables
// before each test, so the expected icons and counts come from the rows the cell is filled from.
// Cell() builds a fresh object tree, and the static helpers look up its children by path to read
// visibility, text and sprite. The analytics test needs no cell and works on the queue of a
// singleton, which it empties first.
class RewardCellTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  }
  // A cell as the windows' templates have it: "Icon", "Text", "InfiniteGroup" with its own "Icon" and "Text".
  engine::Ref<engine::GameObject> Cell() {
    auto cell = engine::GameObject::Create("Cell");
    auto add = [](engine::GameObject* parent, const char* name, bool image) {
      auto go = engine::GameObject::Create(name);
      go->transform()->SetParent(parent->transform(), false);
      if (image)
        go->AddComponent<engine::Image>();
      else
        go->AddComponent<engine::Text>();
      return go;
    };
    add(cell.get(), "Icon", true);
    add(cell.get(), "Text", false);
    auto group = engine::GameObject::Create("InfiniteGroup");
    group->transform()->SetParent(cell->transform(), false);
    add(group.get(), "Icon", true);
    add(group.get(), "Text", false);
    return cell;
  }
  // Reads the child's own flag, so "InfiniteGroup" and the text inside it are checked apart. The
  // path must name an existing child, because the result of Find is used directly.
  static bool Shown(engine::GameObject* cell, const char* path) {
    return cell->transform()->Find(path)->gameObject()->activeSelf();
  }
  static std::string TextOf(engine::GameObject* cell, const char* path) {
    return cell->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text();
  }
  static std::shared_ptr<engine::Sprite> IconOf(engine::GameObject* cell, const char* path) {
    return cell->transform()->Find(path)->gameObject()->GetComponent<engine::Image>()->sprite();
  }
};

TEST_F(RewardCellTest, ACellShowsItsBonusAsIconAndCountOrAsTheRibbonOfAnUnlimitedBooster) {
  // Shipped bonuses: 1 is 50 gold, 7 is one star, 34 is 15 minutes of unlimited rockets.
  struct Case {
    int32_t bonus;
    bool infinite, count;
    const char* text;
  };
  // Bonus 7 is a single star, so its cell shows the icon without a number. Bonus 34 hides the
  // plain icon and count and shows the group with "15m" instead.
  for (const Case& c : {Case{1, false, true, "50"}, Case{7, false, false, ""}, Case{34, true, false, "15m"}}) {
    const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBonus(c.bonus);
    ASSERT_NE(row, nullptr) << c.bonus;
    ResData reward = row->ToResData();
    EXPECT_EQ(reward.id, row->rewardid);
    EXPECT_EQ(reward.num.Num(), row->num);

    auto cell = Cell();
    RewardItem(cell.get(), c.bonus);
    const auto rid = static_cast<ResourceId>(row->rewardid);
    EXPECT_EQ(Shown(cell.get(), "InfiniteGroup"), c.infinite) << c.bonus;
    EXPECT_EQ(Shown(cell.get(), "Icon"), !c.infinite) << c.bonus;
    EXPECT_EQ(Shown(cell.get(), "Text"), c.count) << c.bonus;
    if (c.infinite) {
      EXPECT_EQ(IconOf(cell.get(), "InfiniteGroup/Icon"),
                UserData::GetResourceIcon(rid, UserData::ResourceSubType::ForRibbon));
      EXPECT_TRUE(Shown(cell.get(), "InfiniteGroup/Text"));
      EXPECT_EQ(TextOf(cell.get(), "InfiniteGroup/Text"), c.text);
    } else {
      EXPECT_EQ(IconOf(cell.get(), "Icon"), UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
      if (c.count) { EXPECT_EQ(TextOf(cell.get(), "Text"), c.text); }
    }
  }
  auto cell = Cell();
  // The visible group proves that nothing was toggled: a known plain bonus, such as 1 or 7, would
  // have hidden it.
  RewardItem(cell.get(), 999999);  // no such bonus: the cell stays as it was
  EXPECT_TRUE(Shown(cell.get(), "InfiniteGroup"));
  // A null cell passes if the call simply returns.
  RewardItem(nullptr, 1);
}

TEST_F(RewardCellTest, AConfirmedStyleIsSentAsAPurchaseTheFirstTimeAndAsAChangeAfter) {
  auto* bi = QuenlowSDK::Network::BI::BIManager::Instance();
  // Events queued before this point would otherwise appear in the snapshot below.
  bi->ClearQueue();
  QLBI::SendDecorBI(1, 1, 10106, "10106_2", true);
  QLBI::SendDecorBI(1, 1, 10106, "10106_3", false);
  std::vector<BiEventHalvory::Decoration> sent;
  for (const auto& e : bi->QueueSnapshot()) {
    BiEventHalvory event;
    // Other events may share the queue. Protobuf can accept the bytes of a different message, so
    // the payload case is checked as well as the parse.
    if (event.ParseFromString(e.payload()) && event.payload_case() == BiEventHalvory::kDecoration)
      sent.push_back(event.decoration());
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].feature(), "purchase_style");
  EXPECT_EQ(sent[1].feature(), "change_style");
  EXPECT_EQ(sent[0].room_id(), 1u);
  EXPECT_EQ(sent[0].room_enter_time(), 1u);
  EXPECT_EQ(sent[0].room_item_id(), 10106u);
  EXPECT_EQ(sent[0].item_style_id(), "10106_2");
  EXPECT_EQ(sent[1].item_style_id(), "10106_3");
  EXPECT_EQ(sent[0].room_task_coin(), 0u) << "the other fields stay 0";
}

}  // namespace
