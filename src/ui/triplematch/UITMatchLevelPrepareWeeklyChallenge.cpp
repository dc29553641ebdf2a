// The weekly challenge's strip in the level preparation popup.
#include "ui/triplematch/UITMatchLevelPrepareWeeklyChallenge.h"

#include "config/CommonUtilsReward.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/net/Reachability.h"
#include "framework/utils/CommonUtilsTime.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Shows the weekly challenge strip when it applies and keeps its icon, bar, buff tag and
// countdowns filled. Awake binds the nodes and calls Decide, which checks the unlock, fills the
// strip through Refresh and writes the times; after that Update repeats only the times. isUnlock
// and hasBuff are the shared state that decides which texts are written.
constexpr int32_t kBuff = static_cast<int32_t>(ResourceId::WeeklyChallengeBuff);
TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeSystem::Instance()->Model(); }
bool Online() { return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable; }
}  // namespace

void UITMatchLevelPrepareWeeklyChallenge::Awake() {
  // Must precede Decide: parts not yet bound are skipped by the null checks, and the strip would
  // stay unfilled.
  Bind();
  Decide();
}

void UITMatchLevelPrepareWeeklyChallenge::Bind() {
  auto* go = gameObject();
  fill = NodeViews::ComponentAt<engine::Image>(go, "Fill");
  icon = NodeViews::ComponentAt<engine::Image>(go, "UICommonItem/Icon");
  tagImage = engine::Ref<engine::GameObject>(NodeViews::Node(go, "UICommonItem/TagImage"));
  buffTimeText = NodeViews::ComponentAt<engine::Text>(go, "UICommonItem/TagImage/NumberText");
  doubleGroup = engine::Ref<engine::GameObject>(NodeViews::Node(go, "UICommonItem/Double"));
  timeText = NodeViews::ComponentAt<engine::Text>(go, "DescribeBG/Text");
}

void UITMatchLevelPrepareWeeklyChallenge::Decide() {
  UpdateUnlock();
  gameObject()->SetActive(isUnlock);
  if (!isUnlock) return;
  Refresh();
  // Written at once, so the texts do not wait for the first tick of Update.
  UpdateTime();
}

void UITMatchLevelPrepareWeeklyChallenge::UpdateUnlock() {
  auto& model = Model();
  // The claimed-all test counts only online. Offline an unlocked challenge passes here, and
  // Refresh then hides the strip for lack of a network.
  isUnlock = model.IsUnlock() && (!Online() || !model.IsClaimedAll());
}

void UITMatchLevelPrepareWeeklyChallenge::Refresh() {
  auto& model = Model();
  isUnlock = model.IsUnlock();
  gameObject()->SetActive(isUnlock);
  if (!isUnlock) return;
  if (!Online()) {
    gameObject()->SetActive(false);
    return;
  }
  // Without a config for the current week the icon keeps its sprite.
  if (const auto* week = model.GetCurWeeklyChallengeCfg(); week && icon)
    icon->SetSprite(CommonUtils::GetItemSprite(week->CollectItemId));
  hasBuff = ItemModel::Instance()->IsUnlimitedItem(kBuff);
  if (tagImage) tagImage->SetActive(hasBuff);
  if (doubleGroup) doubleGroup->SetActive(hasBuff);
  // Progress from 0 to 1 maps to a fill of 0.1 to 0.9: 0 gives 0.1, 0.5 gives 0.5, 1 gives 0.9.
  if (fill) fill->SetFillAmount(0.1f + 0.8f * model.GetCurLevelProgress());
}

void UITMatchLevelPrepareWeeklyChallenge::Update() {
  _tick += engine::Time::deltaTime();
  // Runs on the first frame past one second: with frames of 0.3 s the sum goes 0.3, 0.6, 0.9, 1.2
  // and the fourth frame updates.
  if (_tick <= 1.0f) return;
  _tick = 0.0f;
  UpdateTime();
}

void UITMatchLevelPrepareWeeklyChallenge::UpdateTime() {
  if (!isUnlock) return;
  // The buff time sits inside the tag that Refresh shows only with the buff, so it is written only
  // then.
  if (hasBuff) setBuffTimeText();
  setTimeText();
}

void UITMatchLevelPrepareWeeklyChallenge::setBuffTimeText() {
  if (buffTimeText)
    buffTimeText->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(ItemModel::Instance()->GetCountdown(kBuff)), false));
}

void UITMatchLevelPrepareWeeklyChallenge::setTimeText() {
  if (timeText) timeText->SetText(Model().GetCurWeekLeftTimeString());
}

ENGINE_REGISTER_COMPONENT(UITMatchLevelPrepareWeeklyChallenge);
