// The triple-match level's head-up window.
#include "ui/tmatch/UITMatchMainController.h"

#include <algorithm>
#include <cmath>

#include "config/CommonUtilsReward.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/standins/TMatchGuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/tmatch/UIBuyPropsController.h"
#include "ui/tmatch/UITMatchMainCollectItemView.h"
#include "ui/tmatch/UITMatchLevelPauseController.h"

namespace {
using TMatch::TMatchEventName;
// Runs the head-up display by polling: after the START event, Update compares the live level data
// and TMatchMainModel with what was last drawn and touches the nodes that differ. Events cover the
// rest, which are booster counts, the collector's fill and the low-space tip. Booster taps go the
// other way, through lock, stock and usability checks to a dispatched use event. The bar's item
// ids, unlock levels and node names are parallel arrays sharing one index. The `...Shown_`,
// `shownTasks_` and `shownSecond_` fields cache the drawn state, so code that changes those nodes
// elsewhere must keep them in step.
constexpr float kSpaceY1 = -27.5f, kSpaceY2 = 27.5f;  // the tag's down and up positions
constexpr int32_t kGuideMatchBoost = 12;

// Gives a borrowed pointer, or null while there is no level controller or no level data. Callers
// fetch it anew for each use instead of storing it.
TMatchLevelData* Data() {
  auto* controller = TMatchSystem::LevelController;
  return controller && controller->LevelData() ? controller->LevelData().get() : nullptr;
}
engine::Text* TextAt(engine::GameObject* go) { return go ? go->GetComponent<engine::Text>().get() : nullptr; }
void SetText(engine::GameObject* go, const std::string& value) {
  if (auto* text = TextAt(go)) text->SetText(value);
}
void SetActive(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
engine::RectTransform* Rect(engine::GameObject* go) {
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}
}  // namespace

// The model is opened before the window because the cards and effects read it through
// TMatchMainModel::Opened(). If the window fails to open, the model has already been opened and
// the caller gets null.
UITMatchMainController* UITMatchMainController::Open() {
  TMatchMainModel::Instance()->Open();
  auto* window = UIManager::Instance()->OpenWindow<UITMatchMainController>(Path, nullptr, UIWindowType::Fixed);
  if (!window) QuenlowSDK::DebugUtil::LogError("UITMatchMain: the head-up window could not open");
  return window;
}

UITMatchMainController* UITMatchMainController::Opened() {
  return dynamic_cast<UITMatchMainController*>(UIManager::Instance()->GetOpenedWindowByPath(Path));
}

void UITMatchMainController::PrivateAwake() {
  auto* model = TMatchModel::Instance();
  // The order must match `names` and the unlock levels below: index 0 is the magnet under
  // "Adsorb", 1 the broom, 2 the windmill under "Fan" and 3 the freeze.
  m_boostIds = {model->InnerBoostMagnetItemId, model->InnerBoostBroomItemId, model->InnerBoostWindmillItemId,
                model->InnerBoostFrozenItemId};
  const auto& global = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->GlobalConfig();
  m_boostUnlockLevel = {global.MatchLevelBoosterUnlock1, global.MatchLevelBoosterUnlock2,
                        global.MatchLevelBoosterUnlock3, global.MatchLevelBoosterUnlock4};
  m_timeText = FindObj("Root/TOPGroup/TimeGroup/TimeText")->GetComponent<engine::Text>();
  m_taskTemplate = FindObj("Root/TaskGroup/Content/TaskItem");
  SetActive(m_taskTemplate.get(), false);
  SetActive(FindObj("Root/BtDebug"), false);
  BindEvent("Root/PropGroup/Halt", [this] { OpenPause(); });
  // The index is captured by value, so each button keeps its own bar position after the loop ends.
  for (int32_t i = 0; i < kBoostCount; ++i) BindEvent(Button(i)->GetComponent<engine::Button>().get(), [this, i] {
      OnBoostClick(i);
    });
  if (auto* strip = FindObj("Root/TOPGroup/Prop/Viewport/Content")) strip->AddComponent<UITMatchMainCollectItemView>();
  // The effect nodes start hidden to agree with the false `...Shown_` flags; SyncEffects acts on a
  // change alone and would leave a node that began visible as it is.
  for (const char* vfx : {"Root/VFX_Adsorb", "Root/VFX_Broom", "Root/VFX_Fan", "Root/VFX_Frozen"})
    SetActive(FindObj(vfx), false);
  // `started_` is still false here, so zero seconds is drawn without the warning colour.
  ShowTime(0.0f);

  onStart_ = Framework::EventListener([this](Framework::BaseEvent&) { OnGameStart(); });
  onItemChange_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* change = dynamic_cast<TMatch::GameItemChangeEvent*>(&e)) RefreshBoost(change->itemId);
  });
  // A collector change settles the tag for good and cancels a running tip. With m_TipCount at 6, a
  // count of 5 sends the tag down and 6 sends it up.
  onCollector_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    auto* change = dynamic_cast<TMatch::TMatchCollectorItemChange*>(&e);
    if (!change) return;
    m_lowSpace = change->cnt >= m_TipCount;
    tipLeft_ = 0.0f;
    MoveTag(m_lowSpace);
  });
  // The tip raises the tag for one second whatever the collector holds; Update lowers it
  // afterwards unless `m_lowSpace` is set.
  onLowSpace_ = Framework::EventListener([this](Framework::BaseEvent&) {
    MoveTag(true);
    tipLeft_ = kLowSpaceTipSeconds;
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::START, onStart_);
  bus->AddEventListener(TMatchEventName::GAME_ITEM_CHANGE, onItemChange_);
  bus->AddEventListener(TMatchEventName::COLLECTOR_ITEMS_CHANGE, onCollector_);
  bus->AddEventListener(TMatchEventName::LOW_SPACE_TIP, onLowSpace_);
  SetupBoosts();
  MoveTag(false);
  StepTag(kTagMoveSeconds);
}

// The listeners capture `this`, so all four must come off the bus before the window goes. A
// listener added in PrivateAwake needs its removal here.
void UITMatchMainController::OnDestroy() {
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatchEventName::START, onStart_);
  bus->RemoveEventListener(TMatchEventName::GAME_ITEM_CHANGE, onItemChange_);
  bus->RemoveEventListener(TMatchEventName::COLLECTOR_ITEMS_CHANGE, onCollector_);
  bus->RemoveEventListener(TMatchEventName::LOW_SPACE_TIP, onLowSpace_);
  UIWindowController::OnDestroy();
}

void UITMatchMainController::OnGameStart() {
  auto* loc = LocalizationManager::Instance();
  SetText(FindObj("Root/TOPGroup/LevelText"),
          loc->GetLocalizedStringWithFormat("UI_normal_mode_name", TMatchModel::Instance()->GetMainLevel()));
  started_ = true;
  // Forgetting the drawn targets makes the next comparison fail for a non-empty list, so icons and
  // counts are set again even if the new level has the same targets.
  shownTasks_.clear();
  SyncCards();
  // Taking the level's time as the baseline first keeps SyncTime from reading the starting time as
  // added time and counting up to it.
  if (auto* data = Data()) lastTimes_ = data->LastTimes;
  countUpLeft_ = 0.0f;
  // No real second is -1, so the next ShowTime must write the text.
  shownSecond_ = -1;
  ShowTime(lastTimes_);
  SetupBoosts();
  m_lowSpace = false;
  MoveTag(false);
}

// `index` must lie in 0 to kBoostCount - 1, and the layout must hold a node under each name, since
// callers use the result directly.
engine::GameObject* UITMatchMainController::Button(int32_t index) const {
  return FindObj(std::string("Root/PropGroup/Prop/Viewport/Content/") + names[static_cast<size_t>(index)]);
}

// Called on awake and again at START, so the locks follow the main level at that moment. A booster
// opens on its unlock level itself: with an unlock level of 5, level 4 shows the lock and level 5
// the normal face.
void UITMatchMainController::SetupBoosts() {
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
  }
}

// Ids that are not on the bar match nothing and change nothing, so the item-change listener can
// pass on any id. A count of zero swaps the number for the buy icon.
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

void UITMatchMainController::OnBoostClick(int32_t index) {
  if (index < 0 || index >= kBoostCount) return;
  // The lock is tested again here because the button's click handler stays bound while the lock is
  // showing.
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
    // The buy window may close after this one has gone, so the callback holds a reference and
    // checks both it and the destroyed state before refreshing.
    engine::Ref<UITMatchMainController> self(this);
    UIBuyPropsController::Open(data, [self, id] {
      if (self && !self->IsWindowDestroyed()) self->RefreshBoost(id);
    });
    return;
  }
  auto* boosters = TMatchBoosterSystem::Instance();
  auto* model = TMatchModel::Instance();
  // Each booster has its own test of whether it can be used now. A refused magnet raises the
  // low-space tag through the event; the other three end the tap without a message.
  if (id == model->InnerBoostMagnetItemId) {
    if (!boosters->CanUseMagnetIgnoreInterval()) {
      TMatch::Dispatch(TMatchEventName::LOW_SPACE_TIP);
      return;
    }
  } else if (id == model->InnerBoostBroomItemId) {
    if (!boosters->CanUseBroom(*item)) return;
  } else if (id == model->InnerBoostWindmillItemId) {
    if (!boosters->CanUseWindmill(*item)) return;
  } else if (id == model->InnerBoostFrozenItemId) {
    if (!boosters->CanUseFrozen(*item)) return;
  }
  TMatch::GameItemUseEvent use(id);
  // Dispatched immediately because the event is a local object, and so that its listeners have run
  // before RefreshBoost reads the count again.
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(use);
  TMatchGuideSubSystem::Instance()->FinishCurrent(static_cast<GuideTargetType>(kGuideMatchBoost));
  RefreshBoost(id);
}

void UITMatchMainController::OpenPause() { UITMatchLevelPauseController::Open(); }

bool UITMatchMainController::OnBack() {
  auto* data = Data();
  auto* controller = TMatchSystem::LevelController;
  // A settled level or one under a popup leaves the key to what is on top; the head-up window stays.
  if ((data && data->isSettlement) || (controller && controller->LevelStateData().pause)) return true;
  OpenPause();
  return true;
}

void UITMatchMainController::Update() {
  float dt = engine::Time::deltaTime();
  if (started_) {
    SyncCards();
    SyncTime(dt);
  }
  SyncEffects();
  // The countdown runs inside the condition, so the tag is sent down once, on the frame the tip
  // expires. If `m_lowSpace` is set by then, the tag stays up.
  if (tipLeft_ > 0.0f && (tipLeft_ -= dt) <= 0.0f && !m_lowSpace) MoveTag(false);
  StepTag(dt);
}

// Redraws when an id, a count or the number of targets differs from `shownTasks_`; otherwise a
// frame costs one comparison pass. Cards are kept for reuse, and those beyond the current targets
// are hidden.
void UITMatchMainController::SyncCards() {
  auto* model = TMatchMainModel::Opened();
  if (!model || !m_taskTemplate) return;
  const auto& tasks = model->Tasks();
  bool same = tasks.size() == shownTasks_.size();
  for (size_t i = 0; same && i < tasks.size(); ++i)
    same = tasks[i].id == shownTasks_[i].first && tasks[i].cnt == shownTasks_[i].second;
  if (same) return;
  auto* parent = m_taskTemplate->transform()->parent();
  float w = Rect(m_taskTemplate.get())->rect().width;
  while (cards_.size() < tasks.size()) cards_.push_back(engine::Instantiate(m_taskTemplate.get(), parent));
  for (size_t i = 0; i < cards_.size(); ++i) {
    auto* card = cards_[i].get();
    bool shown = i < tasks.size();
    SetActive(card, shown);
    if (!shown) continue;
    const auto& task = tasks[i];
    // The icon is loaded again only when this position shows a different target, so a falling
    // count rewrites just the number.
    if (i >= shownTasks_.size() || shownTasks_[i].first != task.id) {
      if (auto icon = FindObj("Icon", card)->GetComponent<engine::Image>())
        icon->SetSprite(task.itemCfg ? engine::LoadSprite("TMatchItem/" + task.itemCfg->PrefabName) : nullptr);
      SetActive(FindObj("BackBg", card), false);
    }
    // Cards sit side by side by their centres: with a width of 100 they land at 50, 150 and 250.
    if (auto* rt = Rect(card)) rt->SetAnchoredPosition(engine::Vector2(w * static_cast<float>(i) + w * 0.5f, 0.0f));
    SetText(FindObj("Text", card), std::to_string(std::max(task.cnt, 0)));
  }
  shownTasks_.clear();
  for (const auto& task : tasks) shownTasks_.emplace_back(task.id, task.cnt);
}

void UITMatchMainController::SyncTime(float dt) {
  auto* data = Data();
  if (!data) return;
  float now = data->LastTimes;
  // The clock normally falls, so a rise of more than a millisecond means time was added; the
  // margin keeps float noise from starting a count-up.
  if (now > lastTimes_ + 0.001f) {
    // Added time counts up from the old value to the new one while the clock runs on underneath.
    countUpFrom_ = lastTimes_;
    countUpTo_ = now;
    countUpLeft_ = kCountUpSeconds;
  }
  lastTimes_ = now;
  if (countUpLeft_ > 0.0f) {
    countUpLeft_ = std::max(0.0f, countUpLeft_ - dt);
    float p = 1.0f - countUpLeft_ / kCountUpSeconds;
    // Going from 30 to 90 seconds, the display reads 60 after one of the two seconds. The last
    // step shows `now` rather than `countUpTo_`, because the real clock kept falling meanwhile and
    // would be near 88.
    ShowTime(countUpLeft_ > 0.0f ? countUpFrom_ + (countUpTo_ - countUpFrom_) * p : now);
    return;
  }
  ShowTime(now);
}

void UITMatchMainController::ShowTime(float seconds) {
  // Fractions are cut off and negative times become 0, so 12.9 and 12.1 are the same second and
  // the text is written once for both.
  int32_t whole = seconds > 0.0f ? static_cast<int32_t>(seconds) : 0;
  if (whole != shownSecond_ && m_timeText) {
    shownSecond_ = whole;
    shownTime_ = TMatchMainModel::TimeText(seconds);
    m_timeText->SetText(shownTime_);
  }
  // The colour is left alone while counting up, as the number shown is not the real time; the
  // final step, with `countUpLeft_` at 0, settles it.
  if (countUpLeft_ > 0.0f) return;
  int32_t warningTime = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->GlobalConfig().MatchLevelWarningTime;
  bool warning = started_ && seconds < static_cast<float>(warningTime);
  if (warning != warning_ && m_timeText) {
    warning_ = warning;
    m_timeText->SetColor(warning ? engine::Color(1.0f, 0.35f, 0.3f, 1.0f) : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
}

void UITMatchMainController::SyncEffects() {
  auto* model = TMatchMainModel::Opened();
  bool magnet = model && model->magnetEffect, broom = model && model->broomEffect;
  bool windmill = model && model->windmillEffect, frozen = model && model->IsFrozen();
  // The assignment inside the call records the new state as it is applied. With no open model all
  // four flags read false, which turns off whatever was showing.
  if (magnet != magnetShown_) SetActive(FindObj("Root/VFX_Adsorb"), magnetShown_ = magnet);
  if (broom != broomShown_) SetActive(FindObj("Root/VFX_Broom"), broomShown_ = broom);
  if (windmill != windmillShown_) SetActive(FindObj("Root/VFX_Fan"), windmillShown_ = windmill);
  if (frozen != frozenShown_) SetActive(FindObj("Root/VFX_Frozen"), frozenShown_ = frozen);
}

void UITMatchMainController::MoveTag(bool up) { tagTarget_ = up ? 1.0f : -1.0f; }

// `tagPos_` runs from -1 (down) to 1 (up), so a full trip of 2 takes kTagMoveSeconds. A frame of
// 0.05 s moves it 0.5: from -1 to -0.5, which puts the tag at -13.75. Clamping to the target lets
// the equality test above stop the motion exactly.
void UITMatchMainController::StepTag(float dt) {
  if (tagPos_ == tagTarget_) return;
  float step = 2.0f * dt / kTagMoveSeconds;
  tagPos_ = tagTarget_ > tagPos_ ? std::min(tagTarget_, tagPos_ + step) : std::max(tagTarget_, tagPos_ - step);
  if (auto* bg = Rect(FindObj("Root/TagGroup/BG")))
    bg->SetAnchoredPosition(engine::Vector2(0.0f, kSpaceY1 + (kSpaceY2 - kSpaceY1) * (tagPos_ + 1.0f) * 0.5f));
}

ENGINE_REGISTER_COMPONENT(UITMatchMainController, UIWindowController);
