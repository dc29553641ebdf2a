// A new player's real boot, from the first scene to the first level's board with its camera landed.
#pragma once
#include <gtest/gtest.h>

#include "app/SceneFsm.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Screen.h"
#include "match3/MatchGameMain.h"
#include "services/PrivacyModel.h"
#include "support/EngineTest.h"

namespace halvory::testing {

class BootToBoard : public engine::testing::EngineTest {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Camera::SetScreenSize(kWidth, kHeight);
    engine::Screen::SetResolution(kWidth, kHeight);
    PrivacyModel::SetPrivacyAgreed(true);
  }

  // Boots from "Boot" and runs frames until the level's board takes taps; null when it never does.
  MatchGame::MatchGameMain* BootToLiveBoard(int maxFrames = 1200) {
    if (!engine::SceneManager::LoadScene("Boot")) return nullptr;
    for (int i = 0; i < maxFrames; ++i) {
      RunFrames(1);
      SceneFsm* fsm = SceneFsm::mInstance.get();
      auto* board = MatchGame::MatchGameMain::Instance();
      if (fsm && fsm->GetCurrSceneType() == SceneType::MatchGame && fsm->PendingChanges() == 0 && board &&
          board->isGameProgressing && !board->IsInputLock())
        return board;
    }
    return nullptr;
  }
};

}  // namespace halvory::testing
