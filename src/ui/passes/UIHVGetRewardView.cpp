// The home-mode pass's reward views.
#include "ui/passes/UIHVGetRewardView.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventDispatcher.h"
#include "monetisation/passes/HVBattlePass.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Shows the contents of a pass's reward box and settles its claim once. Open wraps the parameter
// in window data; OnOpenWindow unwraps it, fills one item view per slot and binds the two buttons.
// The claim button only plays the opening and gives way to the continue button. Continuing,
// pressing back or closing in another way all reach Settle, which runs the caller's close action
// held in paramData.
const Quenlow::MainBonusDataJson* Bonus(int32_t id) { return Quenlow::MainDataConfigManager::Instance()->GetBonus(id); }
}  // namespace

// ---- item view ----

void UIHVItemView::BindParts() {
  icon = NodeViews::ComponentAt<engine::Image>(gameObject(), "Icon");
  text = NodeViews::ComponentAt<engine::Text>(gameObject(), "NumberText");
  infiniteTag = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "InfiniteTag"));
}

void UIHVItemView::Refresh(const HVBattlePass::HVItemViewParam& param) {
  // Refresh can come before Awake has bound the parts, so it binds them on demand.
  if (!icon) BindParts();
  ItemData = param.data;
  const auto show = HVBattlePass::Model::ShowOfBonus(ItemData.id);
  hvItemConfig = show.config;
  bonus = Bonus(ItemData.id);
  if (icon) icon->SetSprite(hvItemConfig.GetRewardSprite());
  if (infiniteTag) infiniteTag->SetActive(false);
  // A bonus the model does not know leaves the number text as it was.
  if (text && show.known) text->SetText(show.text);
}

// ---- reward view ----

void UIHVGetRewardView::PrivateAwake() {
  animatorRef = gameObject()->GetComponent<engine::Animator>();
  claimButton = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/ClaimButton");
  continueButton = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/ContinueButton");
  rewardRoot = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Root/RewardGroup/Root"));
}

// Takes nothing from the data: the box window below overrides this and sets paramData, without
// which Settle does nothing.
void UIHVGetRewardView::OnOpenWindow(const std::shared_ptr<UIWindowData>&) {}

void UIHVGetRewardView::ClaimOnClick() {
  // A second click during the opening finds the button disabled and returns, so the animation and
  // sound are not restarted.
  if (!claimButton || !claimButton->interactable()) return;
  claimButton->SetInteractable(false);
  if (animatorRef) animatorRef->Play("claim");
  Quenlow::AudioManager::PlaySound("Yx_Reward_open");
  claimButton->gameObject()->SetActive(false);
  if (continueButton) continueButton->gameObject()->SetActive(true);
}

void UIHVGetRewardView::Settle() {
  if (settled_ || !paramData) return;
  // Set before the close action runs, so an action that closes this window comes back through
  // OnCloseWindow to a Settle that returns at once.
  settled_ = true;
  // The pass granted and recorded the claim before the box opened.
  if (auto close = std::exchange(paramData->closeAction, nullptr)) close();
}

void UIHVGetRewardView::ContinueOnClick() {
  // Settles before closing; the Settle in OnCloseWindow then finds the work done.
  Settle();
  if (paramData && paramData->fly)
    for (auto& view : itemViews)
      if (view) view->Fly();
  CloseWindowWithinUIMgr(true);
}

// Back counts as continuing even when the claim button was not pressed, so the claim is still
// settled.
bool UIHVGetRewardView::OnBack() {
  ContinueOnClick();
  return true;
}

void UIHVGetRewardView::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  // However the window goes, what it holds is granted once.
  Settle();
  // Sent after Settle, so listeners run once the close action has finished. Each reward raises its
  // own event with its bonus id: three rewards give three events.
  if (paramData && !paramData->fly)
    for (const auto& item : paramData->itemDatas) {
      auto event = std::make_shared<Framework::EventData>();
      event->Integer = item.id;
      Framework::EventDispatcher::Instance()->DispatchEvent("GAME_ITEM_CHANGE", event);
    }
}

// ---- box reward ----

UIHVBattlePassRewardController* UIHVBattlePassRewardController::Open(
    std::shared_ptr<HVBattlePass::HVBattlePassRewardViewParam> param) {
  auto data = std::make_shared<HVBattlePassWindowData>();
  data->param = std::move(param);
  return dynamic_cast<UIHVBattlePassRewardController*>(
      UIManager::Instance()->OpenActivityWindow(Path, {std::shared_ptr<UIWindowData>(data)}));
}

void UIHVBattlePassRewardController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  auto* go = gameObject();
  gradeImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/Grade");
  gradeOnImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeOn");
  gradeOffImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeOff");
  gradeMaskImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeMask");
  auto wrapped = std::dynamic_pointer_cast<HVBattlePassWindowData>(data);
  // Without usable data an empty parameter stands in, so the code below can read it without null
  // tests.
  auto param = wrapped && wrapped->param ? wrapped->param : std::make_shared<HVBattlePass::HVBattlePassRewardViewParam>();
  paramData = param;
  // Slots come back in the order of the rewards, so slots[i] belongs to itemDatas[i]; the loop
  // relies on there being no more slots than rewards.
  const auto slots = UIBattlePassRewardController::ShowSlots(rewardRoot.get(), param->itemDatas.size());
  itemViews.clear();
  for (size_t i = 0; i < slots.size(); ++i) {
    auto view = slots[i]->GetComponent<UIHVItemView>();
    // A slot that already carries the view keeps it; adding another would leave two on one object.
    if (!view) view = slots[i]->AddComponent<UIHVItemView>();
    view->Refresh({param->itemDatas[i]});
    itemViews.push_back(view);
  }
  if (claimButton) BindEvent(claimButton.get(), [this] { ClaimOnClick(); });
  if (continueButton) BindEvent(continueButton.get(), [this] { ContinueOnClick(); });
  UIBattlePassRewardController::ShowBoxPictures(go, param->boxType);
}

ENGINE_REGISTER_COMPONENT(UIHVItemView);
ENGINE_REGISTER_COMPONENT(UIHVGetRewardView, UIWindow);
ENGINE_REGISTER_COMPONENT(UIHVBattlePassRewardController, UIHVGetRewardView);
