// The story table: trigger and finish-action parameters by type, repeated and unreadable rows.
#include <gtest/gtest.h>

#include "home/resources/StoryDataConfigManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

// Every test starts with SDK log capture in place, so the tests can check the messages the manager
// logs as well as the data it returns.
class StoryDataConfigManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  void TearDown() override {
    // Clearing the sink before the base teardown keeps SDK messages logged during that teardown
    // out of the capture.
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }
  // The manager is one shared instance, so each test loads its own table before reading and does
  // not depend on what another test left in it.
  StoryDataConfigManager* Stories() { return StoryDataConfigManager::Instance(); }
};

TEST_F(StoryDataConfigManagerTest, TheShippedStoriesParseEveryTriggerAndFindTheirCharacters) {
  Stories()->InitConfigs();
  ASSERT_TRUE(Stories()->IsLoaded());
  const auto& all = Stories()->GetAllStoryData();
  // An assert rather than an expect, because the lookups below go up to id 14 and are dereferenced
  // without a null check.
  ASSERT_EQ(all.size(), 14u);
  // Each node of the first room bought after the first two tells its own line.
  for (int32_t id = 8; id <= 14; ++id) EXPECT_EQ(Stories()->GetStoryDataConfig(id)->triggerData.RoomNodeID.size(), 1u) << id;
  // Vector equality also checks the order, so the ids must come out as the table lists them.
  EXPECT_EQ(Stories()->GetStoryDataConfig(3)->triggerData.RoomNodeID, (std::vector<int32_t>{10101, 10102}));
  EXPECT_EQ(Stories()->GetStoryDataConfig(3)->finishActionParam.next_story, 4);
  EXPECT_EQ(Stories()->GetStoryDataConfig(5)->triggerData.LevelID, 3);
  EXPECT_EQ(Stories()->GetStoryDataConfig(5)->finishActionParam.window_name, "Prefabs/UI/Activity/ActivityWindow");
  EXPECT_EQ(Stories()->GetStoryDataConfig(6)->triggerData.RoomResID, 101);
  EXPECT_EQ(Stories()->GetStoryDataConfig(7)->triggerData.RoomResID, 201);
  for (const auto& story : all) {
    EXPECT_NE(Stories()->GetNpcData(story->npc_id), nullptr) << story->id;
    // A next_id of 0 means no story follows, so only non-zero links have to resolve.
    if (story->next_id) {
      EXPECT_NE(Stories()->GetStoryDataConfig(story->next_id), nullptr) << story->id;
    }
  }
  // Counted after the lookups, so these two checks cover warnings and errors from reading the
  // stories as well as from loading them.
  EXPECT_EQ(CountLog(engine::LogType::Warning), 0u);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(StoryDataConfigManagerTest, ParametersAreReadByTheirTypeOnly) {
  Stories()->InitConfigsFromText(R"({"story":[
      {"id":1,"triggerType":2,"triggerParam":"101,102,103","skip":true,"en":"k1"},
      {"id":2,"triggerType":7,"triggerParam":"12","stepFinishActionType":5,"stepFinishActionParam":"Prefabs/UI/X"},
      {"id":3,"triggerType":1,"triggerParam":"not read","stepFinishActionType":0,"stepFinishActionParam":"nor this"},
      {"id":4,"triggerType":2,"triggerParam":"7"},
      {"id":5,"triggerType":4,"triggerParam":"three"},
      {"id":6,"stepFinishActionType":2,"stepFinishActionParam":""},
      {"id":1,"triggerType":0}],
    "npc":[{"npcid":1,"gender":1,"spine_name":"A","nameKey":"n"}]})");
  const auto* roomNode = Stories()->GetStoryDataConfig(1);
  // The last row repeats id 1 with triggerType 0 and no triggerParam, so finding three node ids
  // here shows that the first row is the one returned.
  EXPECT_EQ(roomNode->triggerData.RoomNodeID, (std::vector<int32_t>{101, 102, 103}));
  EXPECT_TRUE(roomNode->can_skip);
  EXPECT_EQ(roomNode->text_key, "k1");
  const auto* enter = Stories()->GetStoryDataConfig(2);
  EXPECT_EQ(enter->triggerData.RoomResID, 12);
  // Type 7 puts its 12 into RoomResID only; the other trigger fields keep their defaults.
  EXPECT_EQ(enter->triggerData.LevelID, 0);
  EXPECT_TRUE(enter->triggerData.RoomNodeID.empty());
  EXPECT_EQ(enter->finishActionParam.window_name, "Prefabs/UI/X");
  const auto* open = Stories()->GetStoryDataConfig(3);
  EXPECT_TRUE(open->triggerData.RoomNodeID.empty());
  // With stepFinishActionType 0 the text "nor this" is ignored, just as triggerType 1 ignores "not
  // read".
  EXPECT_EQ(open->finishActionParam.window_name, "");
  EXPECT_EQ(Stories()->GetStoryDataConfig(4)->triggerData.RoomNodeID, std::vector<int32_t>{7});

  // Unreadable parameters leave their rows out; a repeated id stays in the list, the map keeps the first.
  EXPECT_EQ(Stories()->GetStoryDataConfig(5), nullptr);
  EXPECT_EQ(Stories()->GetStoryDataConfig(6), nullptr);
  // Seven rows minus the rejected 5 and 6 leaves five, with the repeated id 1 counted twice.
  EXPECT_EQ(Stories()->GetAllStoryData().size(), 5u);
  EXPECT_EQ(Stories()->GetStoryDataConfig(1), roomNode);
  EXPECT_TRUE(LogContains("Story 5 got error"));
  EXPECT_TRUE(LogContains("Story 6 got error"));
  EXPECT_TRUE(LogContains("Story 1 got error"));
  // The count runs over the whole test so far, so adding a lookup above that logs a warning
  // changes this total.
  EXPECT_EQ(CountLog(engine::LogType::Warning), 6u);
  EXPECT_TRUE(LogContains("Can't get story config data 5"));

  // A damaged table is refused whole.
  for (const char* bad : {R"({"story":[]})", R"({"story":{},"npc":[]})", R"({"story":[{"id":"x"}],"npc":[]})", "[]"})
    EXPECT_ANY_THROW(Stories()->InitConfigsFromText(bad)) << bad;
  // A load that throws leaves the earlier table in place: the same five stories and, below, NPC 1,
  // although two of the bad texts carry an empty npc list.
  EXPECT_EQ(Stories()->GetAllStoryData().size(), 5u);
  EXPECT_NE(Stories()->GetNpcData(1), nullptr);
}

}  // namespace
