// The passes' entrances: gauge, claim button, time left, red point and the "+N" after a won level.
#include "ui/passes/UIPassEntrance.h"

#include <algorithm>

#include "analytics/BIManager.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Installed.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/RegisteredModels.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/HVResultExecuteEvent.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/WindowAnimation.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/widgets/RedPointCenter.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace BattlePass {

namespace {
// Runs the lobby entrance of a points pass as one template with a small subclass for each of the
// two passes. CreateUnder instantiates the prefab and adds the view; Start then finds the parts,
// draws the current state and subscribes to events. Refresh decides isShow, on which the gauge and
// the red point depend. After a won level the result event plays the "+N", waits for its animation
// and only then moves the gauge.
constexpr float kFillSeconds = 0.2f;
constexpr const char* kLobbyRefresh = "LobbyRefreshShow";

// The gauge never shows less than a tenth.
float FillOf(float progress) { return 0.1f + 0.9f * std::clamp(progress, 0.0f, 1.0f); }

// Each PassT has a static of its own, so showing one pass's entrance does not suppress the event
// of the other.
template <typename PassT>
bool& EntryShown() {
  static engine::Installed<bool> shown;
  return shown.Get();
}
}  // namespace

// T is the concrete view, added in code to the instantiated prefab. The result is null when the
// parent or prefab is missing or the instantiation fails.
template <typename PassT>
template <typename T>
engine::Transform* UIPassEntrance<PassT>::CreateUnder(engine::Transform* parent) {
  if (!parent) return nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(AssetPath);
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("pass entrance: {0} is missing", AssetPath);
    return nullptr;
  }
  using QuenlowSDK::Network::BI::BIManager;
  // The flag is set only when the analytics manager exists; an entrance created earlier leaves the
  // event to a later creation.
  if (!EntryShown<PassT>() && BIManager::HasInstance()) {
    EntryShown<PassT>() = true;
    BIManager::Instance()->SendCommonOpsEvent(
        Pass()->ActivityType(), Pass()->ActivityId(),
        QuenlowSDK::Network::API::Protocol::BiEventCommon::COMMON_OPS_EVENT_ACTION_SHOW_ENTRY);
  }
  auto go = engine::Instantiate(prefab, parent, false);
  if (!go) return nullptr;
  go->transform()->SetAsFirstSibling();
  go->AddComponent<T>();
  return go->transform();
}

// Reads back the "+N" label, or an empty string when the group, its node or its text is missing.
template <typename PassT>
std::string UIPassEntrance<PassT>::AddText() const {
  auto* t = addItems ? addItems->transform()->Find("Root/NumberText") : nullptr;
  auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  return text ? text->text() : std::string();
}

template <typename PassT>
void UIPassEntrance<PassT>::Start() {
  UIEntranceBase::Start();
  engine::GameObject* go = gameObject();
  fill = NodeViews::ComponentAt<engine::Image>(go, "Root/Icon/schedule");
  addItems = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/UIActivityAddItems_Right"));
  if (addItems) addItems->SetActive(false);
  if (engine::GameObject* claim = NodeViews::Node(go, "Root/Button")) {
    claimButton = claim->GetComponent<engine::Button>();
    // Set here as well because Refresh touches the button only while the entrance is shown.
    claim->SetActive(Pass()->IsHaveRewardClaim());
    engine::Ref<UIPassEntrance> self(this);
    if (claimButton)
      claimButton->onClick.AddListener([self] {
        if (self) self->OnClick();
      });
  }
  // Refresh has to come first: UpdateProgress returns at once while isShow is false.
  Refresh();
  UpdateProgress(false);
  Listen(kLobbyRefresh, &UIPassEntrance::OnLobbyRefresh);
  Listen(Pass()->traits.buySuccessEvent, &UIPassEntrance::OnRefresh);
  Listen(Pass()->traits.claimedEvent, &UIPassEntrance::OnClaimedReward);
}

// Wraps a member handler in a listener that checks the view still exists before calling it.
// Subclasses use it for their own events, which OnDestroy then removes with the rest.
template <typename PassT>
void UIPassEntrance<PassT>::Listen(const std::string& event, void (UIPassEntrance::*handler)(Framework::BaseEvent&)) {
  engine::Ref<UIPassEntrance> self(this);
  Framework::EventListener listener([self, handler](Framework::BaseEvent& e) {
    if (self) (self.get()->*handler)(e);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(event, listener);
  // Removal needs both the event name and the same listener, so they are kept as a pair.
  listeners.emplace_back(event, std::move(listener));
}

template <typename PassT>
void UIPassEntrance<PassT>::OnDestroy() {
  UIEntranceBase::OnDestroy();
  if (fillTween) fillTween->Kill();
  fillTween = nullptr;
  // The dispatcher may already be gone at shutdown, so it is tested before use.
  if (Framework::EventDispatcher::HasInstance())
    for (auto& [event, listener] : listeners) Framework::EventDispatcher::Instance()->RemoveEventListener(event, listener);
  listeners.clear();
}

// An open pass is shown. One that is closed but still in its reward time is shown only if
// FirstGetActivityInOpen agrees, and in neither state it is hidden. Both exits set the red point,
// so a hidden entrance does not keep an old one.
template <typename PassT>
void UIPassEntrance<PassT>::Refresh() {
  auto* pass = Pass();
  isShow = pass->IsActivityOpened(true);
  if (!isShow) {
    if (!pass->IsActivityInReward(true)) {
      isShow = false;
      SetRedValue();
      return;
    }
    isShow = pass->FirstGetActivityInOpen();
  }
  if (isShow && claimButton) claimButton->gameObject()->SetActive(pass->IsHaveRewardClaim());
  SetRedValue();
}

template <typename PassT>
void UIPassEntrance<PassT>::SetRedValue() {
  auto key = redKey();
  if (!key || !RedPointCenter::Instance()->Inited()) return;
  // Unclaimed rewards alone are not enough: a hidden entrance sets 0.
  RedPointCenter::Instance()->Set(*key, isShow && Pass()->IsHaveRewardClaim() ? 1 : 0);
}

template <typename PassT>
void UIPassEntrance<PassT>::UpdateProgress(bool animate) {
  if (!isShow) return;
  const float p = std::min(Pass()->GetCurLevelProgress(), 1.0f);
  if (animate) {
    DoFillProgressAni(p);
    return;
  }
  // Half progress fills 0.1 + 0.9 * 0.5 = 0.55 of the gauge.
  if (fill) fill->SetFillAmount(FillOf(p));
}

template <typename PassT>
void UIPassEntrance<PassT>::DoFillProgressAni(float progress) {
  // Two tweens on one gauge would write against each other, so the running one goes first. The new
  // one starts from the current fill, not from zero.
  if (fillTween) fillTween->Kill();
  fillTween = nullptr;
  engine::Ref<UIPassEntrance> self(this);
  // Runs when the gauge arrives, so the claim button and the red point do not change ahead of it.
  // Clearing fillTween keeps later code from killing a finished tween.
  auto done = [self] {
    if (!self) return;
    self->fillTween = nullptr;
    if (self->claimButton) self->claimButton->gameObject()->SetActive(Pass()->IsHaveRewardClaim());
    self->SetRedValue();
  };
  // Without a gauge image there is nothing to animate, but the button and the red point still need
  // their update.
  if (!fill) {
    done();
    return;
  }
  engine::Ref<engine::Image> image = fill;
  fillTween = engine::Tween::To<float>([image] { return image ? image->fillAmount() : 0.0f; },
                                       [image](float v) {
                                         if (image) image->SetFillAmount(v);
                                       },
                                       FillOf(progress), kFillSeconds);
  fillTween->SetTarget(gameObject());
  fillTween->OnComplete(done);
}

template <typename PassT>
void UIPassEntrance<PassT>::UpdateTime() {
  auto* pass = Pass();
  const uint64_t t = pass->CountDown();
  // Nothing is left to count, so the control center is asked to update its entrances and the text
  // is not touched.
  if (t == 0) {
    ControlCenterModel::Instance()->UpdateEntrances();
    return;
  }
  if (!_countDownTxt) return;
  // An open-ended pass has no end to count down to, so its time group is hidden.
  if (pass->IsOpenEnded()) {
    if (_countDownGroup && _countDownGroup->activeSelf()) _countDownGroup->SetActive(false);
    return;
  }
  // Written before the reward-time check, because the end label below has to replace it.
  _countDownTxt->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(t), true));
  if (pass->RemainingTime() != 0) return;
  // The reward window: the pass has ended and only its rewards are left to claim.
  Refresh();
  // Asked again so that the end label appears only when the pass no longer counts as open.
  if (!pass->IsActivityOpened(true))
    _countDownTxt->SetText(LocalizationManager::Instance()->GetLocalizedString("&key.UI_bp_end"));
}

template <typename PassT>
void UIPassEntrance<PassT>::OnLobbyRefresh(Framework::BaseEvent&) {
  // A shown entrance skips the work; this event only gives a hidden one the chance to appear.
  if (!isShow) Refresh();
}

template <typename PassT>
void UIPassEntrance<PassT>::OnRefresh(Framework::BaseEvent&) {
  Refresh();
}

template <typename PassT>
void UIPassEntrance<PassT>::OnClaimedReward(Framework::BaseEvent&) {
  Refresh();
  // After a claim the gauge jumps to its new value without a tween; Refresh has just brought
  // isShow up to date.
  UpdateProgress(false);
}

template <typename PassT>
void UIPassEntrance<PassT>::PlayAddAnimation() {
  const int32_t points = Pass()->GetAddNum();
  // With no points to show, neither the "+N" nor the gauge tween starts.
  if (points <= 0) return;
  // A new call replaces a running animation, so two coroutines do not drive the same label and
  // gauge.
  if (playing.IsRunning()) StopCoroutine(playing);
  playing = StartCoroutine(AddAnimation(points));
}

template <typename PassT>
engine::Routine UIPassEntrance<PassT>::AddAnimation(int32_t points) {
  float seconds = 0.0f;
  if (addItems) {
    // The group stays active after an earlier run, so it is switched off and on to start afresh.
    addItems->SetActive(false);
    addItems->SetActive(true);
    NodeViews::SetText(addItems.get(), "Root/NumberText", TextFormat::Format("+{0}", points));
    if (auto* animator = NodeViews::AnimatorAt(addItems.get(), "")) {
      animator->Play("appear01", 0, 0.0f);
      // Applies the Play at once without advancing time, so the state is current before its length
      // is read.
      animator->Update(0.0f);
      // A negative length is raised to 0, so the wait below gets a valid time.
      seconds = std::max(0.0f, WindowAnimation::StateLength(*animator, "appear01"));
    }
  }
  // Without the group or its animator this waits 0 seconds and the gauge moves straight on.
  co_await engine::WaitForSeconds{seconds};
  // The "+N" stays where its animation left it.
  UpdateProgress(true);
}

// The template's bodies live here, so both passes are instantiated here for other files to link
// against. CreateUnder, a template itself, is instantiated by its calls in Create and Attach
// below.
template class UIPassEntrance<::TMBattlePass::Model>;
template class UIPassEntrance<::HVBattlePass::Model>;

}  // namespace BattlePass

namespace TMBattlePass {

engine::Transform* UIEntrance::Create(engine::Transform* parent) { return CreateUnder<UIEntrance>(parent); }

std::optional<std::string> UIEntrance::redKey() const { return std::string(RedPointCenter::BPEvent); }

void UIEntrance::Start() {
  UIPassEntrance::Start();
  // Listen takes handlers of the base class, hence the cast. It holds because the object it is
  // called on is a UIEntrance.
  Listen(TMatch::TMatchEventName::RESULT_EXECUTE,
         static_cast<void (UIPassEntrance::*)(Framework::BaseEvent&)>(&UIEntrance::OnTMatchResultExecute));
  Listen(TMatchLobbyTaskSystem::kGoldenPassGuideTrigger,
         static_cast<void (UIPassEntrance::*)(Framework::BaseEvent&)>(&UIEntrance::OnGuideTrigger));
  // The "1" is the same argument OnGuideTrigger passes to Trigger.
  if (auto* icon = transform()->Find("Root/Icon"))
    TMatchGuideSubSystem::Instance()->RegisterTarget(GuideTargetType::GoldenPassGateView, icon, "1");
}

void UIEntrance::OnClick() {
  UIBattlePassMainController::Open();
  TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::GoldenPassGateView);
}

void UIEntrance::OnTMatchResultExecute(Framework::BaseEvent& e) {
  auto* evt = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e);
  // Only the last execution step of a won level goes on; earlier steps, lost levels and events
  // without level data are dropped.
  if (!evt || evt->ExecuteType != TMatch::TMatchResultExecuteType::Last || !evt->LevelData || !evt->LevelData->win)
    return;
  if (!Pass()->IsActivityActive(true)) return;
  PlayAddAnimation();
}

void UIEntrance::OnGuideTrigger(Framework::BaseEvent&) {
  if (!Pass()->IsActivityOpened(true)) return;
  // A hidden entrance is brought up to date before the guide starts pointing at it.
  if (!isShow) Refresh();
  TMatchGuideSubSystem::Instance()->Trigger(GuideTrigger::GoldenPass, "1");
}

}  // namespace TMBattlePass

namespace HVBattlePass {

void UIEntrance::Attach(engine::GameObject* entrance) {
  // The search includes inactive children, so calling Attach twice does not add a second widget.
  if (!entrance || entrance->GetComponentInChildren<UIEntrance>(true)) return;
  // The widget brings its own icon in place of the fixed object's.
  if (auto* icon = entrance->transform()->Find("Icon")) icon->gameObject()->SetActive(false);
  auto* view = CreateUnder<UIEntrance>(entrance->transform());
  if (auto* rect = dynamic_cast<engine::RectTransform*>(view)) {
    // Anchors at the parent's corners with no extra size stretch the widget over it: in a 120 by
    // 80 parent it becomes 120 by 80. A failed creation gives null and skips this.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
  }
}

// Differs from the other pass's key, so the two entrances do not overwrite each other's red point.
std::optional<std::string> UIEntrance::redKey() const { return std::string(RedPointCenter::BPEventOther); }

void UIEntrance::Start() {
  UIPassEntrance::Start();
  Listen(TMatch::HVResultExecuteEvent::kType,
         static_cast<void (UIPassEntrance::*)(Framework::BaseEvent&)>(&UIEntrance::OnHVResultExecute));
}

void UIEntrance::OnHVResultExecute(Framework::BaseEvent& e) {
  // One animation per won level, however often the home state raises the event.
  auto* pass = Pass();
  // The flag lives on the pass model, so it outlasts this view. It is cleared before the win test,
  // so a lost level uses it up too.
  if (!pass->isFirst) return;
  pass->isFirst = false;
  auto* evt = dynamic_cast<TMatch::HVResultExecuteEvent*>(&e);
  if (!evt || !evt->win || !pass->IsActivityActive(true)) return;
  PlayAddAnimation();
}

}  // namespace HVBattlePass

ENGINE_REGISTER_COMPONENT(TMBattlePass::UIEntrance);
ENGINE_REGISTER_COMPONENT(HVBattlePass::UIEntrance);
