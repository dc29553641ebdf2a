// The quit window: pauses the board while open; quitting records the attempt as quit and goes home.
#include "ui/match3/UIMatchQuitController.h"

#include "framework/scene/SceneNavigator.h"
#include "framework/core/ConstDefine.h"
#include "framework/scene/EnterWorldParm.h"
#include "engine/core/ComponentRegistry.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLevelInfo.h"
#include "progress/level/InGameLevelSubSystem.h"
#include "ui/match3/MatchWindowSupport.h"

using MatchGame::MatchGameMain;

namespace {
// What the board holds now, for a record whose in-level window gives no close values of its own.
MatchGame::MatchLevelClose BoardClose() {
  MatchGame::MatchLevelClose c;
  if (auto* goals = MatchGame::GoalStepManager::Instance()) {
    c.add_five_count = goals->AddFiveCount;
    c.left_step_count = goals->LeftStep();
    for (BlockType bt : goals->GetLevelTargets()) c.left_goal_count += goals->LeftTargetCollect(bt);
  }
  if (auto* main = MatchGameMain::Instance()) {
    c.fly_gen_count = main->FlyGenCount;
    c.rocket_gen_count = main->RocketGenCount;
    c.bomb_gen_count = main->BombGenCount;
    c.lightball_gen_count = main->LightballGenCount;
  }
  return c;
}
}  // namespace

void UIMatchQuitController::PrivateAwake() {
  MatchWindowSupport::BindButton(*this, "Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
  MatchWindowSupport::BindButton(*this, "Root/MiddleGroup/ButtonQuit", [this] { OnQuitClicked(); });
  MatchWindowSupport::ShowOnlyIndex(gameObject(),
                                    {"Root/BgPopupCommonMedium/NormalGroup", "Root/BgPopupCommonMedium/HardGroup",
                                     "Root/BgPopupCommonMedium/SuperHardGroup"},
                                    MatchWindowSupport::CurLevelType());
}

void UIMatchQuitController::OnOpenWindow(const WindowArgs&) {
  if (auto* main = MatchGameMain::Instance(); main && !m_Paused) {
    main->Pause(true, PauseHolder);
    m_Paused = true;
  }
}

void UIMatchQuitController::OnCloseWindow(bool) {
  if (auto* main = MatchGameMain::Instance(); main && m_Paused) main->Pause(false, PauseHolder);
  m_Paused = false;
}

void UIMatchQuitController::OnCloseClicked() {
  if (m_Leaving) return;
  m_Leaving = true;
  MatchWindowSupport::ClickFeedback();
  CloseWindowWithinUIMgr(true);
}

void UIMatchQuitController::OnQuitClicked() {
  if (m_Leaving) return;
  m_Leaving = true;
  MatchWindowSupport::ClickFeedback();
  CloseWindowWithinUIMgr(true, [] {
    if (MatchGame::MatchLevelInfo* info = LevelData ? LevelData() : nullptr) {
      // Marks the record "quit" and sends it.
      info->Quit(LevelClose ? LevelClose() : BoardClose());
    }
    InGameLevelSubSystem::Instance()->LevelQuit();
    auto parm = std::make_shared<EnterWorldParm>();
    parm->IntPos = ConstDefine::InGamePauseQuit;
    Framework::SceneNavigator::BeforeEnterWorld(parm, true);
  });
}

ENGINE_REGISTER_COMPONENT(UIMatchQuitController, UIWindow);
