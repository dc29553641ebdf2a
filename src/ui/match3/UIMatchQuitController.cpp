// The quit window: pauses the board while open; quitting records the attempt as quit and goes home.
#include "ui/match3/UIMatchQuitController.h"

#include "framework/scene/SceneNavigator.h"
#include "framework/core/ConstDefine.h"
#include "framework/scene/EnterWorldParm.h"
#include "engine/core/ComponentRegistry.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLevelInfo.h"
#include "ui/match3/MatchWindowSupport.h"

using MatchGame::MatchGameMain;

// Holds the board paused while the window is open and offers two exits that share one latch: the
// first click taken sets m_Leaving, and later ones return at once. Both exits close the window.
// Quitting adds a close callback that first hands the attempt to the level outcome and then starts
// the way home.
void UIMatchQuitController::PrivateAwake() {
  MatchWindowSupport::BindButton(*this, "Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
  MatchWindowSupport::BindButton(*this, "Root/MiddleGroup/ButtonQuit", [this] { OnQuitClicked(); });
  MatchWindowSupport::ShowOnlyIndex(gameObject(),
                                    {"Root/BgPopupCommonMedium/NormalGroup", "Root/BgPopupCommonMedium/HardGroup",
                                     "Root/BgPopupCommonMedium/SuperHardGroup"},
                                    MatchWindowSupport::CurLevelType());
}

void UIMatchQuitController::OnOpenWindow(const WindowArgs&) {
  // m_Paused records that this window took the hold, so a repeated open takes no second one and
  // the close gives back only what was taken.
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
    // Only statics are used here, so the callback does not depend on the window that is being
    // closed. An unset LevelData passes null, and an unset LevelClose falls back to the outcome's
    // own values.
    auto* outcome = MatchGame::LevelOutcome::Instance();
    outcome->Quit(LevelData ? LevelData() : nullptr, LevelClose ? LevelClose() : MatchGame::LevelOutcome::CloseValues());
    auto parm = std::make_shared<EnterWorldParm>();
    parm->IntPos = ConstDefine::InGamePauseQuit;
    Framework::SceneNavigator::BeforeEnterWorld(parm, true);
  });
}

ENGINE_REGISTER_COMPONENT(UIMatchQuitController, UIWindow);
