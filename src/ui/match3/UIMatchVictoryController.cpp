// The victory window: the way home and the complete-board funnel events of levels 1 to 20.
#include "ui/match3/UIMatchVictoryController.h"

#include "framework/core/ConstDefine.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/TextFormat.h"
#include "match3/LevelOutcome.h"
#include "services/LocalizationManager.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/match3/MatchWindowSupport.h"
#include "ui/widgets/helpers/NodeViews.h"

using MatchGame::MatchGameMain;

std::optional<GameEventType> UIMatchVictoryController::CompleteBoardShowEvent(int32_t passed) {
  static constexpr int32_t kLevels2To5[] = {22, 28, 34, 40};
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
  ShowRewards();
  if (main && main->EffectCamera) main->EffectCamera->depth = 0;
  OpenFunnel();
}

void UIMatchVictoryController::ShowRewards() {
  // Paid before the window opens; it only shows what the win brought.
  auto* outcome = MatchGame::LevelOutcome::Instance();
  auto* locale = LocalizationManager::Instance();
  MatchWindowSupport::SetTextAt(gameObject(), StarsWonPath,
                                TextFormat::Format(locale->GetLocalizedString("UI_victory_stars_won"), outcome->WonStars()));
  MatchWindowSupport::SetTextAt(gameObject(), GoldWonPath,
                                TextFormat::Format(locale->GetLocalizedString("UI_victory_coins_won"), outcome->WonGold()));
  // As many stars drawn as the win brought: one is the big middle star, two the side ones, three all.
  const int32_t stars = outcome->WonStars();
  NodeViews::Show(gameObject(), "Root/Stars/Star1", stars >= 2);
  NodeViews::Show(gameObject(), "Root/Stars/Star2", stars == 1 || stars >= 3);
  NodeViews::Show(gameObject(), "Root/Stars/Star3", stars >= 2);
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
  if (auto show = CompleteBoardShowEvent(InGameLevelSubSystem::Instance()->GetPassedLevelCount()))
    QLBI::SendFunnelGameEvent(static_cast<GameEventType>(static_cast<int32_t>(*show) + 1));
}

ENGINE_REGISTER_COMPONENT(UIMatchVictoryController, UIWindow);
