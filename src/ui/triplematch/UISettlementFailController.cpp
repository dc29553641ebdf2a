// The triple-match loss popup.
#include "ui/triplematch/UISettlementFailController.h"

#include "analytics/QLBI.h"
#include "config/CommonUtilsReward.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "services/LocalizationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/TMatchSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/TMatchDifficultyLook.h"
#include "ui/triplematch/TMatchPopupBGClickHandler.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UITMatchBoostItem.h"
#include "ui/widgets/helpers/NodeViews.h"

// Offers a retry or the way back to the lobby after a lost level. Open packs the fail reason into
// the window data, OnOpenWindow keeps it, and both exits hand it to TMatchSettlementModel through
// Reason(). The play button leads to TryAgainOnClick; the close button, the background and the
// back key all end in OnCloseClick. The two exits share leaving_, so once one has gone through,
// later input does nothing.
UISettlementFailController* UISettlementFailController::Open(uint32_t failReason) {
  if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(Path); open && open->IsWindowOpened()) return nullptr;
  auto data = std::make_shared<UITMatchFailData>();
  data->failReason = failReason;
  return UIManager::Instance()->OpenWindow<UISettlementFailController>(Path, data, UIWindowType::PopupTip);
}

void UISettlementFailController::PrivateAwake() {
  m_normalLiveIcon = engine::Ref<engine::GameObject>(FindObj("Root/InsideGroup/Icon1"));
  m_infiniteIcon = engine::Ref<engine::GameObject>(FindObj("Root/InsideGroup/Icon"));
  gameObject()->AddComponent<TMatchPopupBGClickHandler>()->handle = [this] { OnCloseClick(); };
}

void UISettlementFailController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  auto* model = TMatchModel::Instance();
  model->PlaySound("Yx_Failed", false);
  // Data of another type casts to null, and Reason() then reports 0.
  m_data = std::dynamic_pointer_cast<UITMatchFailData>(data);
  auto* controller = TMatchSystem::LevelController;
  // Prefers the level actually being played; the main level stands in when there is no controller
  // or it has no level data.
  int32_t level = controller && controller->LevelData() ? controller->LevelData()->level : model->GetMainLevel();
  TMatchDifficultyLook::Show(*this, model->GetDifficulty(level));
  AddClickListener("Root/PlayButton/Button", [this] { TryAgainOnClick(); });
  AddClickListener("Root/BGGroup/CloseButton", [this] { OnCloseClick(); });
  initBoost();
  // The two icons are exclusive, and the choice follows the state recorded on entering the level,
  // not the present life count.
  if (m_normalLiveIcon) m_normalLiveIcon->SetActive(!model->EnterGameIsUnlimitedState);
  if (m_infiniteIcon) m_infiniteIcon->SetActive(model->EnterGameIsUnlimitedState);
  // An empty layout over the currency bar hides it while the window is up.
  ItemBarModel::Instance()->Show(this, nullptr, nullptr, nullptr);
  SendBi();
}

// Undoes the Show made with this as its key. OnDestroy does the same, covering a window destroyed
// without a close.
void UISettlementFailController::OnCloseWindow(bool) {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

void UISettlementFailController::OnDestroy() {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

// The fail window stands before a retry: the main level and the start boosts the player holds.
void UISettlementFailController::SendBi() {
  auto* model = TMatchModel::Instance();
  auto* items = ItemModel::Instance();
  QLBI::SendGameEvent(GameEventType::GameEventMatchEnterPreGame, std::to_string(model->GetMainLevel()),
                      std::to_string(items->GetNum(model->OuterBoostLightingItemId)),
                      std::to_string(items->GetNum(model->OuterBoostClockItemId)), "0");
}

void UISettlementFailController::initBoost() {
  auto* model = TMatchModel::Instance();
  const std::pair<const char*, int32_t> boosts[] = {
      {"Root/InsideGroup/PropsGruop/PropItem1", model->OuterBoostLightingItemId},
      {"Root/InsideGroup/PropsGruop/PropItem2", model->OuterBoostClockItemId}};
  for (const auto& [path, id] : boosts)
    if (auto* node = FindObj(path)) {
      auto boost = node->GetComponent<UITMatchBoostItem>();
      // A boost component already on the node is reused, so opening again initialises it afresh
      // and does not stack a second one.
      if (!boost) boost = node->AddComponent<UITMatchBoostItem>();
      boost->Init(id);
    }
}

// Charges first and leaves only on Charged. With no lives left, the out-of-lives popup opens over
// this one, which stays usable, so the player can refill there and press again.
void UISettlementFailController::TryAgainOnClick() {
  if (leaving_) return;
  switch (TMatchSettlementModel::ChargeRetry(Reason())) {
    case TMatchSettlementModel::RetryResult::OutOfLives: UIOutLivesController::Open(); return;
    case TMatchSettlementModel::RetryResult::Failed: return;
    case TMatchSettlementModel::RetryResult::Charged: break;
  }
  // Set after the charge, not before: an earlier set would leave the popup deaf to input when the
  // charge does not succeed.
  leaving_ = true;
  CloseWindowWithinUIMgr(true);
  TMatchSettlementModel::RaiseTryAgain();
}

void UISettlementFailController::OnCloseClick() {
  if (leaving_) return;
  // Set before closing, so a second tap or a back key during the close cannot start another return
  // to the lobby or a retry.
  leaving_ = true;
  CloseWindowWithinUIMgr(true);
  TMatchSettlementModel::BackToLobby(false, Reason());
}

bool UISettlementFailController::OnBack() {
  OnCloseClick();
  return true;
}

ENGINE_REGISTER_COMPONENT(UISettlementFailController, UIWindowController);
