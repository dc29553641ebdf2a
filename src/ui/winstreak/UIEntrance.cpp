// The win streak's lobby entrance.
#include "ui/winstreak/UIEntrance.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsTime.h"
#include "progress/activity/TMWinStreak.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchModel.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "ui/winstreak/UIWinStreakWaitController.h"

namespace Activity::TMWinStreak {

// Puts an activity icon under a given parent and keeps its ring, count-down text and red point in
// step with the shared Model. Create loads the prefab and attaches this component; Start then
// finds the nodes and subscribes to the model's refresh event. Ring and text are redrawn on start,
// enable, refresh and activity updates, while the red point is checked in Update. No activity
// state is copied here: the drawing methods ask the model afresh.
engine::Transform* UIEntrance::Create(engine::Transform* parent) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(AssetPath);
  if (!prefab) return nullptr;
  auto go = engine::Instantiate(prefab, parent, false);
  if (!go) return nullptr;
  go->AddComponent<UIEntrance>();
  return go->transform();
}

std::string UIEntrance::ActivityId() const {
  auto* model = Model::Instance();
  return model->HasEntity() ? model->ActivityId() : std::string();
}
bool UIEntrance::IsActivityResReady() { return Model::Instance()->IsAllResourcesDownloaded(); }
bool UIEntrance::IsActivityOpened(bool isDependRes) { return Model::Instance()->IsActivityOpened(isDependRes); }
bool UIEntrance::IsActivityInReward(bool isDependRes) { return Model::Instance()->IsActivityInReward(isDependRes); }
float UIEntrance::GetProgress() { return Model::Instance()->DownloadProgress; }

void UIEntrance::Start() {
  fill = NodeViews::ComponentAt<engine::Image>(gameObject(), "Root/Icon/schedule");
  redPointTrans = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Root/Reminder"));
  // The nodes are looked up first, so an override reached from the base Start would already find
  // them.
  UIEntranceBase::Start();
  // The subscription may outlast this object, so the listener checks a reference before it calls
  // OnRefresh.
  engine::Ref<UIEntrance> self(this);
  refreshListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnRefresh();
  });
  Framework::EventDispatcher::Instance()->AddEventListener(Model::EventRefreshTMWinStreak, refreshListener);
  listening = true;
  started = true;
  UpdateTime();
  UpdateProgress();
  RefreshRedPoint();
}

void UIEntrance::OnEnable() {
  // An enable that comes before Start has no ring to draw yet, so that first drawing is left to
  // Start. Later enables bring the ring and the text up to date after a time switched off.
  if (!started) return;
  UpdateTime();
  UpdateProgress();
}

void UIEntrance::OnDestroy() {
  UIEntranceBase::OnDestroy();
  // Nothing was subscribed if Start never ran. The dispatcher may also be gone already at
  // shutdown, and asking HasInstance avoids calling on it just to unsubscribe.
  if (listening && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Model::EventRefreshTMWinStreak, refreshListener);
  listening = false;
}

void UIEntrance::Update() {
  UIEntranceBase::Update();
  // Checked on each update, so a cool-down that ends without an event still brings the point up.
  RefreshRedPoint();
}

void UIEntrance::UpdateProgress() {
  auto* model = Model::Instance();
  if (!model->IsValid() || !fill) return;
  // Progress is taken only while EnterLevelResult holds; otherwise the ring falls back to its
  // starting fill.
  const float p = model->EnterLevelResult() ? model->CurrentProgress() : 0.0f;
  // Maps progress from 0–1 onto 0.1–0.9 of the ring: 0 gives 0.1, 0.25 gives 0.3, and 1.4 is
  // capped at 1 and gives 0.9.
  fill->SetFillAmount(0.1f + 0.8f * std::min(p, 1.0f));
}

void UIEntrance::RefreshRedPoint() {
  if (!redPointTrans) return;
  auto* model = Model::Instance();
  const bool shown = model->IsValid() && !model->IsInChallenge() && !model->IsInFailedCd();
  // Comparing first avoids a SetActive call on the many updates where nothing has changed.
  if (redPointTrans->activeSelf() != shown) redPointTrans->SetActive(shown);
}

void UIEntrance::UpdateTime() {
  auto* model = Model::Instance();
  if (!_countDownTxt || !model->IsValid()) return;
  int64_t a = model->GetCountDown();
  // A turn found over is brought up to date by the first ask; the second tells the new turn's time.
  if (a < 0) a = model->GetCountDown();
  // One of these three states is enough to show a time, but a turn with its reward state set, or
  // no time left, shows the finished text. With 90 left in a running challenge the text is the
  // formatted time; with the reward state set, the same 90 is not shown.
  const bool running = model->IsInChallenge() || model->IsCanStartChallenge() || model->IsCanStartInCurrentTurn();
  if (!model->CurrentTurnRewardState() && running && a > 0)
    _countDownTxt->SetText(CommonUtils::FormatPropItemTime(a, true));
  else
    _countDownTxt->SetText(LocalizationManager::Instance()->GetLocalizedString("&key.UI_lava_finished"));
}

void UIEntrance::OnRefresh() {
  ControlCenterModel::Instance()->UpdateEntrances({Model::EntranceType});
  UpdateTime();
  UpdateProgress();
}

void UIEntrance::OnActivityUpdate(Framework::BaseEvent&) {
  const bool visible = Model::Instance()->IsValid();
  // Switching the object on can itself refresh it through OnEnable; the calls below also cover an
  // icon that was active already.
  if (gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
  if (!visible) return;
  UpdateTime();
  UpdateProgress();
}

void UIEntrance::OnClick() {
  auto* model = Model::Instance();
  if (!model->IsValid()) return;
  // States other than a running challenge or a rewarded turn, a cool-down after failure among
  // them, lead to the wait window.
  if (model->IsInChallenge() || model->CurrentTurnRewardState())
    UIWinStreakMainController::Open(0);
  else
    UIWinStreakWaitController::Open();
  // Reported after the window is asked for, with the levels as they stand then; a tap on an
  // invalid activity has returned above and sends nothing.
  QLBI::SendGameEvent(GameEventType::GameEventLavaQuestIcon, std::to_string(model->CurrentLevel()),
                      std::to_string(TMatchModel::Instance()->GetMainLevel()));
}

// These three read back what is drawn, not the model, and give zero, an empty string or false when
// the node is absent.
float UIEntrance::Fill() const { return fill ? fill->fillAmount() : 0.0f; }
std::string UIEntrance::CountText() const { return _countDownTxt ? _countDownTxt->text() : std::string(); }
bool UIEntrance::RedPointShown() const { return redPointTrans && redPointTrans->activeSelf(); }

}  // namespace Activity::TMWinStreak

ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UIEntrance);
