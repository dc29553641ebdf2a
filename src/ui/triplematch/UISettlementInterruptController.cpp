// The triple-match quit confirmation.
#include "ui/triplematch/UISettlementInterruptController.h"

#include "progress/activity/TMWinStreak.h"
#include "ui/triplematch/TMatchDifficultyLook.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include <algorithm>

#include "config/CommonUtilsReward.h"
#include "engine/core/ComponentRegistry.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchGoldenHatterSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/TMatchRewardEntries.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/triplematch/UITMatchMainCollectItemView.h"
#include "ui/widgets/helpers/NodeViews.h"

// Asks the player to confirm quitting a level and lists what would be lost. Staying, by button,
// close button or back key, reports false to the handler in m_param and closes. Quitting may first
// swap the loss list for a win-streak warning, which takes another press to get past. It then
// reports true, closes, and passes control to the win-streak window or the fail popup.
UISettlementInterruptController* UISettlementInterruptController::Open(std::shared_ptr<UIWindowData> data) {
  if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(Path); open && open->IsWindowOpened()) return nullptr;
  return UIManager::Instance()->OpenWindow<UISettlementInterruptController>(Path, std::move(data),
                                                                           UIWindowType::PopupTip);
}

void UISettlementInterruptController::PrivateAwake() {
  m_otherGroup = engine::Ref<engine::GameObject>(FindObj("Root/OtherGroup"));
  m_winStreakTip = engine::Ref<engine::GameObject>(FindObj("Root/OtherGroup/WinStreakTip"));
  m_insideGroup = engine::Ref<engine::GameObject>(FindObj("Root/InsideGroup"));
  if (m_insideGroup) m_insideGroup->SetActive(true);
  if (m_otherGroup) m_otherGroup->SetActive(false);
  if (m_winStreakTip) m_winStreakTip->SetActive(false);
}

void UISettlementInterruptController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  m_param = std::dynamic_pointer_cast<UITMatchLevelInterruptControllerParam>(data);
  auto* model = TMatchModel::Instance();
  TMatchDifficultyLook::Show(*this, model->GetDifficulty(model->GetMainLevel()));
  AddClickListener("Root/BGGroup/CloseButton", [this] { OnCloseClick(); });
  AddClickListener("Root/StayButton", [this] { OnCloseClick(); });
  AddClickListener("Root/QuitButton/Button", [this] { OnQuitClick(); });
  AddLoseItem();
  // Each opening starts with no warnings shown, so the win-streak warning can appear once per
  // opening.
  checkedList.clear();
}

void UISettlementInterruptController::AddLoseItem() {
  // With no golden-hatter system there is no streak to lose, so the loss list is built with 0.
  int32_t streak =
      TMatchGoldenHatterSystem::HasInstance() ? TMatchGoldenHatterSystem::Instance()->GoldenHatterMarkValue : 0;
  m_loseItemDatas = TMatchSettlementModel::LossList(UITMatchMainCollectItemView::collectItems, streak);
  TMatchRewardEntries::Build(gameObject(), m_loseItemDatas, kTwoRowHeight, m_loseItems);
}

void UISettlementInterruptController::OnCloseClick() {
  // The local copy keeps the parameter alive through the callback, even if the handler causes
  // m_param to be replaced or released.
  auto param = m_param;
  if (param && param->handleClick) param->handleClick(false);
  CloseWindowWithinUIMgr(true);
}

bool UISettlementInterruptController::OnBack() {
  OnCloseClick();
  return true;
}

// Returns true when it has just put up the warning, which stops the quit for this press. On the
// next press the entry in checkedList makes it return false, and the quit goes on. It also returns
// false when no challenge callback is set or the callback reports no streak.
bool UISettlementInterruptController::CheckWinStreak() {
  if (std::find(checkedList.begin(), checkedList.end(), "WinStreak") != checkedList.end()) return false;
  const auto& challenge = TMatchSettlementModel::WinStreak().challenge;
  auto streak = challenge ? challenge() : std::nullopt;
  if (!streak) return false;
  TMatchModel::Instance()->PlaySound("Yx_Botton_tip", false);
  ShowWinStreak(streak->first, streak->second);
  checkedList.push_back("WinStreak");
  return true;
}

// Swaps the loss list for the warning, both being parts of the same popup. With level 3 and
// maxLevel 7 the label reads "4/7".
void UISettlementInterruptController::ShowWinStreak(int32_t level, int32_t maxLevel) {
  if (m_insideGroup) m_insideGroup->SetActive(false);
  if (m_otherGroup) m_otherGroup->SetActive(true);
  if (m_winStreakTip) m_winStreakTip->SetActive(true);
  // The platform the player stands to lose: the next after those reached.
  NodeViews::SetText(m_winStreakTip.get(), "Level/Text", std::to_string(level + 1) + "/" + std::to_string(maxLevel));
}

void UISettlementInterruptController::OnQuitClick() {
  if (CheckWinStreak()) return;
  auto* controller = TMatchSystem::LevelController;
  // Once the level is already in settlement, the popup just closes: the handler is not called and
  // no follow-up window opens from here.
  if (controller && controller->LevelData() && controller->LevelData()->isSettlement) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  auto param = m_param;
  // The handler hears of the quit before this window closes and before Close picks the next one,
  // so a fail popup opened by the handler is found already open there.
  if (param && param->handleClick) param->handleClick(true);
  CloseWindowWithinUIMgr(true);
  Close();
}

// Works only through other classes and reads no member of this window, which has been told to
// close by the time OnQuitClick calls it.
void UISettlementInterruptController::Close() {
  // During a win-streak challenge the main window plays the lost level first; its close opens the fail window.
  if (Activity::TMWinStreak::Model::Instance()->IsInChallenge()) {
    UIWinStreakMainController::Open(0);
    return;
  }
  // After a revive popup's give-up its own fail window is already open, and this one does nothing.
  UISettlementFailController::Open(0);
}

ENGINE_REGISTER_COMPONENT(UISettlementInterruptController, UIWindowController);
