// The weekly challenge's tutorial in a real level at the unlock level: three of the week's items are seeded,
// a second after the start one more is thrown in as the guide's target, the guide shows, a tap elsewhere is
// refused, and a tap on the target collects it and finishes the guide (no soft-lock).
#include <gtest/gtest.h>

#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLevelFixture.h"
#include "triplematch/TMatchTableTesting.h"
#include "triplematch/WeeklyChallengeSystem.h"

namespace {
using namespace tmatch_testing;
using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kWeeklyItem = 911;  // the level item of collect item 50301
constexpr int32_t kUnlockLevel = 15;  // the shipped unlock level, where the shipped guide row fires

class WeeklyChallengeGuideLevelTest : public TMatchLevelTest {
 protected:
  void SetUp() override {
    TMatchLevelTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    int64_t now = clock->NowUtcMs();
    std::string overlay = dataDir + "/overlay";
    WriteTable(overlay, "tmweeklychallenge_weeklychallenge",
               "[{\"Week\":10,\"RewardGroup\":1,\"CollectItemId\":50301,\"CollectItemRandomCnt\":[0],"
               "\"CollectItemRandomCntBuff\":[0],\"StarTimeSec\":" + std::to_string(now - 1000) +
                   ",\"EndTimeSec\":" + std::to_string(now + 7LL * 86400000) + "}]");
    WriteTable(overlay, "tmweeklychallenge_weeklychallengereward",
               R"([{"RewardGroup":1,"Id":1,"CollectNum":10,"RewardId":50001,"RewardCnt":5}])");
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    Save()->SetMainLevel(kUnlockLevel);
    saved = TMatchGuideSubSystem::Served();
    TMatchGuideSubSystem::Served() = {[this](const TMatchGuideSubSystem::Guide& g) {
                                        shown.push_back(g.GuideId);
                                        open = true;
                                      },
                                      [this] { open = false; }, [this] { return open; }};
    TMatchGuideSubSystem::Instance();
    WeeklyChallengeSystem::ServerClockSynced = [] { return true; };
    weekly = std::make_shared<WeeklyChallengeSystem>();
    weekly->ToGlobal();
    weekly->Init();
    weekly->InitModel();
    Step(3.0f);
    ASSERT_EQ(Save()->WeeklyChallenge().CurWeekId(), 10);
  }
  void TearDown() override {
    weekly->Release();
    WeeklyChallengeSystem::ServerClockSynced = nullptr;
    TMatchGuideSubSystem::Served() = saved;
    TMatchLevelTest::TearDown();
  }
  static StorageTMatch* Save() { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTMatch>(); }
  // Frames of the level with the mode's weekly system ticked beside it, as the mode host does.
  void Step(float seconds, float dt = 1.0f / 60.0f) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) {
      Frame(dt);
      weekly->Update(dt);
    }
  }
  void EnterUnlockLevel() {
    auto layout = std::make_shared<Layout>();
    layout->Id = 9001;
    layout->LevelType = 1;
    layout->TargetItemId = {101};
    layout->TargetItemCnt = {6};
    layout->NormalItemId = {102, 103};
    layout->NormalItemCnt = {6, 6};
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = kUnlockLevel;
    param->layoutCfg = layout;
    host = std::make_unique<TMatchSystem>();
    host->Enter(param);
    for (int i = 0; i < 200 && !IsCurrent(TMatchStateType::Play); ++i) Step(1.0f / 60.0f);
    ASSERT_TRUE(IsCurrent(TMatchStateType::Play));
  }
  // A tappable item of the layout's own, not the week's.
  bool OtherItem(engine::Vector2& at, std::shared_ptr<TMatchBaseItem>& which) const {
    for (const auto& item : TMatchItemSystem::Instance()->Items())
      if (item->Id() != kWeeklyItem && PointOf(item->Id(), at, &which)) return true;
    return false;
  }
  int InScene(int32_t id) const {
    int n = 0;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) n += item->Id() == id && item->OperState() == OperStateType::Scene;
    return n;
  }

  std::shared_ptr<WeeklyChallengeSystem> weekly;
  TMatchGuideSubSystem::Window saved;
  std::vector<std::string> shown;
  bool open = false;
};

TEST_F(WeeklyChallengeGuideLevelTest, TheTutorialItemCanBePickedAndFinishesTheGuide) {
  EnterUnlockLevel();
  EXPECT_EQ(InScene(kWeeklyItem), 3) << "a drawn 0 becomes 3 while the tutorial is due";
  Step(0.5f);
  EXPECT_TRUE(shown.empty()) << "no guide before its target is in the scene";
  Step(3.0f);  // the tutorial item is thrown in a second after the start, and the pile settles
  EXPECT_EQ(InScene(kWeeklyItem), 4);
  EXPECT_EQ(weekly->CurCollectItemId, kWeeklyItem);
  ASSERT_EQ(shown, std::vector<std::string>{"GUIDE_123"});
  auto* guide = TMatchGuideSubSystem::Instance();
  ASSERT_TRUE(guide->IsShowingGuide());
  auto* target = guide->GetTarget(GuideTargetType::MatchItemWeeklyChallenge, std::to_string(kWeeklyItem));
  ASSERT_NE(target, nullptr) << "found under the key the hit test looks up";

  // Any other item is refused while the guide shows.
  engine::Vector2 other;
  std::shared_ptr<TMatchBaseItem> which;
  ASSERT_TRUE(OtherItem(other, which));
  TapAt(other);
  EXPECT_EQ(which->OperState(), OperStateType::Scene);
  EXPECT_TRUE(guide->IsShowingGuide());

  // The target itself: its screen point, as a finger finds it.
  engine::Vector3 s = Cam()->WorldToScreenPoint(target->position());
  TapAt(engine::Vector2(s.x, s.y));
  Step(1.0f);
  EXPECT_FALSE(guide->IsShowingGuide()) << "the guide finishes on its target";
  EXPECT_FALSE(open);
  EXPECT_TRUE(guide->IsFinished("GUIDE_123", true));
  EXPECT_TRUE(Save()->Guide().GuideFinished().ContainsKey("GUIDE_123")) << "kept in the save";
  EXPECT_EQ(InScene(kWeeklyItem), 3) << "the target went to the collector";
  // The week's item is taken out on its own once it lands, counted for the week.
  const auto& taken = TMatchItemSystem::Instance()->CollectItems();
  EXPECT_TRUE(std::any_of(taken.begin(), taken.end(), [](const auto& item) { return item->Id() == kWeeklyItem; }));

  // The level plays on: any item can be picked again.
  ASSERT_TRUE(OtherItem(other, which));
  TapAt(other);
  Step(0.5f);
  EXPECT_NE(which->OperState(), OperStateType::Scene);
}

}  // namespace
