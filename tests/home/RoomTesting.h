// Tests over the rooms of the home, on the base a test needs (the headless flows' save, or the windows'): the
// design tables, a main camera and the room records, a room prepared, and a node's story held open until the
// test ends it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/core/CoroutineManager.h"
#include "home/Room.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"

namespace room_testing {

// A story window that keeps its chain open until the test ends it.
struct HeldDialogue : Home::Story::IStoryDialogue {
  std::vector<int32_t> started;
  void StartStory(const StoryDataConfig& row) override {
    started.push_back(row.id);
    StorySubSystem::Instance()->SetIsShowing(true);
  }
  static void End(int32_t id) {
    StorySubSystem::Instance()->SetIsShowing(false);
    StorySubSystem::Instance()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(id));
  }
};

template <typename Base>
class RoomTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    BeforeRooms();
    Framework::CoroutineManager::Instance()->Init();
    HomeDataConfigManager::Instance()->InitConfigs();
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    engine::Camera::SetScreenSize(1080, 1920);
    RoomManager::Instance()->InitStorage();
  }
  // What the base's save must hold before the rooms bind it.
  virtual void BeforeRooms() {}
  // Prepares the room and lets its preparation finish.
  void PrepareRoom(int32_t roomId) {
    bool ready = false;
    RoomManager::Instance()->PrepareRoom(roomId, [&] { ready = true; });
    this->RunFrames(10);
    ASSERT_TRUE(ready);
  }
  // Story 1, which the purchase of `node` starts, shown by a dialogue that holds it open.
  void HoldStoryOf(int32_t node) {
    nlohmann::json story = nlohmann::json::array({nlohmann::json{{"id", 1}, {"next_id", 0}, {"triggerType", 2},
                                                               {"triggerParam", std::to_string(node)}, {"npc_id", 1},
                                                               {"en", "story_3"}, {"stepFinishActionType", 0}}});
    nlohmann::json npc = nlohmann::json::array({nlohmann::json{{"npcid", 1}, {"spine_name", "npc"}}});
    StoryDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"story", story}, {"npc", npc}}.dump());
    dialogue = std::make_shared<HeldDialogue>();
    StorySubSystem::Instance()->SetDialogue(dialogue);
    StorySubSystem::Instance()->InitStoryTrigger();
  }
  static std::shared_ptr<TableRoom_Node> Row(int32_t id) { return HomeDataConfigManager::Instance()->GetRoomNode(id); }
  static Room* TheRoom() { return RoomManager::Instance()->CurrentInRoom(); }
  // The current item of the node, by id.
  static std::string Shows(int32_t node) {
    RoomItem* item = TheRoom()->FindBuiltNode(node)->CurrentItem();
    return item ? item->Id() : std::string();
  }

  std::shared_ptr<HeldDialogue> dialogue;
};

}  // namespace room_testing
