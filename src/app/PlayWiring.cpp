// What the start-up tells the play areas of each other, where a lower area needs a higher one: the board's
// operations a guide step may run, the level an ad reward is recorded with, whether the triple-match mode is
// open (for the start-up grant), the granters of the triple-match store and the two passes, and the win
// streak's part in the level windows and the lobby queue.
#include <string>

#include "engine/core/Component.h"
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
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/store/TMatchStoreModel.h"

namespace {

[[maybe_unused]] const bool kWired = [] {
  GuideActionRegistry::Bind("MatchGameMain", "SimBoardClick", [](engine::Component& c, const std::string& a) {
    static_cast<MatchGame::MatchGameMain&>(c).SimBoardClick(a);
  });
  GuideActionRegistry::Bind("MatchGameMain", "SimPowerUse", [](engine::Component& c, const std::string& a) {
    static_cast<MatchGame::MatchGameMain&>(c).SimPowerUse(a);
  });
  AdSubSystem::RewardLevelText() = [] { return std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount()); };
  ItemAutoClaimModel::IsTMatchUnlocked = &TMatchModel::IsTMatchUnlocked;
  TMatchStoreModel::RegisterGranter();
  TMBattlePass::Model::RegisterGranter();
  HVBattlePass::Model::RegisterGranter();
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
