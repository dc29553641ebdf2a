// The weekly challenge's progress bar.
#include "ui/triplematch/UITMatchWeeklyChallengeProgress.h"

#include "config/CommonUtilsReward.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/utils/CommonUtilsTime.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Draws the bar of the running reward level and keeps its buff time current. Refresh is the full
// redraw: it reads the week, the buff, the level's count and the reward from the shared challenge
// model. Update only renews the time, about once a second, and goes back to a full Refresh when
// the buff's countdown reaches zero. hasBuff links the two, so UpdateTime does nothing until
// RefreshHasBuff has set it.
constexpr int32_t kBuff = static_cast<int32_t>(ResourceId::WeeklyChallengeBuff);
TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeSystem::Instance()->Model(); }
}  // namespace

void UITMatchWeeklyChallengeProgress::Bind() {
  // Awake and Refresh both come here, so a Refresh made before Awake finds its nodes bound, and
  // the lookups run once.
  if (bound_) return;
  bound_ = true;
  auto* go = gameObject();
  slider = go->GetComponent<engine::Slider>();
  background = NodeViews::ComponentAt<engine::Image>(go, "Background");
  fill = NodeViews::ComponentAt<engine::Image>(go, "Fill Area/Fill");
  planText = NodeViews::ComponentAt<engine::Text>(go, "PlanText");
  targetIconGroup = engine::Ref<engine::GameObject>(NodeViews::Node(go, "TargetIcon"));
  targetIcon = NodeViews::ComponentAt<engine::Image>(go, "TargetIcon/Icon");
  targetIconBuffTime = NodeViews::ComponentAt<engine::Text>(go, "TargetIcon/TagImage/NumberText");
  rewardGroup = engine::Ref<engine::GameObject>(NodeViews::Node(go, "RewardGroup"));
}

void UITMatchWeeklyChallengeProgress::Awake() {
  Bind();
  Refresh();
  UpdateTime();
}

void UITMatchWeeklyChallengeProgress::Update() {
  _tick += engine::Time::deltaTime();
  // The surplus is dropped: with frames of 0.3 s the time is renewed at 1.2 s, and counting starts
  // again from zero.
  if (_tick <= 1.0f) return;
  _tick = 0.0f;
  UpdateTime();
}

void UITMatchWeeklyChallengeProgress::Refresh() {
  Bind();
  auto& model = Model();
  const auto* week = model.GetCurWeeklyChallengeCfg();
  if (targetIcon && week) targetIcon->SetSprite(CommonUtils::GetItemSprite(week->CollectItemId));
  RefreshHasBuff();
  SetLevelProgress();
  auto param = CreateViewParam();
  // Without a week or a current level reward the cell keeps what it last showed.
  if (!param || !rewardGroup) return;
  if (!rewardView) {
    // A cell already on the node is reused; otherwise one is added, and later refreshes use the
    // kept reference.
    rewardView = rewardGroup->GetComponent<UITMatchWeeklyChallengeItem>();
    if (!rewardView) rewardView = rewardGroup->AddComponent<UITMatchWeeklyChallengeItem>();
  }
  rewardView->Refresh(*param);
  // The count and then the buff look go on after the cell's own Refresh, so that they stand over
  // what it drew.
  WeeklyChallengeViews::WriteCount(rewardView->coinNumberText, param->data.id, param->data.cnt);
  if (param->buffData) ShowItemBuffStyle(param->buffData->id);
}

void UITMatchWeeklyChallengeProgress::RefreshHasBuff() {
  hasBuff = ItemModel::Instance()->IsUnlimitedItem(kBuff);
  NodeViews::Show(targetIconGroup.get(), "TagImage", hasBuff);
  NodeViews::Show(targetIconGroup.get(), "Double", hasBuff);
  if (hasBuff) UpdateTime();
}

void UITMatchWeeklyChallengeProgress::SetLevelProgress() {
  auto& model = Model();
  if (slider) slider->SetValue(model.GetCurLevelProgress());
  if (planText) planText->SetText(model.GetCurLevelProgressString());
}

std::optional<UITMatchWeeklyChallengeItemData> UITMatchWeeklyChallengeProgress::CreateViewParam() const {
  auto& model = Model();
  const auto* week = model.GetCurWeeklyChallengeCfg();
  const auto* row = model.GetCurLevelReward();
  if (!week || !row) return std::nullopt;
  return UITMatchWeeklyChallengeItemData::Of(*row, week->CollectItemId);
}

void UITMatchWeeklyChallengeProgress::ShowItemBuffStyle(int32_t buffItemId) {
  if (rewardView) WeeklyChallengeViews::ShowItemBuffStyle(*rewardView, buffItemId);
}

void UITMatchWeeklyChallengeProgress::UpdateTime() {
  if (!hasBuff) return;
  uint64_t left = ItemModel::Instance()->GetCountdown(kBuff);
  if (left == 0) {
    Refresh();  // the buff ran out: the badge goes
    return;
  }
  if (targetIconBuffTime) targetIconBuffTime->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(left), false));
}

void UITMatchWeeklyChallengeProgress::SetColor(bool gray) {
  auto c = gray ? grayColor : engine::Color::white();
  for (const auto& g : {targetIcon, background, fill})
    if (g) g->SetColor(c);
  // Going back from grey sets plain white here, while the reward cell is told the state and
  // handles its own colours.
  if (planText) planText->SetColor(c);
  if (rewardView) rewardView->SetColor(gray);
}

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeProgress);
