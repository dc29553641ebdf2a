// The triple-match reward popups.
#include "ui/triplematch/UITMatchGetRewardView.h"

#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/UIManager.h"
#include "ui/WindowAnimation.h"
#include "ui/triplematch/UITMatchItemView.h"
#include "ui/widgets/helpers/NodeViews.h"

void UITMatchGetRewardView::PrivateAwake() {
  animatorRef = gameObject()->GetComponent<engine::Animator>();
  if (auto* go = FindObj("Root/ClaimButton")) claimButton = go->GetComponent<engine::Button>();
  if (auto* go = FindObj("Root/ContinueButton")) continueButton = go->GetComponent<engine::Button>();
  rewardRoot = engine::Ref<engine::GameObject>(FindObj("Root/RewardGroup/Root"));
}

void UITMatchGetRewardView::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  if (hasBox()) TMatchModel::Instance()->PlaySound("Yx_Reward", false);
  paramData = std::dynamic_pointer_cast<TMatchGetRewardParam>(data);
  if (!paramData) paramData = std::make_shared<TMatchGetRewardParam>();
  std::vector<engine::GameObject*> slots;
  for (int i = 1; i <= 5; ++i) {
    auto* slot = NodeViews::Node(rewardRoot.get(), TextFormat::Format("UICommonItem{0}", i));
    if (slot) slot->SetActive(false);
    slots.push_back(slot);
  }
  const auto& items = paramData->itemDatas;
  if (items.size() > kMaxShown)
    QuenlowSDK::DebugUtil::LogWarning("UITMatchGetReward: {0} items; the first {1} show and all are granted",
                                      items.size(), kMaxShown);
  std::vector<int> used = items.size() == 1 ? std::vector<int>{3} : items.size() == 2 ? std::vector<int>{2, 4}
                                                                                      : std::vector<int>{1, 3, 5};
  for (int s : used)
    if (slots[static_cast<size_t>(s - 1)]) slots[static_cast<size_t>(s - 1)]->SetActive(true);
  itemViews.clear();
  for (size_t j = 0; j < items.size() && j < used.size(); ++j) {
    auto* slot = slots[static_cast<size_t>(used[j] - 1)];
    if (!slot) continue;
    auto view = slot->GetComponent<UITMatchItemView>();
    if (!view) view = slot->AddComponent<UITMatchItemView>();
    TMatchItemViewParam p;
    p.data = items[j];
    view->Refresh(p);
    itemViews.push_back(view);
  }
  if (claimButton) BindEvent(claimButton.get(), [this] { ClaimOnClick(); });
  if (continueButton) BindEvent(continueButton.get(), [this] { ContinueOnClick(); });
}

void UITMatchGetRewardView::ClaimOnClick() {
  if (!claimButton || !claimButton->interactable()) return;
  claimButton->SetInteractable(false);
  if (animatorRef) animatorRef->Play("claim");
  TMatchModel::Instance()->PlaySound("Yx_Reward_open", false);
  StartCoroutine(RevealContinue(animatorRef ? std::max(0.0f, WindowAnimation::StateLength(*animatorRef, "claim")) : 0.0f));
}

engine::Routine UITMatchGetRewardView::RevealContinue(float seconds) {
  // The opened box gives way to the continue button once the claim clip has played.
  co_await engine::WaitForSecondsRealtime{seconds};
  if (claimButton) claimButton->gameObject()->SetActive(false);
  if (continueButton) continueButton->gameObject()->SetActive(true);
}

void UITMatchGetRewardView::ContinueOnClick() {
  if (continued_ || !paramData) return;
  continued_ = true;
  // Its opener granted and saved what it shows.
  if (paramData->fly)
    for (auto& view : itemViews)
      if (view) ItemFlyModel::Instance()->PlayItemAdd(view->ItemData.id, view->ItemData.cnt, view->transform());
  CloseWindowWithinUIMgr(true);
}

bool UITMatchGetRewardView::OnBack() {
  ContinueOnClick();
  return true;
}

void UITMatchGetRewardView::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  if (!paramData) return;
  if (!paramData->fly)
    for (const auto& item : paramData->itemDatas)
      TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(item.id));
  if (auto close = std::exchange(paramData->closeAction, nullptr)) close();
}

UITMatchGetStarsRewardView* UITMatchGetStarsRewardView::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGetStarsRewardView>(Path, std::move(data),
                                                                              UIWindowType::PopupTip, UIWindowLayer::Tips);
}

UITMatchGetGradeRewardView* UITMatchGetGradeRewardView::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGetGradeRewardView>(Path, std::move(data),
                                                                              UIWindowType::PopupTip, UIWindowLayer::Tips);
}

ENGINE_REGISTER_COMPONENT(UITMatchGetRewardView, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGetStarsRewardView, UITMatchGetRewardView);
ENGINE_REGISTER_COMPONENT(UITMatchGetGradeRewardView, UITMatchGetRewardView);
