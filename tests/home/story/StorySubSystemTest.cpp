// The story triggers: match rules, one-time recording kept across a new run, group exclusion after a rebuild,
// and the finish actions with the end handler.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/tables/MainDataConfigManager.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StandInCalls.h"
#include "framework/core/WindowPort.h"
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"

using namespace storage_testing;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageNode;
using QuenlowSDK::Storage::StorageRoom;

namespace {

struct RecordingDialogue : Home::Story::IStoryDialogue {
  std::vector<int32_t> started;
  void StartStory(const StoryDataConfig& row) override { started.push_back(row.id); }
};

nlohmann::json Row(int id, int trigger, std::string param, int group = 0, int finish = 0, std::string finishParam = "",
                   int next = 0) {
  return {{"id", id},           {"next_id", next},     {"triggerType", trigger}, {"triggerParam", param},
          {"npc_id", 1},        {"en", "story_x"},     {"storyGroup", group},    {"stepFinishActionType", finish},
          {"stepFinishActionParam", finishParam}};
}

class StorySubSystemTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Start();
  }
  void Start() {
    InitManager();
    // The player's rooms, as home builds them: a node story reads ownership from the room model.
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
    RoomManager::Instance()->InitStorage();
    nlohmann::json story = nlohmann::json::array({
        Row(10, 2, "11,12"),                  // bought nodes 11 and 12
        Row(20, 7, "101", 3),                 // entering room 101, group 3
        Row(21, 7, "101", 3),                 // the same, same group
        Row(22, 7, "101"),                    // the same, no group
        Row(30, 4, "5", 0, 0, "", 31),        // level 5, a chain ending on row 31
        Row(31, 0, "", 0, 1),                 // reached only through row 30; ends with the name window
        Row(40, 8, "", 0, 3),                 // manual, review at the end
        Row(50, 5, "", 0, 5, ""),             // blueprint closed, activity window without a name
        Row(60, 1, "", 0, 0, "", 61),         // the first visit home, a chain ending on row 61
        Row(61, 0, "", 0, 1),                 // which asks for the name
    });
    nlohmann::json npc = nlohmann::json::array({{{"npcid", 1}, {"spine_name", "npc"}}});
    StoryDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"story", story}, {"npc", npc}}.dump());
    dialogue = std::make_shared<RecordingDialogue>();
    Stories()->SetDialogue(dialogue);
    Stories()->InitStoryTrigger();
  }
  StorySubSystem* Stories() { return StorySubSystem::Instance(); }
  void Own(int32_t node) {
    auto& rooms = Get<StorageMain>()->HomeData().Rooms();
    std::shared_ptr<StorageRoom> room;
    if (!rooms.TryGetValue(1, room)) {
      room = std::make_shared<StorageRoom>();
      rooms.Set(1, room);
    }
    auto record = std::make_shared<StorageNode>();
    record->SetStatus(2);
    room->Nodes().Set(node, record);
  }
  std::shared_ptr<RecordingDialogue> dialogue;
};

TEST_F(StorySubSystemTest, ANodeStoryWaitsForEveryListedNodeOwned) {
  Own(11);
  EXPECT_FALSE(Stories()->TriggerStory(StoryTriggerType::RoomNode, 11));  // 12 not owned yet
  Own(12);
  EXPECT_FALSE(Stories()->TriggerStory(StoryTriggerType::RoomNode, 13));  // not in the list
  EXPECT_TRUE(Stories()->TriggerStory(StoryTriggerType::RoomNode, 12));
  EXPECT_FALSE(Stories()->TriggerStory(StoryTriggerType::RoomNode, 12));  // fired once
  EXPECT_EQ(dialogue->started, (std::vector<int32_t>{10}));
  EXPECT_FALSE(Stories()->TriggerStory(StoryTriggerType::None, 0));
}

TEST_F(StorySubSystemTest, TheEarlierRowPlaysFirstAndAGroupIsGoneAfterARebuildInANewRun) {
  EXPECT_TRUE(Stories()->TriggerStory(StoryTriggerType::EnterRoom, 102) == false);
  EXPECT_TRUE(Stories()->TriggerStory(StoryTriggerType::EnterRoom, 101));
  EXPECT_EQ(dialogue->started.back(), 20);
  // Within the run the group's other row can still fire.
  ASSERT_EQ(Stories()->Candidates(StoryTriggerType::EnterRoom)->size(), 2u);
  Manager()->WaitForSaves();

  // Recorded before it showed: a new run over the store has row 20 and group 3 as played.
  ReopenAsNewRun();
  Start();
  const auto* left = Stories()->Candidates(StoryTriggerType::EnterRoom);
  ASSERT_NE(left, nullptr);
  ASSERT_EQ(left->size(), 1u);
  EXPECT_EQ(left->front()->id, 22);
  EXPECT_TRUE(Get<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(20));
  EXPECT_TRUE(Get<StorageMain>()->StoryData().FinishedStoryGroup().Contains(3));
}

TEST_F(StorySubSystemTest, FinishActionsAndTheEndHandler) {
  std::vector<std::string> log;
  engine::testing::CaptureSdkLog(log, QuenlowSDK::DebugLogLevel::Error);
  std::vector<std::pair<std::string, Framework::WindowHost>> opened;
  Framework::WindowPort::Serve({[&](const std::string& path, Framework::WindowHost host) -> engine::Behaviour* {
                                  opened.push_back({path, host});
                                  return nullptr;
                                },
                                nullptr, nullptr});
  int reviews = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(
      StorySubSystem::kReviewEvent, Framework::EventListener([&](Framework::BaseEvent&) { ++reviews; }));

  // PopUpNameUI keeps the end handler: it is not called and stays for the next story without an action.
  int ended = 0;
  ASSERT_TRUE(Stories()->TriggerStory(StoryTriggerType::CompleteTileLevel, 5));
  Stories()->SetEndHandler([&] { ++ended; });
  Stories()->SetEndHandler(nullptr);  // ignored
  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(31));
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "Story/UIYourName");
  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(30));  // action None
  EXPECT_EQ(ended, 1);
  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(30));
  EXPECT_EQ(ended, 1);  // run once, then cleared

  ASSERT_TRUE(Stories()->TriggerStory(StoryTriggerType::Manual, 40));
  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(40));
  Framework::EventDispatcher::Instance()->Update();
  EXPECT_EQ(reviews, 1);

  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(50));
  Stories()->StoryEnd(nullptr);
  StoryDataConfig odd;
  odd.finishActionType = static_cast<StoryFinishActionType>(9);
  Stories()->StoryEnd(&odd);
  const char* expected[] = {"story 50 open null activity window", "End a null story", "Unhandled story end cond 9"};
  ASSERT_EQ(log.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(log[i].find(expected[i]), std::string::npos) << log[i];
}

// A kill anywhere inside the chain that asks for the name, from its first line to the window's answer: every
// restart finds either the name given and the chain played, or neither, and then the chain asks again.
TEST_F(StorySubSystemTest, AChainThatAsksTheNameIsRecordedWithTheDefaultNameWhereverTheRunIsKilled) {
  auto busy = [this](int saves) {
    for (int i = 0; i < saves; ++i) {
      Get<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevelFailCnt(i);
      Manager()->SaveToLocal();
      Manager()->WaitForSaves();
    }
  };
  Manager()->WaitForSaves();
  int beforeTheName = 0, named = 0;
  KillWhileWriting(
      40, 20261230,
      [&](const std::function<void()>& ready) {
        Start();
        ready();
        if (!Stories()->TriggerStory(StoryTriggerType::DefaultOpen, 0)) _exit(3);
        busy(30);  // the lines, the name window, the player typing
        const std::string name = "Ann";
        Stories()->NameAnswered(&name);
        busy(30);
        for (;;) pause();
      },
      [&](int round) {
        Start();
        const bool played = Get<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(60);
        const std::string name = Home::Story::StoryPlayerName::Stored();
        EXPECT_EQ(played, !name.empty()) << "round " << round << ": the record and a name land together";
        if (played) {
          EXPECT_TRUE(name == "Ann" || name == Home::Story::StoryPlayerName::DefaultName) << name;
          (name == "Ann" ? named : beforeTheName)++;
        }
        const auto* open = Stories()->Candidates(StoryTriggerType::DefaultOpen);
        EXPECT_NE(open && !open->empty(), played) << "round " << round << ": a recorded chain does not play again";
        // The next round starts from a player who has not been asked.
        Get<StorageMain>()->StoryData().FinishedStoryTrigger().Remove(60);
        Get<QuenlowSDK::Storage::StorageCommon>()->SetName(std::string());
        Manager()->SaveToLocal();
        Manager()->WaitForSaves();
      },
      40000, [&] { return beforeTheName > 0; });
  // Which side of the answer the kills fell on depends on the machine's speed; the case the default is for must
  // have come up.
  EXPECT_GT(beforeTheName, 0) << "no run was killed between the story and the name";
  RecordProperty("killed_before_the_name", beforeTheName);
  RecordProperty("killed_after_the_name", named);
}

// Closing the name window without a name keeps the default; without a window at all the chain goes on as if it
// had been closed.
TEST_F(StorySubSystemTest, AClosedNameWindowKeepsTheDefaultName) {
  ASSERT_TRUE(Stories()->TriggerStory(StoryTriggerType::DefaultOpen, 0));
  EXPECT_TRUE(Get<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(60)) << "before the first line";
  EXPECT_EQ(Home::Story::StoryPlayerName::Stored(), Home::Story::StoryPlayerName::DefaultName);
  Stories()->NameAnswered(nullptr);
  ASSERT_TRUE(Manager()->WaitForSaves());
  ReopenAsNewRun();
  Start();
  EXPECT_TRUE(Get<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(60));
  EXPECT_EQ(Home::Story::StoryPlayerName::Stored(), Home::Story::StoryPlayerName::DefaultName);
  EXPECT_FALSE(Stories()->TriggerStory(StoryTriggerType::DefaultOpen, 0));

  // No window: the chain ends as if the window had been closed, and the name stays.
  Framework::WindowPort::Serve({});
  Get<StorageMain>()->StoryData().FinishedStoryTrigger().Remove(60);
  Stories()->InitStoryTrigger();
  ASSERT_TRUE(Stories()->TriggerStory(StoryTriggerType::DefaultOpen, 0));
  Stories()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(61));
  EXPECT_TRUE(Get<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(60));
  EXPECT_EQ(Home::Story::StoryPlayerName::Stored(), Home::Story::StoryPlayerName::DefaultName);
}

}  // namespace
