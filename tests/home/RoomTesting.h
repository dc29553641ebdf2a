// Window tests over the rooms of the home: the design tables, a main camera and the room records.
#pragma once
#include "engine/core/Camera.h"
#include "framework/core/CoroutineManager.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "ui/RewardTesting.h"

namespace ui_testing {

class RoomWindowTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    HomeDataConfigManager::Instance()->InitConfigs();
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    engine::Camera::SetScreenSize(1080, 1920);
    RoomManager::Instance()->InitStorage();
  }
  // Prepares the room and lets its preparation finish.
  void PrepareRoom(int32_t roomId) {
    bool ready = false;
    RoomManager::Instance()->PrepareRoom(roomId, [&] { ready = true; });
    RunFrames(10);
    ASSERT_TRUE(ready);
  }
};

}  // namespace ui_testing
