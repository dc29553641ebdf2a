// The mode's guides: which row a trigger picks, the wait for the target, who may finish a guide, what is
// remembered in memory and in the save, chained guides and the old "TMatchGuide" flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchGuideSubSystem.h"

namespace {

using Guide = TMatchGuideSubSystem::Guide;
using QuenlowSDK::Storage::StorageTMatch;
using QuenlowSDK::Storage::StorageTarv;

// Exercises the guide manager without real UI. Row builds a table row with just the fields a test
// needs, and the fixture feeds the rows to the manager while swapping its window for three
// callbacks that log "open <id>" and "close". A test triggers a guide, runs frames when the row
// waits for a target, then finishes it and compares the log, the save record and the analytics
// list. Guides() has to be called before the first trigger, because it is what connects the
// manager to the test's rows.
Guide Row(int32_t id, const std::string& guideId, GuideTrigger position, const std::string& param,
          std::vector<int32_t> targets = {}) {
  Guide g;
  g.Id = id;
  g.GuideId = guideId;
  g.TriggerPosition = static_cast<int32_t>(position);
  g.TriggerParam = param;
  g.TargetTypes = std::move(targets);
  return g;
}

class TMatchGuideSubSystemTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    saved = TMatchGuideSubSystem::Served();
    // The callbacks capture this fixture, while Served() is reached statically and outlives a
    // single test. The former window is therefore kept in `saved` and put back in TearDown;
    // otherwise later calls would reach a destroyed fixture.
    TMatchGuideSubSystem::Served() = {[this](const Guide& g) {
                                        events.push_back("open " + g.GuideId);
                                        open = true;
                                      },
                                      [this] {
                                        events.push_back("close");
                                        open = false;
                                      },
                                      [this] { return open; }};
  }
  void TearDown() override {
    TMatchGuideSubSystem::Served() = saved;
    StorageTest::TearDown();
  }
  // Hands the manager a lambda that returns `rows` by reference, so a test may still edit a row
  // after this call and before triggering it.
  TMatchGuideSubSystem* Guides() {
    auto* g = TMatchGuideSubSystem::Instance();
    g->guideList = [this]() -> const std::vector<Guide>& { return rows; };
    return g;
  }
  StorageTMatch* Save() { return Get<StorageTMatch>(); }

  TMatchGuideSubSystem::Window saved;
  std::vector<Guide> rows;
  std::vector<std::string> events;
  // Set and cleared by the open and close callbacks and read back by the third one, so the
  // manager's question whether the window is open gets an answer consistent with the log.
  bool open = false;
};

TEST_F(TMatchGuideSubSystemTest, SelectionTriesConditionedRowsFirstMatchesStarAndSkipsUnfinishedPreGuides) {
  Guide conditioned = Row(9, "GUIDE_9", GuideTrigger::LevelPrepareOpen, "3");
  conditioned.TriggerCondition = "HasBoost";
  Guide later = Row(2, "GUIDE_2", GuideTrigger::LevelPrepareOpen, "*");
  later.PreGuideId = "GUIDE_1";
  // The table order is deliberately 2, 5, 9, 1, 7. The expected lists put the conditioned row 9
  // first and the others by ascending Id, so a result in table order would fail.
  rows = {later, Row(5, "GUIDE_5", GuideTrigger::LevelPrepareOpen, "3"), conditioned,
          Row(1, "GUIDE_1", GuideTrigger::LevelPrepareOpen, "4"), Row(7, "GUIDE_7", GuideTrigger::MatchGameStart, "3")};
  auto* g = Guides();
  auto ids = [](const std::vector<const Guide*>& list) {
    std::vector<std::string> out;
    for (const auto* r : list) out.push_back(r->GuideId);
    return out;
  };
  // The list filters on position and parameter alone: GUIDE_9 is in it without a registered check,
  // and GUIDE_2 although GUIDE_1 is unfinished. FindMatchConfig applies those two tests afterwards
  // and takes the first row that passes.
  EXPECT_EQ(ids(g->FindMatchConfigList(GuideTrigger::LevelPrepareOpen, "3")),
            (std::vector<std::string>{"GUIDE_9", "GUIDE_2", "GUIDE_5"}));
  EXPECT_EQ(ids(g->FindMatchConfigList(GuideTrigger::LevelPrepareOpen, "")),
            (std::vector<std::string>{"GUIDE_9", "GUIDE_1", "GUIDE_2", "GUIDE_5"}))
      << "an empty parameter matches every row of the position";

  ASSERT_NE(g->FindMatchConfig(GuideTrigger::LevelPrepareOpen, "3"), nullptr);
  EXPECT_EQ(g->FindMatchConfig(GuideTrigger::LevelPrepareOpen, "3")->GuideId, "GUIDE_5")
      << "no check is registered for the condition, and GUIDE_2 waits for GUIDE_1";
  g->ConditionHandlers()["HasBoost"] = [] { return true; };
  EXPECT_EQ(g->FindMatchConfig(GuideTrigger::LevelPrepareOpen, "3")->GuideId, "GUIDE_9");
  // With the check still registered GUIDE_9 would win again and hide the next step, where
  // finishing GUIDE_1 frees GUIDE_2 to come ahead of GUIDE_5.
  g->ConditionHandlers().clear();
  Save()->Guide().GuideFinished().Set("GUIDE_1", "GUIDE_1");
  EXPECT_EQ(g->FindMatchConfig(GuideTrigger::LevelPrepareOpen, "3")->GuideId, "GUIDE_2");
  EXPECT_FALSE(g->CanTriggerGuide(GuideTrigger::GoldenPass, "1"));
  EXPECT_FALSE(g->Trigger(nullptr));
}

TEST_F(TMatchGuideSubSystemTest, TheWindowOpensOnceTheTargetIsRegisteredAndActive) {
  rows = {Row(1, "GUIDE_111", GuideTrigger::LevelPrepareOpen, "3", {11})};
  rows[0].TargetParams = {"50010"};
  auto* g = Guides();
  ASSERT_TRUE(g->Trigger(GuideTrigger::LevelPrepareOpen, "3"));
  // The save holds the row's Id from the trigger on, before any window is open; finishing the
  // guide sets it back to -1.
  EXPECT_EQ(Save()->Guide().GuidingId(), 1);
  RunFrames(5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(g->IsShowingGuide()) << "waiting for the target";
  auto button = engine::GameObject::Create("Boost");
  button->AddComponent<engine::RectTransform>();
  button->SetActive(false);
  g->RegisterTarget(GuideTargetType::LevelPrepareBoost, button->transform(), "50010");
  RunFrames(5);
  EXPECT_TRUE(events.empty()) << "an inactive target is waited for";
  button->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"open GUIDE_111"}));
  EXPECT_TRUE(g->IsShowingGuide());
  EXPECT_EQ(g->GetCurGuideId(), "GUIDE_111");
  EXPECT_EQ(g->GetTarget(GuideTargetType::LevelPrepareBoost, "50010"), button->transform());
  // A lookup needs both the type and the parameter to fit: "50011" finds nothing although a target
  // of that type is registered under "50010".
  EXPECT_EQ(g->GetTarget(GuideTargetType::LevelPrepareBoost, "50011"), nullptr);
  EXPECT_EQ(g->GetTarget(GuideTargetType::MatchBoost, ""), nullptr);
}

TEST_F(TMatchGuideSubSystemTest, OnlyTheMainTargetOrTheMaskFinishesAGuide) {
  Guide boost = Row(1, "GUIDE_112", GuideTrigger::MatchGameStart, "5", {12});
  boost.SaveFlag = true;
  boost.SaveGroup = "GUIDE_113,GUIDE_114";
  rows = {boost};
  auto* g = Guides();
  auto target = engine::GameObject::Create("Boost");
  g->RegisterTarget(GuideTargetType::MatchBoost, target->transform(), "50010");
  // Changed after the row was copied into `rows`, so it must be set on rows[0]; setting it on
  // `boost` would not reach the manager.
  rows[0].TargetParams = {"50010"};
  ASSERT_TRUE(g->Trigger(GuideTrigger::MatchGameStart, "5"));
  RunFrames(3);
  ASSERT_TRUE(g->IsShowingGuide());
  g->FinishCurrent(GuideTargetType::LevelPrepareBoost);
  EXPECT_TRUE(g->IsShowingGuide()) << "another target's touch leaves it";
  EXPECT_EQ(events.back(), "open GUIDE_112");
  g->FinishCurrent(GuideTargetType::MatchBoost);
  EXPECT_FALSE(g->IsShowingGuide());
  EXPECT_EQ(events.back(), "close");
  EXPECT_TRUE(g->IsFinished("GUIDE_112", true));
  // SaveFlag puts the guide's own id in the save, and SaveGroup is split at the comma, so this one
  // finish writes three keys.
  for (const char* id : {"GUIDE_112", "GUIDE_113", "GUIDE_114"}) EXPECT_TRUE(Save()->Guide().GuideFinished().ContainsKey(id)) << id;
  EXPECT_EQ(Save()->Guide().GuidingId(), -1);

  events.clear();
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_EQ(events, (std::vector<std::string>{"close"})) << "no guide current: the window is still closed";
}

TEST_F(TMatchGuideSubSystemTest, AFinishedGuideSendsTheAnalyticsEventItsRowNames) {
  Guide named = Row(1, "GUIDE_1", GuideTrigger::LevelPrepareOpen, "*");
  named.Bi = "GAME_EVENT_MATCH_ENTER_MAIN_UI";
  Guide unknown = Row(2, "GUIDE_2", GuideTrigger::MatchGameStart, "*");
  unknown.Bi = "NO_SUCH_EVENT";
  Guide none = Row(3, "GUIDE_3", GuideTrigger::LevelPrepareOpen, "2");
  rows = {named, unknown, none};
  auto* g = Guides();
  // The list may already hold events, so the checks compare against this starting size rather than
  // zero.
  size_t sent = QLBI::SentGameEvents().size();
  ASSERT_TRUE(g->Trigger(GuideTrigger::LevelPrepareOpen, "1"));
  EXPECT_TRUE(g->IsCanSendBI());
  g->FinishCurrent(GuideTargetType::None);
  ASSERT_EQ(QLBI::SentGameEvents().size(), sent + 1);
  EXPECT_EQ(static_cast<int>(QLBI::SentGameEvents().back().type), 136);
  EXPECT_EQ(QLBI::SentGameEvents().back().data, (std::vector<std::string>{"", "", "", ""}));
  ASSERT_TRUE(g->Trigger(GuideTrigger::MatchGameStart, "1"));
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_EQ(QLBI::SentGameEvents().size(), sent + 1) << "a name the enumeration lacks sends nothing";
  EXPECT_TRUE(LogContains("parse bi GameEventType error: NO_SUCH_EVENT"));
  // GUIDE_1 also matches "2" through its star, but it was finished above and is remembered, so the
  // choice falls to GUIDE_3, the row without a name.
  ASSERT_TRUE(g->Trigger(GuideTrigger::LevelPrepareOpen, "2"));
  EXPECT_FALSE(g->IsCanSendBI()) << "no name: nothing to send";
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_EQ(QLBI::SentGameEvents().size(), sent + 1);
}

TEST_F(TMatchGuideSubSystemTest, IgnoreCacheLetsAGuideComeBackAndTheCacheEmptiesAfterLevelOne) {
  Guide again = Row(1, "GUIDE_1", GuideTrigger::LevelPrepareOpen, "*");
  again.IgnoreCache = true;
  Guide once = Row(2, "GUIDE_2", GuideTrigger::MatchGameStart, "*");
  rows = {again, once};
  auto* g = Guides();
  ASSERT_TRUE(g->Trigger(GuideTrigger::LevelPrepareOpen, "9"));
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_TRUE(g->Trigger(GuideTrigger::LevelPrepareOpen, "9")) << "not kept in memory, not saved";
  g->FinishCurrent(GuideTargetType::None);
  ASSERT_TRUE(g->Trigger(GuideTrigger::MatchGameStart, "1"));
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_FALSE(g->Trigger(GuideTrigger::MatchGameStart, "1"));
  // GUIDE_2 has no SaveFlag, so its finish lives in memory alone. That is why emptying the cache
  // is enough to let it trigger again.
  EXPECT_FALSE(Save()->Guide().GuideFinished().ContainsKey("GUIDE_2"));
  g->ClearCacheFinishedGuide();
  EXPECT_TRUE(g->Trigger(GuideTrigger::MatchGameStart, "1"));
}

TEST_F(TMatchGuideSubSystemTest, AFinishedGuideChainsTheNextBeforeItsWindowCloses) {
  Guide first = Row(1, "GUIDE_131", GuideTrigger::GoldenPass, "1");
  // The chain runs through the GuideEnd position, with the finished guide's id as the parameter:
  // finishing GUIDE_131 triggers this row.
  Guide second = Row(2, "GUIDE_132", GuideTrigger::GuideEnd, "GUIDE_131", {29});
  Guide third = Row(3, "GUIDE_133", GuideTrigger::GuideEnd, "GUIDE_132");
  rows = {first, second, third};
  auto* g = Guides();
  auto bar = engine::GameObject::Create("Progress");
  g->RegisterTarget(GuideTargetType::GoldenPassProgress, bar->transform(), "");
  ASSERT_TRUE(g->Trigger(GuideTrigger::GoldenPass, "1"));
  EXPECT_EQ(events, (std::vector<std::string>{"open GUIDE_131"}));
  g->FinishCurrent(GuideTargetType::None);
  EXPECT_EQ(g->GetCurGuideId(), "GUIDE_132") << "chained at once";
  // GUIDE_132 is already current here, yet its window is not open: having a target, it waits for
  // frames even though that target was registered beforehand.
  EXPECT_EQ(events, (std::vector<std::string>{"open GUIDE_131", "close"}));
  RunFrames(2);
  EXPECT_EQ(events.back(), "open GUIDE_132") << "two frame ends later";

  // A chained guide without targets opens its window inside the finish; that window stays.
  g->FinishCurrent(GuideTargetType::GoldenPassProgress);
  EXPECT_EQ(events.back(), "open GUIDE_133");
  EXPECT_TRUE(g->IsShowingGuide());
}

TEST_F(TMatchGuideSubSystemTest, TheOldHomeFlagMarksItsGuidesFinishedAndNewNumbersAreAppended) {
  // The flag is a comma-separated list of bare numbers; each one counts as the guide "GUIDE_" plus
  // that number.
  Get<StorageTarv>()->SpecialFlag().Set("TMatchGuide", "101,102");
  auto* g = Guides();
  EXPECT_TRUE(g->IsFinished("GUIDE_101", true));
  EXPECT_TRUE(g->IsFinished("GUIDE_102", true));
  EXPECT_FALSE(g->IsFinished("GUIDE_103", true));
  // An empty list must leave the flag as it is; a stray comma would show up in the exact
  // comparison below.
  g->SaveGuideData({});
  g->SaveGuideData({"111", "112"});
  std::string flag;
  ASSERT_TRUE(Get<StorageTarv>()->SpecialFlag().TryGetValue("TMatchGuide", flag));
  EXPECT_EQ(flag, "101,102,111,112");
  Get<StorageTarv>()->SpecialFlag().Remove("TMatchGuide");
  // With the flag gone, the first save creates it without a leading comma.
  g->SaveGuideData({"121"});
  ASSERT_TRUE(Get<StorageTarv>()->SpecialFlag().TryGetValue("TMatchGuide", flag));
  EXPECT_EQ(flag, "121");
}

}  // namespace
