// The mission chain's help window.
#include "ui/missionchain/UIMissionChainHelpController.h"

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Time.h"
#include "framework/utils/TextFormat.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/missionchain/UIMissionChainController.h"

using namespace NodeViews;

// Fills the help window from the current mission and its chain, then keeps the time left up to
// date. Awake binds the three buttons and finds the time text that UpdateTime writes, on opening
// and later from LateUpdate. The close button hands control back through CloseCB, while the play
// button leads to the level start window or to the coming-soon one.
void UIMissionChainHelpController::PrivateAwake() {
  BindEvent("Root/BgPopupCommonOversized/ButtonClose", [this] { OnCloseClicked(); }, false);
  BindEvent("Root/MiddleGroup/ButtonPlay", [this] { OnPlayClicked(); }, false);
  BindEvent("Root/MiddleGroup/Slider/RewardChest", [this] { OnSlideChestClicked(); }, false);
  if (auto* t = Node(gameObject(), "Root/MiddleGroup/TimeGroup/Text")) m_TimeText = t->GetComponent<engine::Text>();
}

void UIMissionChainHelpController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  auto* levels = InGameLevelSubSystem::Instance();
  const auto* mission = levels->GetCurMission();
  UIMissionChainController::FillCurSlide(Node(gameObject(), "Root/MiddleGroup/Slider"), mission);
  UpdateTime();
  const int32_t chain = levels->GetCurMissionChainID();
  const auto* rows = MatchGame::MatchConfigManager::Instance()->GetMissionChain(chain);
  const MatchGame::MissionChainJson* last = nullptr;
  // The final prize belongs to the row with the highest order, wherever it stands in the table:
  // orders 1, 3, 2 pick the second row. On equal orders the earlier row stays.
  if (rows)
    for (const auto& row : *rows)
      if (!last || row.order > last->order) last = &row;
  // Only the first reward of that row is shown. Without a row, a reward or its bonus entry, the
  // icon and the count stay as laid out.
  if (last && !last->reward.empty())
    if (const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(last->reward[0])) {
      SetSprite(gameObject(), "Root/MiddleGroup/SignGroup/CountGroup/Icon",
                UserData::GetResourceIcon(static_cast<ResourceId>(bonus->rewardid)));
      SetText(gameObject(), "Root/MiddleGroup/SignGroup/CountGroup/Text", std::to_string(bonus->num));
    }
  std::string key;
  if (const auto& global = MatchGame::MatchConfigManager::Instance()->GlobalData())
    key = global->GetMissionChainHelpStr(chain);
  const std::string hint = LocalizationManager::Instance()->GetLocalizedString(key);
  // The hint's placeholder takes the number the current mission asks for, or 0 when there is no
  // mission.
  SetText(gameObject(), "Root/MiddleGroup/TextHint",
          TextFormat::Format(hint, std::to_string(mission ? mission->cond_num : 0)));
}

void UIMissionChainHelpController::LateUpdate() {
  m_TimeCount += engine::Time::deltaTime();
  // Refreshes once more than a second has gathered, then counts from zero again. With frames of
  // 0.5 s the sum reaches 0.5, 1.0 and 1.5, so the third frame refreshes.
  if (m_TimeCount <= 1.0f) return;
  m_TimeCount = 0.0f;
  UpdateTime();
}

void UIMissionChainHelpController::UpdateTime() {
  if (m_TimeText) m_TimeText->SetText(InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
}

void UIMissionChainHelpController::OnCloseClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // Taken now: the window is gone by the time the close is done.
  auto cb = std::move(CloseCB);
  // A moved-from function has an unspecified state, so it is cleared explicitly; a second click
  // then finds no callback to run.
  CloseCB = nullptr;
  CloseWindowWithinUIMgr(true, [cb] {
    if (cb) cb();
  });
}

void UIMissionChainHelpController::OnPlayClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  // Without the global config the cap is 0, so play leads to the coming-soon window.
  const int32_t cap = global ? global->Max_Level_Limit : 0;
  // With a cap of 100, a player with 99 passed levels gets the level start window and one with 100
  // the coming-soon window, which opens over this one.
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() < cap) {
    CloseWindowWithinUIMgr(true, [] { UIManager::Instance()->OpenWindow(UINameConst::GameBegin); });
    return;
  }
  UIManager::Instance()->OpenWindow(UINameConst::UIComingSoon);
}

void UIMissionChainHelpController::OnSlideChestClicked() {
  UIMissionChainController::ShowChestBubble(Node(gameObject(), "Root/MiddleGroup/Slider/RewardChest/BubbleBoxGroup"));
}

ENGINE_REGISTER_COMPONENT(UIMissionChainHelpController, UIWindow);
