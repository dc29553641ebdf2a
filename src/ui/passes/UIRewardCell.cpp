// The triple-match pass's reward cell.
#include "ui/passes/UIRewardCell.h"

#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "engine/assets/SpriteAtlas.h"
#include "services/AudioManager.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace TMBattlePass {

namespace {
constexpr const char* kAtlas = "TMBattlePass";
constexpr const char* kStateNames[] = {"lock", "available", "received"};

engine::GameObject* At(engine::GameObject* root, const char* path) { return NodeViews::Node(root, path); }

engine::Ref<engine::GameObject> RefAt(engine::GameObject* root, const char* path) {
  return engine::Ref<engine::GameObject>(At(root, path));
}

std::shared_ptr<engine::Sprite> Chest(const std::string& name) {
  return engine::LoadSprite(std::string(kAtlas) + "/" + name);
}

// The count of a reward as the slots show it: a timed item shows its duration.
std::string CountString(int32_t itemId, int32_t cnt) {
  const auto* cfg = ItemModel::Instance()->GetConfigById(itemId);
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && cfg->Param.size() >= 2)
    return CommonUtils::FormatPropItemTime(static_cast<int64_t>(cnt) * cfg->Param[1] * 1000, true);
  return std::to_string(cnt);
}

bool GuideShowing() {
  return TMatchGuideSubSystem::HasInstance() && TMatchGuideSubSystem::Instance()->IsShowingGuide();
}

void FinishGuideStep(GuideTargetType target) {
  if (TMatchGuideSubSystem::HasInstance()) TMatchGuideSubSystem::Instance()->FinishCurrent(target);
}

QLBI::ItemChangeReasonArgs ClaimReason(ItemChangeReason reason, int32_t level, const std::string& type) {
  QLBI::ItemChangeReasonArgs args(reason);
  args.data1 = std::to_string(Model::Instance()->GetNowMaxLevel());
  args.data2 = std::to_string(level);
  args.data3 = type;
  return args;
}
}  // namespace

void UIRewardCell::Awake() {
  auto* go = gameObject();
  rootAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root");
  sliderPro = NodeViews::ComponentAt<engine::Slider>(go, "Root/Slider");
  if (sliderPro) {
    sliderPro->SetDirection(engine::Slider::Direction::TopToBottom);
    sliderPro->SetValueWithoutNotify(0.0f);
  }
  starIcon = RefAt(go, "Root/CountBG/StarIcon");
  levelText = NodeViews::ComponentAt<engine::Text>(go, "Root/CountBG/CountText");
  levelTextBubbleUp = RefAt(go, "Root/Slider/BubbleTipTextUp");
  levelTextBubbleDown = RefAt(go, "Root/Slider/BubbleTipTextDown");
  levelMiddleButton = NodeViews::ComponentAt<engine::Button>(go, "Root/CountBGBule");
  levelReachGroup = RefAt(go, "Root/CountBG");
  levelUnReachGroup = RefAt(go, "Root/CountBGBule");
  levelText2 = NodeViews::ComponentAt<engine::Text>(go, "Root/CountBGBule/CountText");
  freeClaimButton = NodeViews::ComponentAt<engine::Button>(go, "Root/Free");
  freeAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root/Free");
  freeIcon = RefAt(go, "Root/Free/RewardGroup/Icon");
  freeTextBubbleUp = RefAt(go, "Root/Free/BubbleTipTextUp");
  freeTextBubbleDown = RefAt(go, "Root/Free/BubbleTipTextDown");
  freeRewardBubbleUp = RefAt(go, "Root/Free/BubbleTipRewardUp");
  freeRewardBubbleDown = RefAt(go, "Root/Free/BubbleTipRewardDown");
  payClaimButton = NodeViews::ComponentAt<engine::Button>(go, "Root/Gold");
  payAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root/Gold");
  payIcon = RefAt(go, "Root/Gold/RewardGroup/Icon");
  payTextBubbleUp = RefAt(go, "Root/Gold/BubbleTipTextUp");
  payTextBubbleDown = RefAt(go, "Root/Gold/BubbleTipTextDown");
  payRewardBubbleUp = RefAt(go, "Root/Gold/BubbleTipRewardUp");
  payRewardBubbleDown = RefAt(go, "Root/Gold/BubbleTipRewardDown");
  payLock = RefAt(go, "Root/Gold/UncheckImage");
  titleGoldButton = NodeViews::ComponentAt<engine::Button>(go, "Root2/Gold");
  cyclicGroup = RefAt(go, "Root3");
  cyclicLock = RefAt(go, "Root3/Lock");
  cyclicTextBubble = RefAt(go, "Root3/BubbleTipText");
  cyclicClaimButton = RefAt(go, "Root3/LeftGroup/ClaimButton");

  engine::Ref<UIRewardCell> self(this);
  auto wire = [self](engine::Button* b, auto action) {
    if (b) b->onClick.AddListener([self, action] {
      if (self) action(*self);
    });
  };
  wire(levelMiddleButton.get(), [](UIRewardCell& c) { c.OnMidClicked(); });
  wire(freeClaimButton.get(), [](UIRewardCell& c) { c.OnClaimedButtonClicked(0); });
  wire(payClaimButton.get(), [](UIRewardCell& c) { c.OnClaimedButtonClicked(1); });
  wire(titleGoldButton.get(), [](UIRewardCell& c) { c.OnTitleGoldButtonClicked(); });
  wire(NodeViews::ComponentAt<engine::Button>(go, "Root3").get(), [](UIRewardCell& c) { c.OnCyclicGroupClicked(); });
  wire(NodeViews::ComponentAt<engine::Button>(go, "Root3/LeftGroup/ClaimButton/Bg").get(),
       [](UIRewardCell& c) { c.OnCyclicClaimButtonClicked(); });

  buyListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnBuySuccess();
  });
  Framework::EventDispatcher::Instance()->AddEventListener(Model::kBuyGoldenPassSuccess, buyListener);
}

void UIRewardCell::OnDestroy() {
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Model::kBuyGoldenPassSuccess, buyListener);
  if (transitionTween) transitionTween->Kill();
  if (sliderTween) sliderTween->Kill();
}

void UIRewardCell::SetParentView(UIBattlePassMainController* ui) { parentView = engine::Ref<UIBattlePassMainController>(ui); }

void UIRewardCell::SetData(const Rewards* configData, int32_t idx, GoldenPassScrollStatus scrollStatus,
                           int32_t curShowIndex) {
  auto* go = gameObject();
  config = configData ? std::optional<Rewards>(*configData) : std::nullopt;
  index = idx;
  isTitle = !configData && idx == 0;
  isLast = !configData && idx != 0;
  NodeViews::Show(go, "Root", configData != nullptr);
  NodeViews::Show(go, "Root2", isTitle);
  NodeViews::Show(go, "Root3", isLast);
  if (auto* rect = RectTrans()) {
    const float h = isTitle ? UIBattlePassMainController::kTitleHeight
                    : isLast ? UIBattlePassMainController::kCyclicHeight
                             : UIBattlePassMainController::kRowHeight;
    rect->SetSizeDelta({rect->sizeDelta().x, h});
  }
  if (isLast) {
    RefreshCyclicBoxShow();
    transform()->SetAsLastSibling();
  }
  if (config) {
    auto* model = Model::Instance();
    const Rewards& row = *config;
    if (levelText) levelText->SetText(std::to_string(row.Level));
    if (levelText2) levelText2->SetText(std::to_string(row.Level));
    if (levelText) levelText->gameObject()->SetActive(row.Level != 0);
    if (starIcon) starIcon->SetActive(row.Level == 0);
    if (payLock) payLock->SetActive(!model->IsBuy());
    auto* freeNode = At(go, "Root/Free/RewardGroup");
    if (row.FreeIsBox != 0)
      RefreshItemShow(freeNode, "UI_treasurechest_" + std::to_string(row.FreeIsBox), 0, 0);
    else if (!row.FreeRewardID.empty())
      RefreshItemShow(freeNode, "", row.FreeRewardID[0], row.FreeRewardCnt.empty() ? 0 : row.FreeRewardCnt[0]);
    auto* payNode = At(go, "Root/Gold/RewardGroup");
    if (row.PayRewardID.empty())
      RefreshItemShow(payNode, "UI_treasurechest_6", 0, 0);
    else if (row.PayIsBox != 0)
      RefreshItemShow(payNode, "UI_treasurechest_" + std::to_string(row.PayIsBox), 0, 0);
    else
      RefreshItemShow(payNode, "", row.PayRewardID[0], row.PayRewardCnt.empty() ? 0 : row.PayRewardCnt[0]);
    rewardStatusList = model->GetRewardStatus(row);
    if (sliderTween) sliderTween->Kill();
    if (sliderPro) sliderPro->SetValueWithoutNotify(0.0f);
    if (levelUnReachGroup) levelUnReachGroup->SetActive(true);
    if (levelReachGroup) levelReachGroup->SetActive(false);
    if (transitionTween) transitionTween->Kill();
    transitionTween.reset();
    if (scrollStatus == GoldenPassScrollStatus::AutoScroll && showIndex < index && index <= curShowIndex) {
      engine::Ref<UIRewardCell> self(this);
      auto seq = engine::Sequence::Create();
      seq->SetTarget(go);
      seq->AppendInterval(TransitionDelay(index, showIndex, curShowIndex));
      seq->AppendCallback([self] {
        if (!self) return;
        self->transitionTween.reset();
        self->ShowState(true);
      });
      transitionTween = seq;
    } else {
      ShowState(false);
      if (scrollStatus != GoldenPassScrollStatus::AutoScroll) WaitToPlayAni(rootAnimator.get(), "select");
    }
  }
  showIndex = curShowIndex;
}

float UIRewardCell::TransitionDelay(int32_t index, int32_t showIndex, int32_t curShowIndex) {
  const int32_t span = curShowIndex - showIndex;
  const float s = span <= 3 ? 0.3f : span <= 6 ? 0.2f : 0.05f;
  const float d = s * static_cast<float>(index - showIndex - 1);
  return d > 0.0f ? d : 0.1f;
}

void UIRewardCell::ShowState(bool animateSlider) {
  ShowSlot(0);
  ShowSlot(1);
  const bool reached = rewardStatusList[0] != GoldenPassRewardStatus::Lock;
  if (sliderPro) {
    if (animateSlider && reached) {
      engine::Ref<engine::Slider> slider = sliderPro;
      sliderTween = engine::Tween::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                             [slider](float v) {
                                               if (slider) slider->SetValueWithoutNotify(v);
                                             },
                                             1.0f, 0.1f);
      sliderTween->SetTarget(gameObject());
    } else {
      sliderPro->SetValueWithoutNotify(reached ? 1.0f : 0.0f);
    }
  }
  if (levelReachGroup) levelReachGroup->SetActive(reached);
  if (levelUnReachGroup) levelUnReachGroup->SetActive(!reached);
}

void UIRewardCell::ShowSlot(int32_t slot) {
  const auto status = rewardStatusList[static_cast<size_t>(slot)];
  auto* node = slot == 0 ? At(gameObject(), "Root/Free") : At(gameObject(), "Root/Gold");
  WaitToPlayAni(slot == 0 ? freeAnimator.get() : payAnimator.get(), kStateNames[static_cast<int32_t>(status)]);
  // The slot's marks carry the state where the animation shows no picture.
  NodeViews::Show(node, "Available", status == GoldenPassRewardStatus::Available);
  NodeViews::Show(node, "Received", status == GoldenPassRewardStatus::Received);
}

void UIRewardCell::RefreshItemShow(engine::GameObject* slotNode, const std::string& chest, int32_t itemId, int32_t cnt) {
  if (!slotNode) return;
  for (const char* child : {"InfiniteTag", "Text", "TagImage", "Countless"}) NodeViews::Show(slotNode, child, false);
  if (!chest.empty()) {
    NodeViews::SetSprite(slotNode, "Icon", Chest(chest));
    return;
  }
  auto* items = ItemModel::Instance();
  NodeViews::SetSprite(slotNode, "Icon", items->GetItemSprite(itemId));
  const auto* cfg = items->GetConfigById(itemId);
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && cfg->Param.size() == 2 &&
      cfg->Param[0] == Model::kTicketItem)
    NodeViews::Show(slotNode, "InfiniteTag", true);
  const int32_t infinity = cfg ? cfg->InfinityIcon : 0;
  if (infinity == 2) {
    NodeViews::Show(slotNode, "TagImage", true);
    NodeViews::Show(slotNode, "Countless", true);
  } else {
    NodeViews::Show(slotNode, "Text", true);
  }
  const std::string count = CountString(itemId, cnt);
  NodeViews::SetText(slotNode, "Text", count);
  NodeViews::SetText(slotNode, "TagImage/NumberText", count);
}

void UIRewardCell::WaitToPlayAni(engine::Animator* animator, std::string aniName) {
  if (!animator || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(PlayLater(engine::Ref<engine::Animator>(animator), std::move(aniName)));
}

engine::Routine UIRewardCell::PlayLater(engine::Ref<engine::Animator> animator, std::string aniName) {
  co_await engine::WaitForSeconds{0.1f};
  if (animator && animator->gameObject()->activeInHierarchy()) animator->Play(aniName);
}

bool UIRewardCell::IsBubbleShowDown() const { return transform()->position().y >= -2.0f; }

void UIRewardCell::ShowBubble(engine::GameObject* target, const std::string& term) {
  if (!target) return;
  if (!term.empty()) NodeViews::SetText(target, "Text", "&key." + term);
  if (parentView) parentView->ShowBubble(target->transform());
  transform()->SetAsLastSibling();
}

void UIRewardCell::OnMidClicked() {
  auto data = Model::Instance()->GetData();
  if (!config || !data || data->CollectPoint() >= config->Point) return;
  ShowBubble((IsBubbleShowDown() ? levelTextBubbleDown : levelTextBubbleUp).get(), "UI_bp_FreeReward1");
}

void UIRewardCell::FillRewardsBubble(engine::GameObject* bubble, const std::vector<int32_t>& ids,
                                     const std::vector<int32_t>& counts) {
  auto* bg = NodeViews::Node(bubble, "BG");
  auto* templ = NodeViews::Node(bubble, "BG/Item");
  if (!bg || !templ) return;
  const int32_t n = static_cast<int32_t>(ids.size());
  const int32_t slots = std::max(n, static_cast<int32_t>(bg->transform()->childCount()) - 1);
  for (int32_t i = 0; i < slots; ++i) {
    const std::string name = i == 0 ? "Item" : TextFormat::Format("Item{0}", i);
    auto* item = NodeViews::Node(bg, name);
    if (!item) {
      item = engine::Instantiate(templ, bg->transform()).get();
      item->name = name;
    }
    item->SetActive(i < n);
    if (i >= n) continue;
    const int32_t cnt = i < static_cast<int32_t>(counts.size()) ? counts[static_cast<size_t>(i)] : 0;
    NodeViews::SetSprite(item, "Icon", ItemModel::Instance()->GetItemSprite(ids[static_cast<size_t>(i)]));
    NodeViews::SetText(item, "NumberText", CountString(ids[static_cast<size_t>(i)], cnt));
    NodeViews::Show(item, "InfiniteTag", false);
  }
}

void UIRewardCell::ShowRewardsBubble(int32_t claimedType) {
  if (!config) return;
  const bool down = IsBubbleShowDown();
  engine::GameObject* bubble = claimedType == 0 ? (down ? freeRewardBubbleDown : freeRewardBubbleUp).get()
                                                : (down ? payRewardBubbleDown : payRewardBubbleUp).get();
  if (!bubble) return;
  FillRewardsBubble(bubble, claimedType == 0 ? config->FreeRewardID : config->PayRewardID,
                    claimedType == 0 ? config->FreeRewardCnt : config->PayRewardCnt);
  ShowBubble(bubble, "");
}

void UIRewardCell::Shake(engine::GameObject* lock) {
  if (auto* a = NodeViews::AnimatorAt(lock, "Image")) WaitToPlayAni(a, "shake");
}

void UIRewardCell::OnClaimedButtonClicked(int32_t claimedType) {
  if (!config) return;
  auto* model = Model::Instance();
  const Rewards& row = *config;
  const bool free = claimedType == 0;
  FinishGuideStep(free ? GuideTargetType::GoldenPassFreeIcon : GuideTargetType::GoldenPassPayReward);
  const bool box = free ? row.FreeIsBox != 0 : row.PayIsBox != 0;
  auto& status = rewardStatusList[free ? 0 : 1];
  if (!free && row.PayRewardID.empty()) {
    if (parentView) parentView->SetScrollEnabled();
    if (status == GoldenPassRewardStatus::Lock && model->IsActivityOpened(true)) UIBattlePassBuyController::Open(nullptr);
    return;
  }
  switch (status) {
    case GoldenPassRewardStatus::Received:
      return;
    case GoldenPassRewardStatus::Available:
      // Set before anything else, so that a second tap finds it claimed.
      status = GoldenPassRewardStatus::Received;
      if (box)
        ShowOpenBox(free ? row.FreeRewardID : row.PayRewardID, free ? row.FreeRewardCnt : row.PayRewardCnt, claimedType,
                    free ? row.FreeIsBox : row.PayIsBox);
      else
        ClaimSingle(claimedType);
      return;
    case GoldenPassRewardStatus::Lock:
      break;
  }
  const bool down = IsBubbleShowDown();
  if (free) {
    if (box)
      ShowRewardsBubble(0);
    else
      ShowBubble((down ? freeTextBubbleDown : freeTextBubbleUp).get(), "UI_bp_FreeReward1");
    return;
  }
  if (box) {
    ShowRewardsBubble(1);
    if (!model->IsBuy()) Shake(payLock.get());
    return;
  }
  auto* bubble = (down ? payTextBubbleDown : payTextBubbleUp).get();
  if (model->IsBuy()) {
    ShowBubble(bubble, "UI_bp_FreeReward1");
    return;
  }
  Shake(payLock.get());
  auto data = model->GetData();
  ShowBubble(bubble, data && data->CollectPoint() < row.Point ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
}

void UIRewardCell::ClaimSingle(int32_t claimedType) {
  auto* model = Model::Instance();
  const Rewards row = *config;
  const bool free = claimedType == 0;
  const int32_t id = free ? row.FreeRewardID[0] : row.PayRewardID[0];
  const auto& counts = free ? row.FreeRewardCnt : row.PayRewardCnt;
  const int32_t cnt = counts.empty() ? 0 : counts[0];
  if (free) Quenlow::AudioManager::PlaySound("Yx_Reward_coin");
  // The grant and its record land in one commit.
  ItemModel::Instance()->Add(id, cnt, ClaimReason(ItemChangeReason::TmBattlepassBp, row.Level, free ? "0" : "1"), false);
  model->ClaimedSuccess(row, claimedType);
  Model::CommitClaim();
  WaitToPlayAni((free ? freeAnimator : payAnimator).get(), "receiving");
  NodeViews::Show(At(gameObject(), free ? "Root/Free" : "Root/Gold"), "Available", false);
  NodeViews::Show(At(gameObject(), free ? "Root/Free" : "Root/Gold"), "Received", true);
  auto raise = [] { Framework::EventDispatcher::Instance()->DispatchEvent(Model::kClaimedGoldenPassReward); };
  engine::GameObject* icon = (free ? freeIcon : payIcon).get();
  engine::Transform* parent = parentView ? parentView->transform() : nullptr;
  if (icon && parent) {
    const auto p = icon->transform()->position();
    model->PlayItemFlutter(parent, id, cnt, {p.x, p.y}, raise, nullptr, 1.0f);
  } else {
    raise();
  }
  model->BIClaimRewards(row.Level, claimedType, id, cnt);
}

void UIRewardCell::ShowOpenBox(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                               int32_t claimedType, int32_t boxType) {
  auto* model = Model::Instance();
  const Rewards row = *config;
  auto param = std::make_shared<TMBattlePassRewardViewParam>();
  for (size_t i = 0; i < ids.size(); ++i)
    param->itemDatas.push_back({ids[i], i < counts.size() ? counts[i] : 0});
  param->boxType = boxType;
  param->fly = false;
  param->itemChangeReasonArgs = ClaimReason(ItemChangeReason::TmBattlepassBp, row.Level, std::to_string(claimedType));
  engine::Ref<UIRewardCell> self(this);
  param->closeAction = [self, row, claimedType] {
    Model::Instance()->ClaimedSuccess(row, claimedType);
    if (self) {
      self->WaitToPlayAni((claimedType == 0 ? self->freeAnimator : self->payAnimator).get(), "receiving");
      NodeViews::Show(At(self->gameObject(), claimedType == 0 ? "Root/Free" : "Root/Gold"), "Available", false);
      NodeViews::Show(At(self->gameObject(), claimedType == 0 ? "Root/Free" : "Root/Gold"), "Received", true);
    }
    Framework::EventDispatcher::Instance()->DispatchEvent(Model::kClaimedGoldenPassReward);
  };
  UIBattlePassRewardController::Open(param);
  model->BIClaimRewards(row.Level, claimedType, ids.empty() ? 0 : ids[0], counts.empty() ? 0 : counts[0]);
}

void UIRewardCell::OnBuySuccess() {
  if (index != 1 || !config || !config->PayRewardID.empty()) return;
  rewardStatusList[1] = GoldenPassRewardStatus::Received;
  Model::Instance()->ClaimedSuccess(*config, 1);
}

void UIRewardCell::OnTitleGoldButtonClicked() {
  auto* model = Model::Instance();
  if (!model->IsBuy() && model->IsActivityOpened(true) && !GuideShowing()) UIBattlePassBuyController::Open(nullptr);
}

void UIRewardCell::RefreshCyclicBoxShow() {
  auto* model = Model::Instance();
  canClaimCyclic = model->canClaimCyclicReward();
  if (cyclicLock) cyclicLock->SetActive(!model->IsBuy());
  if (cyclicClaimButton) cyclicClaimButton->SetActive(canClaimCyclic);
}

void UIRewardCell::OnCyclicGroupClicked() {
  if (canClaimCyclic) return;
  auto* model = Model::Instance();
  if (model->IsBuy()) {
    ShowBubble(cyclicTextBubble.get(), "UI_bp_FreeReward1");
    return;
  }
  auto data = model->GetData();
  const Rewards* last = model->GetNormalMaxRewardConfig();
  const CyclicRewards* cyclic = model->GetCyclicConfig();
  const int32_t due = (last ? last->Point : 0) + (cyclic ? cyclic->NeedPoint : 0);
  ShowBubble(cyclicTextBubble.get(), data && data->CollectPoint() < due ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
  Shake(cyclicLock.get());
}

void UIRewardCell::OnCyclicClaimButtonClicked() {
  auto* model = Model::Instance();
  const CyclicRewards* cyclic = model->GetCyclicConfig();
  auto data = model->GetData();
  if (!canClaimCyclic || !cyclic || !data || !model->canClaimCyclicReward()) return;
  // One claim per box: the button hides until the box is settled.
  canClaimCyclic = false;
  if (cyclicClaimButton) cyclicClaimButton->SetActive(false);
  const int32_t w = CommonUtils::GetRandomWeightResult(cyclic->PayRewardWeight);
  auto param = std::make_shared<TMBattlePassRewardViewParam>();
  int32_t itemId = 0, itemCnt = 0;
  if (w >= 0 && w < static_cast<int32_t>(cyclic->PayRewardID.size())) {
    itemId = cyclic->PayRewardID[static_cast<size_t>(w)];
    itemCnt = cyclic->PayRewardCnt[static_cast<size_t>(w)];
    param->itemDatas.push_back({itemId, itemCnt});
    param->boxType = cyclic->BoxType[static_cast<size_t>(w)];
  }
  data->SetLoopRewardCount(data->LoopRewardCount() + 1);
  param->fly = false;
  param->itemChangeReasonArgs = QLBI::ItemChangeReasonArgs(ItemChangeReason::TmBattlepassBpLoop);
  param->itemChangeReasonArgs.data1 = std::to_string(data->LoopRewardCount());
  param->itemChangeReasonArgs.data2 = std::to_string(model->GetNowMaxLevel());
  engine::Ref<UIRewardCell> self(this);
  param->closeAction = [self] {
    Model::Instance()->ClaimCyclicRewardSuccess();
    if (self) self->RefreshCyclicBoxShow();
  };
  UIBattlePassRewardController::Open(param);
  model->BIClaimLoopRewards(data->LoopRewardCount(), itemId, itemCnt);
}

void UIRewardCell::RegisterGuide() {
  if (!config || config->Level != 0 || !TMatchGuideSubSystem::HasInstance()) return;
  auto* guide = TMatchGuideSubSystem::Instance();
  if (freeClaimButton) guide->RegisterTarget(GuideTargetType::GoldenPassFreeIcon, freeClaimButton->transform(), "2");
  if (payClaimButton) guide->RegisterTarget(GuideTargetType::GoldenPassPayReward, payClaimButton->transform(), "4");
}

}  // namespace TMBattlePass

ENGINE_REGISTER_COMPONENT(TMBattlePass::UIRewardCell, TableViewCell);
