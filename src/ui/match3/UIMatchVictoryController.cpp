// The victory window: the way home and the complete-board funnel events of levels 1 to 20.
#include "ui/match3/UIMatchVictoryController.h"

#include "framework/core/ConstDefine.h"
#include "engine/core/ComponentRegistry.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/match3/MatchWindowSupport.h"

using MatchGame::MatchGameMain;

// Sends one funnel event when the window opens and the event numbered one higher when it closes,
// both picked by the count of passed levels; outside 1 to 20 nothing is sent. The continue button
// latches on its first click and closes the window, and the close callback enters the home world.
std::optional<GameEventType> UIMatchVictoryController::CompleteBoardShowEvent(int32_t passed) {
  static constexpr int32_t kLevels2To5[] = {22, 28, 34, 40};
  // The result is the number of the show event: 3 passed levels give kLevels2To5[1] = 28, 6 give
  // 44, and 20 give 44 + 4 × 14 = 100.
  int32_t value = 0;
  if (passed == 1) value = 9;
  else if (passed >= 2 && passed <= 5) value = kLevels2To5[passed - 2];
  else if (passed >= 6 && passed <= 20) value = 44 + 4 * (passed - 6);
  else return std::nullopt;
  return static_cast<GameEventType>(value);
}

void UIMatchVictoryController::OnOpenWindow(const WindowArgs&) {
  Quenlow::AudioManager::PlaySound("Sfx_level_win_2");
  auto* main = MatchGameMain::Instance();
  if (main) main->isGameProgressing = false;
  MatchWindowSupport::BindButton(*this, "Root/MiddleGroup/ButtonContinue", [this] { OnContinue(); });
  if (main && main->EffectCamera) main->EffectCamera->depth = 0;
  OpenFunnel();
}

void UIMatchVictoryController::OnContinue() {
  if (isClickContinue) return;
  isClickContinue = true;
  MatchWindowSupport::ClickFeedback();
  CloseWindowWithinUIMgr(true, [] { MatchWindowSupport::EnterWorldAfterLevel(ConstDefine::InGameSucReturnHome); });
}

void UIMatchVictoryController::OnCloseWindow(bool) { CloseFunnel(); }

void UIMatchVictoryController::OpenFunnel() {
  if (auto show = CompleteBoardShowEvent(InGameLevelSubSystem::Instance()->GetPassedLevelCount()))
    QLBI::SendFunnelGameEvent(*show);
}

void UIMatchVictoryController::CloseFunnel() {
  // The count is read afresh here, so the two events form a pair only while it stays unchanged
  // with the window open: 9 is followed by 10.
  if (auto show = CompleteBoardShowEvent(InGameLevelSubSystem::Instance()->GetPassedLevelCount()))
    QLBI::SendFunnelGameEvent(static_cast<GameEventType>(static_cast<int32_t>(*show) + 1));
}

ENGINE_REGISTER_COMPONENT(UIMatchVictoryController, UIWindow);
