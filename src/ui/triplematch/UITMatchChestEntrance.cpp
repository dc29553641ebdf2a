// The lobby's star and level chest entrances.
#include "ui/triplematch/UITMatchChestEntrance.h"

#include <algorithm>

#include "economy/ItemFlyModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/WindowAnimation.h"
#include "ui/triplematch/UITMatchChestController.h"
#include "ui/triplematch/UITMatchGetRewardView.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Shows a chest's progress on its lobby button and turns a tap into a claim or the progress
// window. The base class does the drawing, tweening, claiming and listening, and reaches the star
// or level model through virtuals. A won level arrives as an event, waits one frame for the model
// to count it, then animates the bar. While a claimed reward is on show, claiming blocks further
// taps until the closing callback clears it.
constexpr float kBarSeconds = 0.2f;

// The closing callback is passed on to the view; the entrance relies on it to accept taps again.
std::shared_ptr<TMatchGetRewardParam> RewardParam(const std::vector<TMatchItemData>& items,
                                                  std::function<void()> onClose) {
  auto param = std::make_shared<TMatchGetRewardParam>();
  param->itemDatas = items;
  // The model granted them with the chest's step; the view only shows and flies them.
  param->fly = true;
  param->closeAction = std::move(onClose);
  return param;
}
}  // namespace

void UITMatchChestEntrance::Awake() {
  auto* go = gameObject();
  button = go->GetComponent<engine::Button>();
  if (auto* claim = NodeViews::Node(go, "ClaimButton")) claimButton = claim->GetComponent<engine::Button>();
  fill = NodeViews::ComponentAt<engine::RectTransform>(go, "BG/Fill Mask/Fill");
  vfx = engine::Ref<engine::GameObject>(NodeViews::Node(go, "BG/VFX"));
  progressText = engine::Ref<engine::GameObject>(NodeViews::Node(go, "BG/Text"));
  engine::Ref<UITMatchChestEntrance> self(this);
  auto click = [self] {
    if (self) self->OnClicked();
  };
  if (button) button->onClick.AddListener(click);
  if (claimButton) claimButton->onClick.AddListener(click);
  if (vfx) vfx->SetActive(false);
  BindModel();
  // A locked chest hides its whole button but still listens; the handler drops events while the
  // entrance is hidden.
  go->SetActive(Unlocked());
  UpdateProgress(false);
  listener_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnTMatchResultExecute(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
  listening_ = true;
}

void UITMatchChestEntrance::OnDestroy() {
  if (listening_ && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
  listening_ = false;
  // Called from OnDestroy rather than a destructor, so the derived class's override is still
  // reached.
  UnbindModel();
  // The tweens' completion handlers hold a plain pointer to this entrance, so they must be stopped
  // before it goes.
  StopTweens();
}

void UITMatchChestEntrance::StopTweens() {
  if (tween) tween->Kill();
  if (tween2) tween2->Kill();
  tween = nullptr;
  tween2 = nullptr;
}

// The tween pointers double as the busy flag, which is why each is cleared on completion as well
// as in StopTweens.
bool UITMatchChestEntrance::InAction() const { return tween != nullptr || tween2 != nullptr; }

void UITMatchChestEntrance::UpdateProgress(bool isAni) {
  const int32_t counter = Counter();
  const int32_t threshold = Threshold();
  // Takes effect at once, even when the bar is animated, so a tap during the tween can already
  // claim. A threshold of 0 never counts as full.
  m_isFull = threshold > 0 && counter >= threshold;
  // A full chest reads its goal, never past it.
  if (progressText)
    NodeViews::SetText(progressText.get(), "",
                       TextFormat::Format("{0}/{1}", threshold > 0 ? std::min(counter, threshold) : counter, threshold));
  const float f = threshold > 0 ? std::min(static_cast<float>(counter) / static_cast<float>(threshold), 1.0f) : 0.0f;
  // The fill slides left by its missing share: at 3 of 4 with a width of 200 it sits at -50, and a
  // full bar sits at 0.
  const float target = fill ? -(1.0f - f) * fill->rect().width : 0.0f;
  auto showClaim = [this] {
    if (claimButton) claimButton->gameObject()->SetActive(m_isFull);
  };
  if (!isAni) {
    if (fill) {
      auto pos = fill->anchoredPosition();
      fill->SetAnchoredPosition(engine::Vector2(target, pos.y));
    }
    showClaim();
    return;
  }
  // Old tweens go first; otherwise two would move the same node, and the older one's completion
  // could clear the pointer to the newer.
  StopTweens();
  if (fill) tween = engine::tween::DOAnchorPosX(fill.get(), target, kBarSeconds)->OnComplete([this] { tween = nullptr; });
  if (vfx) {
    vfx->SetActive(true);
    // The effect turns along with the bar, from 120 degrees when empty to -120 when full; 3 of 4
    // gives -60. The claim button waits for this turn to end, or appears at once if there is no
    // effect node.
    tween2 = engine::tween::DOLocalRotate(vfx->transform(), engine::Vector3(0, 0, 120.0f - 240.0f * f), kBarSeconds)
                 ->OnComplete([this, showClaim] {
                   if (vfx) vfx->SetActive(false);
                   showClaim();
                   tween2 = nullptr;
                 });
  } else {
    showClaim();
  }
}

void UITMatchChestEntrance::OnClicked() {
  if (claiming) return;
  // A chest that is not full, or whose claim the model refuses, falls through to the progress
  // window.
  if (m_isFull && ClaimRewards()) return;
  OpenWindow();
}

bool UITMatchChestEntrance::ClaimRewards() {
  // The same list goes to the model and to the reward view, so what is shown is what was claimed.
  rewards = Generate();
  if (!ModelClaim(rewards)) {
    UpdateProgress(false);
    return false;
  }
  // Must be set before ShowReward, which runs the callback at once if its view can't open. Set
  // afterwards, the flag would stay on and block every later tap.
  claiming = true;
  engine::Ref<UITMatchChestEntrance> self(this);
  ShowReward(rewards, [self] {
    if (!self) return;
    self->claiming = false;
    self->UpdateProgress(false);
  });
  return true;
}

void UITMatchChestEntrance::OnTMatchResultExecute(Framework::BaseEvent& e) {
  auto* evt = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e);
  // Only the last stage of a won level's result counts, so one win does not animate the bar
  // several times.
  if (!evt || evt->ExecuteType != TMatch::TMatchResultExecuteType::Last || !evt->LevelData || !evt->LevelData->win)
    return;
  // A hidden entrance shows the model's count when it is next drawn.
  if (!gameObject()->activeInHierarchy()) return;
  const auto& data = *evt->LevelData;
  const float allTimes = data.layoutCfg ? static_cast<float>(data.layoutCfg->LevelTimes) : 0.0f;
  // Worked out now, because the event's data is only borrowed during this call. A level without a
  // layout counts as having 0 total time.
  const int32_t gain = TMatchStarChestModel::GetStarCnt(allTimes, data.LastTimes);
  // The model counts the same event; the entrance shows it once that is done.
  if (delayed_.IsRunning()) StopCoroutine(delayed_);
  delayed_ = StartCoroutine(AfterTheModel(gain));
}

engine::Routine UITMatchChestEntrance::AfterTheModel(int32_t gain) {
  co_await engine::NextFrame{};
  OnLevelWon(gain);
}

// ---- star chest ----

bool UITMatchStarChestEntrance::InAction() const { return isPlaying || UITMatchChestEntrance::InAction(); }
int32_t UITMatchStarChestEntrance::Counter() const { return TMatchStarChestModel::Instance()->TotalStars(); }
int32_t UITMatchStarChestEntrance::Threshold() const { return TMatchStarChestModel::Instance()->Threshold(); }
bool UITMatchStarChestEntrance::Unlocked() const { return TMatchStarChestModel::Instance()->IsUnlocked(); }
std::vector<TMatchItemData> UITMatchStarChestEntrance::Generate() {
  return TMatchStarChestModel::Instance()->GenerateStarChestReward();
}
bool UITMatchStarChestEntrance::ModelClaim(const std::vector<TMatchItemData>& items) {
  return TMatchStarChestModel::Instance()->Claim(items);
}

void UITMatchStarChestEntrance::ShowReward(const std::vector<TMatchItemData>& items, std::function<void()> onClose) {
  // RewardParam gets a copy of onClose, so it can still be called here. Without that call a view
  // that fails to open would leave the entrance claiming for good.
  if (!UITMatchGetStarsRewardView::Open(RewardParam(items, onClose)))
    onClose();
}

void UITMatchStarChestEntrance::OpenWindow() { UITMatchStarChestController::Open(); }

void UITMatchStarChestEntrance::OnLevelWon(int32_t gain) {
  addItems = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "UIActivityAddItems"));
  StartCoroutine(PlayAddItems(gain));
}

engine::Routine UITMatchStarChestEntrance::PlayAddItems(int32_t gain) {
  float seconds = 0.0f;
  if (addItems) {
    // Switching the node off and on restarts it when it is still showing from an earlier win.
    addItems->SetActive(false);
    addItems->SetActive(true);
    NodeViews::SetText(addItems.get(), "Root/NumberText", TextFormat::Format("+{0}", gain));
    if (auto* animator = NodeViews::AnimatorAt(addItems.get(), "")) {
      animator->Play("appear01", 0, 0.0f);
      // Without the node or an animator the wait stays at 0 seconds and the bar moves almost at
      // once.
      seconds = std::max(0.0f, WindowAnimation::StateLength(*animator, "appear01"));
    }
  }
  // Makes InAction report busy while the gain is on show, before any tween exists. After the wait,
  // the bar's tweens start in the same step that clears the flag.
  isPlaying = true;
  co_await engine::WaitForSeconds{seconds};
  isPlaying = false;
  if (addItems) addItems->SetActive(false);
  UpdateProgress(true);
}

void UITMatchStarChestEntrance::BindModel() {
  // The won level's stars fly from the play button to their counter; the lobby goes on when they land.
  TMatchStarChestModel::Served().flyStars = [](int32_t count, std::function<void()> done) {
    // The start point is looked up when the stars fly, not when the function is set, and may be
    // null if no play button is on top. The function captures nothing, so it does not depend on
    // this entrance.
    auto* from = UITMatchRootLevelButton::GetTopView();
    ItemFlyModel::Instance()->PlayItemAdd(TMatchStarChestModel::kTMStar, count, from ? from->transform() : nullptr,
                                          std::move(done));
  };
  // The counter the stars land on is this entrance.
  ItemFlyModel::Instance()->RegisterFlyTo(TMatchStarChestModel::kTMStar, transform(), this, nullptr, nullptr, nullptr);
}

// Undoes both halves of BindModel; the fly target in particular refers to this entrance's
// transform, which is about to go.
void UITMatchStarChestEntrance::UnbindModel() {
  TMatchStarChestModel::Served().flyStars = nullptr;
  ItemFlyModel::Instance()->UnregisterFlyTo(TMatchStarChestModel::kTMStar, transform(), this);
}

// ---- level chest ----

int32_t UITMatchLevelChestEntrance::Counter() const { return TMatchLevelChestModel::Instance()->TotalLevel(); }
int32_t UITMatchLevelChestEntrance::Threshold() const { return TMatchLevelChestModel::Instance()->Threshold(); }
bool UITMatchLevelChestEntrance::Unlocked() const { return TMatchLevelChestModel::Instance()->IsUnlocked(); }
std::vector<TMatchItemData> UITMatchLevelChestEntrance::Generate() {
  return TMatchLevelChestModel::Instance()->GenerateLevelChestReward();
}
bool UITMatchLevelChestEntrance::ModelClaim(const std::vector<TMatchItemData>& items) {
  return TMatchLevelChestModel::Instance()->Claim(items);
}

void UITMatchLevelChestEntrance::ShowReward(const std::vector<TMatchItemData>& items, std::function<void()> onClose) {
  // As with the star chest, a view that does not open must still run the callback, or claiming
  // would never be cleared.
  if (!UITMatchGetGradeRewardView::Open(RewardParam(items, onClose)))
    onClose();
}

void UITMatchLevelChestEntrance::OpenWindow() { UITMatchLevelChestController::Open(); }

// The star gain has no meaning for this chest; the model has counted the level by now, so
// redrawing from its total is enough.
void UITMatchLevelChestEntrance::OnLevelWon(int32_t) { UpdateProgress(true); }

ENGINE_REGISTER_COMPONENT_BASE(UITMatchChestEntrance);
ENGINE_REGISTER_COMPONENT(UITMatchStarChestEntrance, UITMatchChestEntrance);
ENGINE_REGISTER_COMPONENT(UITMatchLevelChestEntrance, UITMatchChestEntrance);
