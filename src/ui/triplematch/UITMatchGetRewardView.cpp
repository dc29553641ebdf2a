// The triple-match reward popups.
#include "ui/triplematch/UITMatchGetRewardView.h"

#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/UINameConst.h"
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

// Presents items that the opener has already granted, in numbered slots, and flies them to the
// counters when asked. OnOpenWindow fills the cells and holds the flying amounts back;
// ClaimOnClick plays the box clip and then reveals the continue button; ContinueOnClick releases
// the holds, starts the flights and closes. held_ lists the amounts still held, and both
// continuing and closing empty it, so a hold does not outlive the popup. The close action runs
// last, from OnCloseWindow. Subclasses vary the slots, the layout, the path and the box.
void UITMatchGetRewardView::PrivateAwake() {
  animatorRef = gameObject()->GetComponent<engine::Animator>();
  if (auto* go = FindObj("Root/ClaimButton")) claimButton = go->GetComponent<engine::Button>();
  if (auto* go = FindObj("Root/ContinueButton")) continueButton = go->GetComponent<engine::Button>();
  rewardRoot = engine::Ref<engine::GameObject>(FindObj("Root/RewardGroup/Root"));
}

void UITMatchGetRewardView::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  if (hasBox()) TMatchModel::Instance()->PlaySound("Yx_Reward", false);
  paramData = std::dynamic_pointer_cast<TMatchGetRewardParam>(data);
  // Null data or data of another type becomes an empty parameter, so the code below can use
  // paramData without a check.
  if (!paramData) paramData = std::make_shared<TMatchGetRewardParam>();
  std::vector<engine::GameObject*> slots;
  // Slots are probed from 1 until a number is missing, so the nodes must be numbered without a
  // gap. Slot n lands at slots[n - 1], and each starts hidden.
  for (int i = 1;; ++i) {
    auto* slot = NodeViews::Node(rewardRoot.get(), TextFormat::Format("UICommonItem{0}", i));
    if (!slot) break;
    slot->SetActive(false);
    slots.push_back(slot);
  }
  const auto& items = paramData->itemDatas;
  // Virtual: the subclass picks the slots, and the size of the answer also caps how many items are
  // shown.
  const std::vector<int> used = ShownSlots(items.size());
  if (items.size() > used.size())
    QuenlowSDK::DebugUtil::LogWarning("UITMatchGetReward: {0} items; the first {1} show and all are granted",
                                      items.size(), used.size());
  for (int s : used)
    if (static_cast<size_t>(s) <= slots.size()) slots[static_cast<size_t>(s - 1)]->SetActive(true);
  itemViews.clear();
  // Item j goes to slot used[j]: with two items, item 0 takes slot 2 and item 1 takes slot 4. A
  // slot number beyond the nodes found is skipped without shifting the later pairs.
  for (size_t j = 0; j < items.size() && j < used.size(); ++j) {
    if (static_cast<size_t>(used[j]) > slots.size()) continue;
    auto* slot = slots[static_cast<size_t>(used[j] - 1)];
    auto view = slot->GetComponent<UITMatchItemView>();
    if (!view) view = slot->AddComponent<UITMatchItemView>();
    TMatchItemViewParam p;
    p.data = items[j];
    view->Refresh(p);
    itemViews.push_back(view);
  }
  // Granted already, the items that will fly are not shown on their counters before they do.
  ReleaseHeld();
  // Only items with a cell are held, since only those fly on continue. held_ keeps the same id and
  // count, so the later Release matches the Hold.
  if (paramData->fly)
    for (auto& view : itemViews) {
      ItemFlyModel::Instance()->Hold(view->ItemData.id, view->ItemData.cnt);
      held_.push_back(view->ItemData);
    }
  if (claimButton) AddClickListener(claimButton.get(), [this] { ClaimOnClick(); });
  if (continueButton) AddClickListener(continueButton.get(), [this] { ContinueOnClick(); });
}

// Slot numbers count from 1 and follow item order. One item sits in slot 3, two in 2 and 4, and a
// list of five shows its first three in 1, 3 and 5.
std::vector<int> UITMatchGetRewardView::ShownSlots(size_t count) const {
  return count == 1 ? std::vector<int>{3} : count == 2 ? std::vector<int>{2, 4} : std::vector<int>{1, 3, 5};
}

void UITMatchGetRewardView::ClaimOnClick() {
  // The button's own interactable flag is the latch: a second tap during the clip would otherwise
  // replay it and start another reveal.
  if (!claimButton || !claimButton->interactable()) return;
  claimButton->SetInteractable(false);
  if (animatorRef) animatorRef->Play("claim");
  TMatchModel::Instance()->PlaySound("Yx_Reward_open", false);
  // Without an animator the wait is 0, and a negative clip length is raised to 0.
  StartCoroutine(RevealContinue(animatorRef ? std::max(0.0f, WindowAnimation::StateLength(*animatorRef, "claim")) : 0.0f));
}

engine::Routine UITMatchGetRewardView::RevealContinue(float seconds) {
  // The opened box gives way to the continue button once the claim clip has played.
  co_await engine::WaitForSecondsRealtime{seconds};
  if (claimButton) claimButton->gameObject()->SetActive(false);
  if (continueButton) continueButton->gameObject()->SetActive(true);
}

void UITMatchGetRewardView::ContinueOnClick() {
  // The continue button and the back key both arrive here; the latch keeps a second call from
  // flying the items again.
  if (continued_ || !paramData) return;
  continued_ = true;
  // Its opener granted and saved what it shows; the items fly only when it asked for it.
  ReleaseHeld();
  if (paramData->fly)
    for (auto& view : itemViews)
      if (view) ItemFlyModel::Instance()->PlayItemAdd(view->ItemData.id, view->ItemData.cnt, view->transform());
  CloseWindowWithinUIMgr(true);
}

// Works before the box has been opened too, because ContinueOnClick does not ask whether the claim
// was tapped.
bool UITMatchGetRewardView::OnBack() {
  ContinueOnClick();
  return true;
}

void UITMatchGetRewardView::ReleaseHeld() {
  for (const auto& item : held_) ItemFlyModel::Instance()->Release(item.id, item.cnt);
  // Clearing makes a repeated call harmless: OnCloseWindow calls this again after ContinueOnClick
  // without releasing twice.
  held_.clear();
}

void UITMatchGetRewardView::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  // Covers a close that did not come through ContinueOnClick.
  ReleaseHeld();
  if (!paramData) return;
  // With no flight, a change event goes out for each item of the list, including those that had no
  // slot.
  if (!paramData->fly)
    for (const auto& item : paramData->itemDatas)
      TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(item.id));
  // The action is taken out before it runs, so closing again, even from inside the action, cannot
  // run it twice.
  if (auto close = std::exchange(paramData->closeAction, nullptr)) close();
}

UITMatchGetCommonRewardView* UITMatchGetCommonRewardView::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGetCommonRewardView>(
      UINameConst::UITMatchCommonReward, std::move(data), UIWindowType::PopupTip, UIWindowLayer::Tips);
}

// Consecutive slots from 1, capped at eight: 3 items give 1, 2, 3; 10 items give 1 to 8; an empty
// list gives none.
std::vector<int> UITMatchGetCommonRewardView::ShownSlots(size_t count) const {
  std::vector<int> slots;
  for (size_t k = 1; k <= std::min(count, kSlots); ++k) slots.push_back(static_cast<int>(k));
  return slots;
}

// The shown slots are centred: one row of up to four, else four above and the rest below.
void UITMatchGetCommonRewardView::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  // The base must run first: it sets paramData, which is read just below.
  UITMatchGetRewardView::OnOpenWindow(data);
  constexpr float kStep = 200.0f, kRowGap = 250.0f;
  const size_t n = std::min(paramData->itemDatas.size(), kSlots);
  const size_t rows = n > 4 ? 2 : 1;
  for (size_t k = 0; k < n; ++k) {
    auto* slot = NodeViews::Node(rewardRoot.get(), TextFormat::Format("UICommonItem{0}", k + 1));
    auto* rect = slot ? dynamic_cast<engine::RectTransform*>(slot->transform()) : nullptr;
    if (!rect) continue;
    // n - 4 is reached only for row 1, which exists only when n is above 4, so the unsigned
    // subtraction cannot wrap.
    const size_t row = k / 4, inRow = row == 0 ? std::min<size_t>(n, 4) : n - 4;
    // Six items: the upper row has x = -300, -100, 100, 300 at y = 125, the lower row x = -100,
    // 100 at y = -125.
    const float x = (static_cast<float>(k % 4) - static_cast<float>(inRow - 1) / 2.0f) * kStep;
    const float y = rows == 1 ? 0.0f : (row == 0 ? kRowGap / 2 : -kRowGap / 2);
    rect->SetAnchoredPosition(engine::Vector2(x, y));
  }
}

// Keeps the base class's three-slot choice; its box flag adds the opening sound.
UITMatchGetStarsRewardView* UITMatchGetStarsRewardView::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGetStarsRewardView>(Path, std::move(data),
                                                                              UIWindowType::PopupTip, UIWindowLayer::Tips);
}

UITMatchGetGradeRewardView* UITMatchGetGradeRewardView::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGetGradeRewardView>(Path, std::move(data),
                                                                              UIWindowType::PopupTip, UIWindowLayer::Tips);
}

ENGINE_REGISTER_COMPONENT(UITMatchGetRewardView, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGetCommonRewardView, UITMatchGetRewardView);
ENGINE_REGISTER_COMPONENT(UITMatchGetStarsRewardView, UITMatchGetRewardView);
ENGINE_REGISTER_COMPONENT(UITMatchGetGradeRewardView, UITMatchGetRewardView);
