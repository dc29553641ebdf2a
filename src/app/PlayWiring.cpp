// What the start-up tells the play areas of each other, where a lower area needs a higher one: the board's
// operations a guide step may run, the level an ad reward is recorded with and the window that shows it, whether
// the triple-match mode is open (for the start-up grant), the granters of the triple-match store and the two
// passes, and the win streak's part in the level windows and the lobby queue.
#include <string>

#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "engine/core/Component.h"
#include "app/ClientMgr.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "monetisation/AdSubSystem.h"
#include "economy/ItemAutoClaimModel.h"
#include "progress/activity/TMWinStreak.h"
#include "progress/guide/GuideActionRegistry.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchReviveModel.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/store/TMatchStoreModel.h"
#include "ui/UIManager.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

[[maybe_unused]] const bool kWired = [] {
  GuideActionRegistry::Bind("MatchGameMain", "SimBoardClick", [](engine::Component& c, const std::string& a) {
    static_cast<MatchGame::MatchGameMain&>(c).SimBoardClick(a);
  });
  GuideActionRegistry::Bind("MatchGameMain", "SimPowerUse", [](engine::Component& c, const std::string& a) {
    static_cast<MatchGame::MatchGameMain&>(c).SimPowerUse(a);
  });
  AdSubSystem::RewardLevelText() = [] { return std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount()); };
  AdSubSystem::PassedLevelCount() = [] { return InGameLevelSubSystem::Instance()->GetPassedLevelCount(); };
  AdSubSystem::EnteredFromLevel() = [] { return ClientMgr::Instance()->EnterScene == SceneType::MatchGame; };
  AdSubSystem::IsWindowOpen() = [](const std::string& path) {
    return Framework::Manager<UIManager>::HasInstance() && UIManager::Instance()->GetOpenedWindowByPath(path);
  };
  // The ad rewards are granted and committed before the window shows them.
  AdSubSystem::ShowGrantedRewards() = [](const std::vector<ResData>& rewards, int32_t reason,
                                         const std::array<std::string, 4>& d, std::function<void()> onClose) {
    if (Framework::Manager<UIManager>::HasInstance())
      UIGetRewardController::Show(rewards, std::move(onClose), reason, d[0], d[1], d[2], d[3]);
    else if (onClose)
      onClose();
  };
  ItemAutoClaimModel::IsTMatchUnlocked = &TMatchModel::IsTMatchUnlocked;
  TMatchStoreModel::RegisterGranter();
  TMatchReviveModel::RegisterGranter();
  TMBattlePass::Model::RegisterGranter();
  HVBattlePass::Model::RegisterGranter();
  // The money bundles and the endless shop's paid steps: catalogue rows their feature grants.
  StrategySubSystem::RegisterGranter();
  PurchaseShopSubSystem::RegisterGranter();
  using WinStreak = Activity::TMWinStreak::Model;
  auto& streak = TMatchSettlementModel::WinStreak();
  streak.addReviveCount = [] { WinStreak::Instance()->AddReviveCount(); };
  streak.challenge = []() -> std::optional<std::pair<int32_t, int32_t>> {
    auto* model = WinStreak::Instance();
    if (!model->IsInChallenge()) return std::nullopt;
    return std::make_pair(model->CurrentLevel(), WinStreak::MaxLevel);
  };
  TMatchLobbyTaskSystem::Served().tryPopWinStreak = [] { return WinStreak::Instance()->TryPop(); };
  return true;
}();

}  // namespace
