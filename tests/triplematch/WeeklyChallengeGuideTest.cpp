// The weekly tutorial in a level: at the unlock level the thrown-in item becomes the guide's target, the
// guide shows on it, only it can be picked, and picking it finishes the guide.
#include <filesystem>
#include <fstream>

#include "TMatchLevelFixture.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"

namespace tmatch_testing {
namespace {

void WriteTable(const std::string& dir, const std::string& name, const std::string& json) {
  auto path = std::filesystem::path(dir) / "Configs/TMatch/TMatchConfig" / (name + ".json");
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of the statement, so the table is complete on disk when
  // the function returns. Opening it truncates an earlier table of the same name.
  std::ofstream(path) << json;
}

// Runs a level beside a weekly system, with one guide row supplied by the test and a window
// replaced by a string. The weekly system must be started before the level is entered, as it seeds
// its items when the level is created.
class WeeklyChallengeGuideTest : public TMatchLevelTest {
 protected:
  void SetUp() override {
    TMatchLevelTest::SetUp();
    constexpr int64_t kT0 = 1767139200000;
    // One second into the week written below, so week 10 covers the clock.
    clock->SetUtcMs(kT0 + 1000);
    std::string overlay = dataDir + "/overlay";
    // The drawn counts are 0, so the weekly items in the level come from the tutorial's own rule.
    WriteTable(overlay, "tmweeklychallenge_weeklychallenge",
               "[{\"Week\":10,\"RewardGroup\":1,\"CollectItemId\":50301,\"CollectItemRandomCnt\":[0],"
               "\"CollectItemRandomCntBuff\":[0],\"StarTimeSec\":" + std::to_string(kT0) +
                   ",\"EndTimeSec\":" + std::to_string(kT0 + 604800000) + "}]");
    WriteTable(overlay, "tmweeklychallenge_weeklychallengereward",
               R"([{"RewardGroup":1,"Id":1,"CollectNum":10,"RewardId":50001,"RewardCnt":5}])");
    // Makes the level entered by the test the unlock level, where the tutorial is due.
    WriteTable(overlay, "tmatch_global", "[{\"WeeklyChallengeUnlcok\":" + std::to_string(kLevel) + "}]");
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    ItemModel::Instance()->InitCfg();
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(kLevel);
    // Served returns shared state that outlives the test. It is kept here and put back in
    // TearDown, since the callbacks below capture this fixture.
    saved = TMatchGuideSubSystem::Served();
    // The callbacks open, close and report the window. An open window is a non-empty id, so a
    // guide with an empty id would count as closed.
    TMatchGuideSubSystem::Served() = {[this](const TMatchGuideSubSystem::Guide& g) { opened = g.GuideId; },
                                      [this] { opened.clear(); }, [this] { return !opened.empty(); }};
    TMatchGuideSubSystem::Guide row;
    row.Id = 9;
    row.GuideId = "GUIDE_123";
    row.TriggerPosition = static_cast<int32_t>(GuideTrigger::MatchGameStart);
    row.TriggerParam = std::to_string(kLevel);
    row.TargetTypes = {15};
    row.TargetParams = {"0"};
    rows = {row};
    // The written return type makes the lambda hand out the member itself and not a copy, so rows
    // must stay alive while the guides are read.
    TMatchGuideSubSystem::Instance()->guideList = [this]() -> const std::vector<TMatchGuideSubSystem::Guide>& {
      return rows;
    };
    weekly = std::make_shared<WeeklyChallengeSystem>();
    weekly->ToGlobal();
    weekly->Init();
    weekly->InitModel();
    // Twelve updates of a quarter second let 3 s pass, so the timed checks have run before a level
    // starts.
    for (int i = 0; i < 12; ++i) weekly->Update(0.25f);
  }
  void TearDown() override {
    TMatchGuideSubSystem::Served() = saved;
    weekly->Release();
    TMatchLevelTest::TearDown();
  }
  std::shared_ptr<WeeklyChallengeSystem> weekly;
  TMatchGuideSubSystem::Window saved;
  std::vector<TMatchGuideSubSystem::Guide> rows;
  std::string opened;
};

TEST_F(WeeklyChallengeGuideTest, TheThrownInItemIsTheGuidesTargetAndPickingItFinishesTheGuide) {
  EnterLevel({101}, {3}, {102, 103}, {1, 1});
  auto count = [] {
    int n = 0;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) n += item->Id() == 301;
    return n;
  };
  EXPECT_EQ(count(), 3) << "a drawn 0 becomes 3 at the unlock level";
  // Sixty steps make one second, the delay before the extra item is thrown in. The weekly system
  // and the level advance together, so neither runs ahead of the other.
  for (int i = 0; i < 60; ++i) weekly->Update(1.0f / 60), Frame(1.0f / 60);
  EXPECT_EQ(weekly->CurCollectItemId, 301);
  EXPECT_EQ(count(), 4) << "one more thrown in a second after the start";
  RunFor(2.0f);
  EXPECT_EQ(opened, "GUIDE_123") << "the guide found its target";
  auto* guide = TMatchGuideSubSystem::Instance();
  ASSERT_TRUE(guide->IsShowingGuide());
  // The target is registered under the item's own id, although the guide row names "0" as its
  // parameter.
  auto* target = guide->GetTarget(GuideTargetType::MatchItemWeeklyChallenge, "301");
  ASSERT_NE(target, nullptr) << "under the key the hit test looks up";
  Tap(101);
  // A refused tap leaves the slots empty, or the first slot at 0.
  EXPECT_TRUE(SlotIds().empty() || SlotIds().front() == 0) << "another item cannot be picked during the guide";
  engine::Vector2 p;
  std::shared_ptr<TMatchBaseItem> which;
  // PointOf may return one of the three seeded items, which look the same by id. The loop below
  // swaps in the item whose transform is the guide's target.
  ASSERT_TRUE(PointOf(301, p, &which));
  // The thrown-in item; the other three are the seeded ones.
  for (const auto& item : TMatchItemSystem::Instance()->Items())
    if (item->Obj() && item->Obj()->transform() == target) which = item;
  // The tap point is projected from the target's position, as the point found above may belong to
  // another item.
  engine::Vector3 s = Cam()->WorldToScreenPoint(which->Obj()->transform()->position());
  TapAt(engine::Vector2(s.x, s.y));
  EXPECT_FALSE(guide->IsShowingGuide()) << "the pick finished the guide";
  EXPECT_TRUE(guide->IsFinished("GUIDE_123", true));
}

}  // namespace
}  // namespace tmatch_testing
