// What the start-up tells the offers and activities of the windows and entrances that show them: the remove-ads
// offer's window, entrances and confirmation, the recharge gift pack's entrance and window, the two passes' lobby
// entrances, the offer windows a design row may name, and the weekly challenge's window and lobby button.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/activity/RegisteredModels.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "services/LocalizationManager.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"
#include "ui/bundle/UINewPlayerBoostBundleController.h"
#include "ui/bundle/UINewPlayerBundleController.h"
#include "ui/giftpack/UIRechargeGiftPackController.h"
#include "ui/giftpack/UIRechargeGiftPackEntrance.h"
#include "ui/passes/UIPassEntrance.h"
#include "ui/removeads/UIEntranceTmRemoveAds.h"
#include "ui/removeads/UITMNoADSController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeEntrance.h"
#include "ui/windows/NoticeController.h"

namespace {

void WireRemoveAds() {
  auto& views = RemoveAds::Model::Served();
  views.registerEntrances = [] { RemoveAds::UIEntranceTmRemoveAds::RegisterEntrances(); };
  views.openWindow = [](int32_t type) {
    auto data = std::make_shared<UITmRemoveAdsData>();
    data->type = type;
    return UITMNoADSController::Open(data) != nullptr;
  };
  views.confirm = [](const std::string& titleKey, const std::string& textKey, std::function<void()> answered) {
    if (!UIManager::HasInstance()) {
      if (answered) answered();
      return;
    }
    auto notice = std::make_shared<NoticeUIData>();
    notice->TitleText = titleKey;
    notice->DescString = LocalizationManager::Instance()->GetLocalizedString(textKey);
    notice->HasCancelButton = false;
    // Closing it is the same answer as its OK.
    notice->OKCallback = answered;
    notice->CancelCallback = answered;
    if (!CommonUtils::OpenCommonConfirmWindow(std::move(notice)) && answered) answered();
  };
}

void WireRechargeGiftPack() {
  using namespace Activity::TMRechargeGiftPack;
  auto& views = Model::Served();
  views.createEntrance = &UIEntrance::Create;
  views.openWindow = [] { return UIRechargeGiftPackController::Open() != nullptr; };
  views.onBuySuccess = [](const Base& pack) {
    if (auto* window = UIRechargeGiftPackController::Get()) window->OnBuySuccess(pack);
  };
}

// The challenge's window opens by itself only while its lobby button shows the running week.
void WireWeeklyChallenge() {
  WeeklyChallengeSystem::EntranceIsPlay = [] {
    return UITMatchWeeklyChallengeEntrance::GateStateType == UITMatchWeeklyChallengeEntrance::StateType::Play;
  };
  WeeklyChallengeSystem::OpenView = [] { UITMatchWeeklyChallengeController::Open(nullptr); };
}

[[maybe_unused]] const bool kWired = [] {
  WireRemoveAds();
  WireRechargeGiftPack();
  Activity::TMBattlePass::Model::EntranceFactory() = &TMBattlePass::UIEntrance::Create;
  HVBattlePass::Model::ServeEntranceAttach(&HVBattlePass::UIEntrance::Attach);
  // Offer rows may name these windows.
  StrategySubSystem::RegisterBundleWindow(UINewPlayerBundleController::Path);
  StrategySubSystem::RegisterBundleWindow(UINewPlayerBoostBundleController::Path);
  StrategySubSystem::RegisterBundleWindow("Match/UIInGameOffer");
  WireWeeklyChallenge();
  // A test may take the challenge's hooks away; the next one finds them wired again.
  engine::Application::AddResetHook(&WireWeeklyChallenge);
  return true;
}();

}  // namespace
