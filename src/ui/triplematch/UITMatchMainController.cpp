// The triple-match level's head-up window.
#include "ui/triplematch/UITMatchMainController.h"

#include <algorithm>
#include <cmath>

#include "config/CommonUtilsReward.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Ease.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Events.h"
#include "framework/scene/PathManager.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchPlayState.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UIBuyPropsController.h"
#include "ui/triplematch/UITMatchMainCollectItemView.h"
#include "ui/triplematch/UITMatchLevelPauseController.h"

namespace {
using TMatch::TMatchEventName;
constexpr float kSpaceY1 = -27.5f, kSpaceY2 = 27.5f;  // the tag's down and up positions
// Guide target kinds the tutorial looks these objects up by.
constexpr auto kGuideMatchTaskList = static_cast<GuideTargetType>(10);
constexpr auto kGuideMatchBoost = static_cast<GuideTargetType>(12);
constexpr auto kGuideMatchCenter = static_cast<GuideTargetType>(16);
// Hashed once here, because ApplyWarningLook compares it with the animator's current state again
// and again while the clock runs.
const int32_t kNormalHash = engine::Animator::StringToHash("normal");

// Null when there is no running level or it has no data yet. Callers ask again each time and do
// not store the pointer.
TMatchLevelData* Data() {
  auto* controller = TMatchSystem::LevelController;
  return controller && controller->LevelData() ? controller->LevelData().get() : nullptr;
}
engine::Text* TextAt(engine::GameObject* go) { return go ? go->GetComponent<engine::Text>().get() : nullptr; }
void SetText(engine::GameObject* go, const std::string& value) {
  if (auto* text = TextAt(go)) text->SetText(value);
}
// Leaves an object alone when its own flag already matches, so repeated refreshes do not switch it
// again.
void SetActive(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
engine::RectTransform* Rect(engine::GameObject* go) {
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}
engine::Animator* AnimatorOf(engine::GameObject* go) { return go ? go->GetComponent<engine::Animator>().get() : nullptr; }
void RegisterGuide(GuideTargetType type, engine::GameObject* go, const std::string& param) {
  if (go) TMatchGuideSubSystem::Instance()->RegisterTarget(type, go->transform(), param);
}
}  // namespace

// The model is opened before the window, because the window's updates read tasks and effects from
// it. Returns null, after logging, if the window could not open.
UITMatchMainController* UITMatchMainController::Open() {
  TMatchMainModel::Instance()->Open();
  auto* window = UIManager::Instance()->OpenWindow<UITMatchMainController>(Path, nullptr, UIWindowType::Fixed);
  if (!window) QuenlowSDK::DebugUtil::LogError("UITMatchMain: the head-up window could not open");
  return window;
}

// Null when no window is open under this path or the one there has another type; other views use
// it to learn whether the head-up window exists.
UITMatchMainController* UITMatchMainController::Opened() {
  return dynamic_cast<UITMatchMainController*>(UIManager::Instance()->GetOpenedWindowByPath(Path));
}

// Goes from the level's world to the screen through the level camera, then from the screen to a
// world point on the plane of the node's parent through the UI camera. The node must therefore
// already have a RectTransform parent. On false, callers leave their node where it stands.
bool UITMatchMainController::LevelToCanvas(const engine::Vector3& world, engine::Transform* node, engine::Vector3& out) {
  auto* env = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance() : nullptr;
  auto* plane = node ? dynamic_cast<engine::RectTransform*>(node->parent()) : nullptr;
  if (!env || !env->tMatchCamera || !plane) return false;
  engine::Vector3 screen = env->tMatchCamera->WorldToScreenPoint(world);
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, engine::Vector2(screen.x, screen.y),
                                                                          env->tMatchUICamera, out);
}

// Runs before the level starts: finds the nodes, registers fly-to targets and listeners, and gives
// the window a neutral look. Cards and the running clock wait for the START event, which leads to
// OnGameStart.
void UITMatchMainController::PrivateAwake() {
  auto* model = TMatchModel::Instance();
  m_boostIds = {model->InnerBoostMagnetItemId, model->InnerBoostBroomItemId, model->InnerBoostWindmillItemId,
                model->InnerBoostFrozenItemId};
  const auto& global = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->GlobalConfig();
  // Index i means the same booster in m_boostIds, in this list and in the button names, so the
  // three orders must stay in step.
  m_boostUnlockLevel = {global.MatchLevelBoosterUnlock1, global.MatchLevelBoosterUnlock2,
                        global.MatchLevelBoosterUnlock3, global.MatchLevelBoosterUnlock4};
  warningTime_ = static_cast<float>(global.MatchLevelWarningTime);
  m_timeText = FindObj("Root/TOPGroup/TimeGroup/TimeText")->GetComponent<engine::Text>();
  timeAnim_ = m_timeText ? m_timeText->gameObject()->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
  m_taskTemplate = FindObj("Root/TaskGroup/Content/TaskItem");
  // The template stays hidden and only its clones are shown; its width and height are noted
  // because card positions are calculated from them.
  SetActive(m_taskTemplate.get(), false);
  if (auto* rt = Rect(m_taskTemplate.get())) {
    cardWidth_ = rt->rect().width;
    cardY_ = rt->anchoredPosition().y;
  }
  // Rewards of the mode's items land on the window's fly-to point.
  m_itemFly = FindObj("Root/ItemFly");
  if (m_itemFly) {
    auto* items = ItemModel::Instance();
    for (const auto& row : items->ItemConfigList()) {
      // An id is registered once even if the item list repeats it, and flyIds_ remembers it so
      // that OnDestroy can unregister exactly those.
      if (!items->IsTMatchItem(row.Id) || std::find(flyIds_.begin(), flyIds_.end(), row.Id) != flyIds_.end()) continue;
      ItemFlyModel::Instance()->RegisterFlyTo(row.Id, m_itemFly->transform(), this, nullptr, nullptr, nullptr);
      flyIds_.push_back(row.Id);
    }
  }
  SetActive(FindObj("Root/BtDebug"), false);
  BindEvent("Root/PropGroup/Halt", [this] { OpenPause(); });
  // The index is captured by value, since the callback runs long after the loop variable has gone.
  for (int32_t i = 0; i < kBoostCount; ++i) BindEvent(Button(i)->GetComponent<engine::Button>().get(), [this, i] {
      OnBoostClick(i);
    });
  // The special-item strip is attached at run time, and its Awake empties the table of collected
  // counts.
  if (auto* strip = FindObj("Root/TOPGroup/Prop/Viewport/Content")) strip->AddComponent<UITMatchMainCollectItemView>();
  for (const char* vfx : {"Root/VFX_Adsorb", "Root/VFX_Broom", "Root/VFX_Fan", "Root/VFX_Frozen"})
    SetActive(FindObj(vfx), false);
  ShowTime(0.0f);

  onStart_ = Framework::EventListener([this](Framework::BaseEvent&) { OnGameStart(); });
  onItemChange_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* change = dynamic_cast<TMatch::GameItemChangeEvent*>(&e)) RefreshBoost(change->itemId);
  });
  onCollector_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    auto* change = dynamic_cast<TMatch::TMatchCollectorItemChange*>(&e);
    if (!change) return;
    // A nearly full collector holds the tag up for as long as it stays at or above m_TipCount. Any
    // collector change also ends a timed tip, because the count now decides alone.
    m_lowSpace = change->cnt >= m_TipCount;
    tipLeft_ = 0.0f;
    MoveTag(m_lowSpace);
  });
  onLowSpace_ = Framework::EventListener([this](Framework::BaseEvent&) {
    // This tip is temporary: Update lowers the tag when the time is up, unless the collector
    // itself is low on space.
    MoveTag(true);
    tipLeft_ = kLowSpaceTipSeconds;
  });
  onAppPause_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* pause = dynamic_cast<Framework::OnApplicationPauseEvent*>(&e)) OnAppPause(pause->pause);
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::START, onStart_);
  bus->AddEventListener(TMatchEventName::GAME_ITEM_CHANGE, onItemChange_);
  bus->AddEventListener(TMatchEventName::COLLECTOR_ITEMS_CHANGE, onCollector_);
  bus->AddEventListener(TMatchEventName::LOW_SPACE_TIP, onLowSpace_);
  bus->AddEventListener(Framework::OnApplicationPauseEvent::Type, onAppPause_);
  // The buttons get their look now but are not registered as guide targets until OnGameStart calls
  // this again with true.
  SetupBoosts(false);
  MoveTag(false);
  // One step of the whole move time covers the full range, so the tag is put in its lower place at
  // once instead of sliding there.
  StepTag(kTagMoveSeconds);
}

// Undoes the registrations of PrivateAwake. The listeners and fly-to entries refer to this window,
// so they must go before it does; the base class cleans up last.
void UITMatchMainController::OnDestroy() {
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatchEventName::START, onStart_);
  bus->RemoveEventListener(TMatchEventName::GAME_ITEM_CHANGE, onItemChange_);
  bus->RemoveEventListener(TMatchEventName::COLLECTOR_ITEMS_CHANGE, onCollector_);
  bus->RemoveEventListener(TMatchEventName::LOW_SPACE_TIP, onLowSpace_);
  bus->RemoveEventListener(Framework::OnApplicationPauseEvent::Type, onAppPause_);
  if (m_itemFly)
    for (int32_t id : flyIds_) ItemFlyModel::Instance()->UnregisterFlyTo(id, m_itemFly->transform(), this);
  flyIds_.clear();
  UIWindowController::OnDestroy();
}

void UITMatchMainController::OnGameStart() {
  auto* loc = LocalizationManager::Instance();
  SetText(FindObj("Root/TOPGroup/LevelText"),
          loc->GetLocalizedStringWithFormat("UI_normal_mode_name", TMatchModel::Instance()->GetMainLevel()));
  // Set before the first ShowTime below, since the warning look is held back until the level has
  // started. It also lets Update begin syncing cards and time.
  started_ = true;
  BuildCards();
  RegisterGuide(kGuideMatchTaskList, FindObj("Root/TaskGroup/GuideTips"), "");
  RegisterGuide(kGuideMatchTaskList, FindObj("Root/TaskGroup/GuideTips2"), "2");
  // Takes over the level's time as the baseline. Otherwise the first SyncTime could take the
  // starting time for added time and play the count-up.
  if (auto* data = Data()) lastTimes_ = data->LastTimes;
  countUpLeft_ = 0.0f;
  // A displayed second is never negative, so -1 forces the next ShowTime to write the text.
  shownSecond_ = -1;
  if (timeAnim_) timeAnim_->Play("normal");
  ShowTime(lastTimes_);
  SetupBoosts(true);
  // The tag sits on the collector's top edge.
  auto* env = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance() : nullptr;
  engine::Vector3 at;
  if (auto* tag = FindObj("Root/TagGroup"); tag && env && LevelToCanvas(env->CollectorTopPos, tag->transform(), at))
    tag->transform()->SetPosition(at);
  m_lowSpace = false;
  MoveTag(false);
  RegisterGuide(kGuideMatchCenter, FindObj("Root/GuideTipsCenter"), "");
}

// Does no range check; callers pass 0 to kBoostCount - 1.
engine::GameObject* UITMatchMainController::Button(int32_t index) const {
  return FindObj(std::string("Root/PropGroup/Prop/Viewport/Content/") + names[static_cast<size_t>(index)]);
}

// A booster opens on its unlock level itself: with an unlock level of 5 it is locked at 4 and
// usable at 5. Locked buttons show that level in place of a count and are not offered to the
// tutorial.
void UITMatchMainController::SetupBoosts(bool guideTargets) {
  int32_t level = TMatchModel::Instance()->GetMainLevel();
  auto* loc = LocalizationManager::Instance();
  for (int32_t i = 0; i < kBoostCount; ++i) {
    auto* button = Button(i);
    if (auto image = button->GetComponent<engine::Image>())
      if (auto sprite = CommonUtils::GetItemSprite(m_boostIds[i])) image->SetSprite(sprite);
    bool locked = level < m_boostUnlockLevel[i];
    SetActive(FindObj("Normal", button), !locked);
    SetActive(FindObj("Lock", button), locked);
    if (locked)
      SetText(FindObj("Lock/Text", button), loc->GetLocalizedStringWithFormat("UI_tm_boost_unlock_level", m_boostUnlockLevel[i]));
    else
      RefreshBoost(m_boostIds[i]);
    if (!locked && guideTargets) RegisterGuide(kGuideMatchBoost, button, std::to_string(m_boostIds[i]));
  }
}

// Item change events bring ids of other items too; those match no button and change nothing. A
// count of zero swaps the number for the buy icon.
void UITMatchMainController::RefreshBoost(int32_t itemId) {
  for (int32_t i = 0; i < kBoostCount; ++i) {
    if (m_boostIds[i] != itemId) continue;
    auto* button = Button(i);
    int32_t count = ItemModel::Instance()->GetNum(itemId);
    SetActive(FindObj("Normal/NumberText", button), count != 0);
    SetActive(FindObj("Normal/BuyIcon", button), count == 0);
    if (count != 0) SetText(FindObj("Normal/NumberText/Label", button), std::to_string(count));
  }
}

// A tap on a locked booster does nothing, a tap with none owned opens the purchase popup, and
// otherwise the tap is handed to the level.
void UITMatchMainController::OnBoostClick(int32_t index) {
  if (index < 0 || index >= kBoostCount) return;
  if (TMatchModel::Instance()->GetMainLevel() < m_boostUnlockLevel[index]) return;
  int32_t id = m_boostIds[index];
  const auto* item = ItemModel::Instance()->GetConfigById(id);
  if (!item) {
    QuenlowSDK::DebugUtil::LogError("UITMatchMain: no item row for booster {0}", id);
    return;
  }
  if (ItemModel::Instance()->GetNum(id) < 1) {
    UITMatchBuyPropsData data;
    data.inItem = *item;
    // The popup's callback can run after this window has closed, so it holds a Ref and also asks
    // whether the window was destroyed.
    engine::Ref<UITMatchMainController> self(this);
    UIBuyPropsController::Open(data, [self, id] {
      if (self && !self->IsWindowDestroyed()) self->RefreshBoost(id);
    });
    return;
  }
  // The level serves the tap in its next logic frame, where the booster is checked and used.
  if (!TMatch::TMatchPlayState::TapBoost(id)) return;
  RefreshBoost(id);
}

void UITMatchMainController::OpenPause() { UITMatchLevelPauseController::Open(); }

// Opens the pause popup when the app goes to the background. It stays out of the way when the
// level is settled or already paused, or while a guide step is showing; coming back to the app
// does nothing here.
void UITMatchMainController::OnAppPause(bool pause) {
  if (!pause) return;
  auto* data = Data();
  auto* controller = TMatchSystem::LevelController;
  if ((data && data->isSettlement) || (controller && controller->LevelStateData().pause)) return;
  if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) return;
  OpenPause();
}

bool UITMatchMainController::OnBack() {
  auto* data = Data();
  auto* controller = TMatchSystem::LevelController;
  // A settled level or one under a popup leaves the key to what is on top; the head-up window stays.
  if ((data && data->isSettlement) || (controller && controller->LevelStateData().pause)) return true;
  // Only a level in play opens the pause popup. True is returned either way, so the key never
  // closes the head-up window.
  OpenPause();
  return true;
}

// Polls the model once a frame. Cards and time wait for the start, while effects and the tag are
// kept up to date throughout.
void UITMatchMainController::Update() {
  float dt = engine::Time::deltaTime();
  if (started_) {
    SyncCards();
    SyncTime(dt);
  }
  SyncEffects();
  // The timer is lowered inside the condition, so the tag is sent down once, in the frame the tip
  // runs out. A collector that is low on space keeps it up.
  if (tipLeft_ > 0.0f && (tipLeft_ -= dt) <= 0.0f && !m_lowSpace) MoveTag(false);
  StepTag(dt);
}

// Starts from an empty row by destroying the cards of an earlier start, then clones the template
// once per task in the model's order. SyncCards relies on that shared order.
void UITMatchMainController::BuildCards() {
  for (auto& card : cards_)
    if (card.obj) engine::Destroy(card.obj.get());
  cards_.clear();
  auto* model = TMatchMainModel::Opened();
  if (!model || !m_taskTemplate) return;
  // Hands the model the clip length that DisappearThenSlide also waits for; a negative length is
  // raised to 0.
  if (auto* anim = AnimatorOf(m_taskTemplate.get()))
    model->SetCardDisappearSeconds(std::max(0.0f, CommonUtils::GetAnimTime(anim, "disappear")));
  auto* parent = m_taskTemplate->transform()->parent();
  // A row of more cards than the band holds shrinks to fit it, so none hangs off the screen's edge.
  if (auto* band = parent ? dynamic_cast<engine::RectTransform*>(parent->parent()) : nullptr) {
    // Six cards of width 200 need 1200; in a band 900 wide the scale becomes 0.75. The scale is
    // set on the cards' parent, so the card positions below stay in unscaled units. A row that
    // fits keeps scale 1.
    const float row = cardWidth_ * static_cast<float>(model->Tasks().size());
    const float scale = row > band->rect().width && row > 0.0f ? band->rect().width / row : 1.0f;
    parent->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
  }
  for (const auto& task : model->Tasks()) {
    auto obj = engine::Instantiate(m_taskTemplate.get(), parent);
    obj->SetActive(true);
    if (auto icon = FindObj("Icon", obj.get())->GetComponent<engine::Image>())
      // The items' own atlas, not an icon folder of its own: that folder ships no art, so the card would be blank.
      icon->SetSprite(task.itemCfg ? QuenlowSDK::Asset::ResourcesManager::Instance()->GetSprite("TMatchItem", task.itemCfg->PrefabName) : nullptr);
    SetActive(FindObj("BackBg", obj.get()), true);
    SetText(FindObj("Text", obj.get()), std::to_string(std::max(task.cnt, 0)));
    // Every card starts on the first place, on its back.
    if (auto* rt = Rect(obj.get())) rt->SetAnchoredPosition(engine::Vector2(cardWidth_ * 0.5f, cardY_));
    cards_.push_back({task.id, task.cnt, obj});
    EnterCard(cards_.size() - 1);
  }
}

// The first card grows in place while the others slide out from under it to their own places. Both
// moves last kCardStepSeconds, so the cards turn over together afterwards.
void UITMatchMainController::EnterCard(size_t index) {
  auto* card = cards_[index].obj.get();
  auto* t = card->transform();
  auto seq = engine::Sequence::Create();
  if (index == 0) {
    t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 1.0f));
    seq->Append(engine::tween::DOScale(t, engine::Vector3(1.0f, 1.0f, 1.0f), kCardStepSeconds));
  } else {
    // Half a width is added to reach the card's middle: with a width of 200, index 2 lands at 500.
    float x = cardWidth_ * static_cast<float>(index) + cardWidth_ * 0.5f;
    seq->Append(engine::tween::DOAnchorPosX(Rect(card), x, kCardStepSeconds)->SetEase(engine::Ease::Linear));
  }
  // The card turns from its back to its face.
  seq->Append(engine::tween::DOScaleX(t, 0.1f, kCardTurnSeconds));
  engine::Ref<engine::GameObject> back(FindObj("BackBg", card));
  // The back is hidden while the card is at a tenth of its width, so the swap is hardly seen. The
  // Ref is tested because the card may be destroyed before the sequence gets here.
  seq->AppendCallback([back] {
    if (back) back->SetActive(false);
  });
  seq->Append(engine::tween::DOScaleX(t, 1.0f, kCardTurnSeconds));
  seq->SetTarget(card);
}

// The card leaves the list at once, so SyncCards no longer sees it, while its object lives on
// until its animation ends. The Ref is copied before the erase because the entry is gone
// afterwards.
void UITMatchMainController::RemoveCard(size_t index) {
  engine::Ref<engine::GameObject> card = cards_[index].obj;
  cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(index));
  if (!card) return;
  // The task has left the model, so no further count will arrive; the last number shown is set to
  // 0 here.
  SetText(FindObj("Text", card.get()), "0");
  StartCoroutine(DisappearThenSlide(card));
}

engine::Routine UITMatchMainController::DisappearThenSlide(engine::Ref<engine::GameObject> card) {
  float wait = 0.0f;
  if (auto* anim = AnimatorOf(card.get())) {
    wait = CommonUtils::GetAnimTime(anim, "disappear");
    anim->Play("disappear");
  }
  // Without an animator the wait is zero and the card goes without an animation.
  co_await engine::WaitForSeconds{wait};
  if (card) engine::Destroy(card.get());
  // Places come from the list as it is now, so when several cards vanish together, their slides
  // all aim at the same final layout.
  SlideCards();
}

// Closes gaps with the same position formula as EnterCard: a card of width 200 that moves from
// index 2 to 1 slides from 500 to 300.
void UITMatchMainController::SlideCards() {
  for (size_t i = 0; i < cards_.size(); ++i) {
    auto* rt = Rect(cards_[i].obj.get());
    if (!rt) continue;
    float x = cardWidth_ * static_cast<float>(i) + cardWidth_ * 0.5f;
    engine::tween::DOAnchorPosX(rt, x, kCardStepSeconds)->SetEase(engine::Ease::Linear);
  }
}

// The model's tasks only lose entries after the start: walk both lists and retire the cards whose task went.
void UITMatchMainController::SyncCards() {
  auto* model = TMatchMainModel::Opened();
  if (!model) return;
  const auto& tasks = model->Tasks();
  size_t j = 0;
  // The index advances only on a match, because RemoveCard erases the entry and the next card
  // moves into its place. With cards A, B, C and tasks A, C, A matches, B is removed and C then
  // matches. Once the tasks run out, the remaining cards are removed.
  for (size_t i = 0; i < cards_.size();) {
    if (j < tasks.size() && tasks[j].id == cards_[i].id) {
      if (tasks[j].cnt != cards_[i].cnt) {
        cards_[i].cnt = tasks[j].cnt;
        SetText(FindObj("Text", cards_[i].obj.get()), std::to_string(std::max(tasks[j].cnt, 0)));
      }
      ++i, ++j;
    } else {
      RemoveCard(i);
    }
  }
}

// Detects added time by comparing the level's clock with the value of the previous frame. The
// clock normally falls, so a rise of more than a thousandth of a second starts the count-up.
void UITMatchMainController::SyncTime(float dt) {
  auto* data = Data();
  if (!data) return;
  float now = data->LastTimes;
  if (now > lastTimes_ + 0.001f) {
    // Added time counts up from the old value to the new one while the clock runs on underneath.
    countUpFrom_ = lastTimes_;
    countUpTo_ = now;
    countUpLeft_ = kCountUpSeconds;
    if (timeAnim_) timeAnim_->Play("addtime");
  }
  // Updated in each synced frame, during the count-up too, so a second bonus is noticed and starts
  // a new count-up from the real time before it.
  lastTimes_ = now;
  if (countUpLeft_ > 0.0f) {
    countUpLeft_ = std::max(0.0f, countUpLeft_ - dt);
    // Eased as the tween package eases by default.
    float p = engine::EvaluateEase(engine::Ease::OutQuad, 1.0f - countUpLeft_ / kCountUpSeconds);
    // From 30 to 60, halfway through the count-up the easing gives 0.75 and the value is 52.5. The
    // last frame shows the live time, not the stored target, because the clock has moved on
    // meanwhile.
    ShowTime(countUpLeft_ > 0.0f ? countUpFrom_ + (countUpTo_ - countUpFrom_) * p : now);
    if (countUpLeft_ <= 0.0f && timeAnim_) timeAnim_->Play("normal");
    return;
  }
  ShowTime(now);
}

// The text is rebuilt only when the whole second changes: 59.9 and 59.2 both count as 59, so the
// second one writes nothing. Negative time counts as 0.
void UITMatchMainController::ShowTime(float seconds) {
  int32_t whole = seconds > 0.0f ? static_cast<int32_t>(seconds) : 0;
  if (whole != shownSecond_ && m_timeText) {
    shownSecond_ = whole;
    shownTime_ = TMatchMainModel::TimeText(seconds);
    m_timeText->SetText(shownTime_);
  }
  // While time is being added, the animator plays "addtime", which is not the normal state; the
  // warning check would cut it short.
  if (countUpLeft_ > 0.0f) return;
  ApplyWarningLook(seconds);
}

// Below the warning time the time text flashes; at or above it, it is plain again.
void UITMatchMainController::ApplyWarningLook(float seconds) {
  if (!started_ || !timeAnim_) return;
  bool below = seconds < warningTime_;
  bool normal = timeAnim_->GetCurrentAnimatorStateInfo(0).shortNameHash == kNormalHash;
  // The flash is started only from the normal state, so it is not restarted each time the clock is
  // shown.
  if (below && normal)
    timeAnim_->Play("time_finish");
  else if (!below && !normal)
    timeAnim_->Play("normal");
}

// The shown flags hold what is on screen, so an effect is switched only when the model's state
// differs. With no open model, the effects count as off and are switched off if they were showing.
void UITMatchMainController::SyncEffects() {
  auto* model = TMatchMainModel::Opened();
  bool magnet = model && model->magnetEffect, broom = model && model->broomEffect;
  bool windmill = model && model->windmillEffect, frozen = model && model->IsFrozen();
  // The assignment in the argument records the new state and passes it on in one go.
  if (magnet != magnetShown_) SwitchEffect("Root/VFX_Adsorb", "adsorb", magnetShown_ = magnet);
  if (broom != broomShown_) {
    // The broom sweeps over the collector's fourth slot.
    auto* env = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance() : nullptr;
    auto* vfx = FindObj("Root/VFX_Broom");
    engine::Vector3 at;
    // The effect is placed before it becomes visible, and only when it is being switched on. The
    // drop is subtracted afterwards in local units, as the projected point is a world position.
    if (broom && vfx && env && static_cast<int32_t>(env->CollectorPos.size()) > kBroomSlot &&
        LevelToCanvas(env->CollectorPos[kBroomSlot], vfx->transform(), at)) {
      vfx->transform()->SetPosition(at);
      vfx->transform()->SetLocalPosition(vfx->transform()->localPosition() - engine::Vector3(0.0f, kBroomDrop, 0.0f));
    }
    SwitchEffect("Root/VFX_Broom", "broom", broomShown_ = broom);
  }
  if (windmill != windmillShown_) SwitchEffect("Root/VFX_Fan", "fan", windmillShown_ = windmill);
  if (frozen != frozenShown_) {
    SwitchEffect("Root/VFX_Frozen", "frozen", frozenShown_ = frozen);
    // SwitchEffect has just set the animator to full speed, so the flag must say running; the
    // check below then stops it in the same frame if the countdown is held.
    frozenRunning_ = true;
  }
  // Frozen time passes, and its effect moves, only while the countdown would otherwise run.
  if (frozenShown_ && model && model->WouldRun() != frozenRunning_) {
    // Flips only when the countdown's state differs from the flag. Speed 0 holds the effect on its
    // current picture instead of hiding it.
    frozenRunning_ = !frozenRunning_;
    if (auto* anim = AnimatorOf(FindObj("Root/VFX_Frozen"))) anim->speed = frozenRunning_ ? 1.0f : 0.0f;
  }
}

// Switching on activates the object before playing, since an inactive animator cannot play.
// Switching off goes to "normal" first and hides the object afterwards.
void UITMatchMainController::SwitchEffect(const char* path, const char* state, bool on) {
  auto* vfx = FindObj(path);
  if (!vfx) return;
  auto* anim = AnimatorOf(vfx);
  if (on) {
    SetActive(vfx, true);
    if (anim) {
      anim->speed = 1.0f;
      anim->Play(state);
    }
  } else {
    if (anim) anim->Play("normal");
    SetActive(vfx, false);
  }
}

// Only sets the goal, 1 for up and -1 for down; StepTag does the moving, so a change of mind
// midway turns the tag round where it is.
void UITMatchMainController::MoveTag(bool up) { tagTarget_ = up ? 1.0f : -1.0f; }

void UITMatchMainController::StepTag(float dt) {
  if (tagPos_ == tagTarget_) return;
  // The range from -1 to 1 is 2 long, so a full move takes kTagMoveSeconds whatever the frame
  // rate. Clamping to the goal prevents overshoot and makes the equality test above reliable.
  float step = 2.0f * dt / kTagMoveSeconds;
  tagPos_ = tagTarget_ > tagPos_ ? std::min(tagTarget_, tagPos_ + step) : std::max(tagTarget_, tagPos_ - step);
  // Maps -1..1 onto the two heights: -1 gives -27.5, 0 gives 0 and 1 gives 27.5.
  if (auto* bg = Rect(FindObj("Root/TagGroup/BG")))
    bg->SetAnchoredPosition(engine::Vector2(0.0f, kSpaceY1 + (kSpaceY2 - kSpaceY1) * (tagPos_ + 1.0f) * 0.5f));
}

ENGINE_REGISTER_COMPONENT(UITMatchMainController, UIWindowController);
