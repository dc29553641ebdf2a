// The special-item counters of the head-up window.
#include "ui/triplematch/UITMatchMainCollectItemView.h"

#include <string>

#include "analytics/QLBI.h"
#include "config/CommonUtilsReward.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/media/Animator.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/triplematch/UITMatchMainController.h"

namespace {
using TMatch::TMatchEventName;
engine::GameObject* Child(engine::GameObject* go, const char* name) {
  auto* t = go ? go->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
engine::Animator* AnimatorOf(engine::GameObject* go) { return go ? go->GetComponent<engine::Animator>().get() : nullptr; }
// Shows the counter again so its animation starts over.
void Replay(engine::GameObject* counter, const char* state) {
  counter->SetActive(false);
  counter->SetActive(true);
  if (auto* anim = AnimatorOf(counter)) anim->Play(state);
}
}  // namespace

// Listens for the level's events for as long as the strip lives. Announced ids enter the table at
// 0, and both boost handlers count only ids found there, so the announcement must come before the
// boosts. The table is static and outlives the strip, so it is cleared here to keep an earlier
// level's counts out.
void UITMatchMainCollectItemView::Awake() {
  m_propItem = Child(gameObject(), "PropItem");
  collectItems.clear();
  onNeed_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* need = dynamic_cast<TMatch::TMatchNeedCollectItemEvent*>(&e)) OnNeedCollectItem(need->itemId);
  });
  onBoost_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* boost = dynamic_cast<TMatch::TMatchTripleBoostEvent*>(&e)) OnTripleBoost(boost->id, boost->collectorPosIndex);
  });
  onHandle_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* handle = dynamic_cast<TMatch::TMatchTripleBoostHandleEvent*>(&e)) OnTripleBoostHandle(handle->id, handle->cnt);
  });
  // A win and a loss share one listener that ignores the event itself; OnGameFinish reads the
  // outcome from the level data.
  onFinish_ = Framework::EventListener([this](Framework::BaseEvent&) { OnGameFinish(); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::WIN, onFinish_);
  bus->AddEventListener(TMatchEventName::FAIL, onFinish_);
  bus->AddEventListener(TMatchEventName::NEED_COLLECT_ITEM, onNeed_);
  bus->AddEventListener(TMatchEventName::TRIPLE_BOOST, onBoost_);
  bus->AddEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onHandle_);
}

void UITMatchMainCollectItemView::OnDestroy() {
  // Coroutines may still be waiting at this point; TrailThenShow tests this flag after its waits,
  // before it touches the strip again.
  m_destroy = true;
  auto* bus = Framework::EventDispatcher::Instance();
  // The listeners capture this, so what Awake added has to be removed here in the same event and
  // listener pairs.
  bus->RemoveEventListener(TMatchEventName::WIN, onFinish_);
  bus->RemoveEventListener(TMatchEventName::FAIL, onFinish_);
  bus->RemoveEventListener(TMatchEventName::NEED_COLLECT_ITEM, onNeed_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE_BOOST, onBoost_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onHandle_);
}

// An id announced twice keeps its count: with 7 already at 2, a second announcement leaves 2. No
// counter object is made until the first one is collected.
void UITMatchMainCollectItemView::OnNeedCollectItem(int32_t itemId) { collectItems.try_emplace(itemId, 0); }

// Maps a level item to the booster id whose sprite stands for it; an id without a config row is
// logged and gives -1.
int32_t UITMatchMainCollectItemView::GetGameItemBoosterId(int32_t id) {
  if (const auto* row = TMatchModel::Instance()->GetItem(id)) return row->BoosterId;
  QuenlowSDK::DebugUtil::LogError(std::to_string(id) + " no find item config!!!!");
  return -1;
}

// The clone starts blank, with no text, a transparent icon and a stopped animator, yet active, so
// a trail can fly to it before it shows anything. It is recorded at once, so a second boost during
// that flight finds it and makes no duplicate. Without the template the result is empty and
// nothing is recorded.
engine::Ref<engine::GameObject> UITMatchMainCollectItemView::CreateCollectItem(int32_t id) {
  if (!m_propItem) return {};
  auto counter = engine::Instantiate(m_propItem.get(), transform());
  if (auto* text = Child(counter.get(), "NumberText")) text->GetComponent<engine::Text>()->SetText("");
  if (auto* icon = Child(counter.get(), "Icon")) icon->GetComponent<engine::Image>()->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  counter->SetActive(true);
  if (auto* anim = AnimatorOf(counter.get())) anim->SetEnabled(false);
  counter->transform()->SetAsFirstSibling();
  m_collectObjs[id] = counter;
  return counter;
}

void UITMatchMainCollectItemView::ShowCount(engine::GameObject* counter, int32_t id, int32_t cnt) {
  if (!counter) return;
  if (auto* text = Child(counter, "NumberText")) text->GetComponent<engine::Text>()->SetText(std::to_string(cnt));
  if (auto* icon = Child(counter, "Icon")) {
    auto image = icon->GetComponent<engine::Image>();
    image->SetSprite(CommonUtils::GetItemSprite(GetGameItemBoosterId(id)));
    // Full alpha undoes the transparent icon that CreateCollectItem left.
    image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
}

// The table counts up at once while the display follows after the trail. The count is passed by
// value, so two quick boosts show 1 and then 2, not 2 twice.
void UITMatchMainCollectItemView::OnTripleBoost(int32_t id, int32_t collectorPosIndex) {
  auto it = collectItems.find(id);
  if (it == collectItems.end()) return;
  int32_t cnt = ++it->second;
  auto found = m_collectObjs.find(id);
  bool fresh = found == m_collectObjs.end();
  auto counter = fresh ? CreateCollectItem(id) : found->second;
  StartCoroutine(TrailThenShow(counter, id, cnt, collectorPosIndex, fresh));
}

engine::Ref<engine::GameObject> UITMatchMainCollectItemView::addVFX(engine::Transform* parent, int32_t collectorPosIndex,
                                                                    engine::GameObject* counter) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kTrailPath);
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("UITMatchMainCollectItemView: no trail effect at " + kTrailPath);
    return {};
  }
  // The effect needs its parent before it is placed, because LevelToCanvas projects onto the
  // parent's rectangle. With no level environment, a slot out of range or a failed projection, the
  // trail starts where the prefab puts it.
  auto vfx = engine::Instantiate(prefab, parent);
  auto* env = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance() : nullptr;
  engine::Vector3 from;
  if (env && collectorPosIndex >= 0 && collectorPosIndex < static_cast<int32_t>(env->CollectorPos.size()) &&
      UITMatchMainController::LevelToCanvas(env->CollectorPos[static_cast<size_t>(collectorPosIndex)], vfx->transform(),
                                            from))
    vfx->transform()->SetPosition(from);
  engine::Vector3 to = counter ? counter->transform()->position() : vfx->transform()->position();
  std::vector<engine::Vector3> path = {vfx->transform()->position(), to};
  engine::tween::DOPath(vfx->transform(), std::move(path), kTrailSeconds, engine::PathType::CatmullRom,
                        engine::PathMode::Full3D, 10)
      ->SetEase(engine::Ease::OutQuad);
  return vfx;
}

engine::Routine UITMatchMainCollectItemView::TrailThenShow(engine::Ref<engine::GameObject> counter, int32_t id,
                                                           int32_t cnt, int32_t slot, bool fresh) {
  // The counter's position is read only after these two frames, when addVFX builds the path, not
  // when the counter was created.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Without the head-up window the count is kept but nothing is shown.
  auto* hud = UITMatchMainController::Opened();
  if (m_destroy || !counter || !hud) co_return;
  addVFX(hud->transform(), slot, counter.get());
  // This is the same duration as the path tween, so the number changes as the trail arrives.
  co_await engine::WaitForSeconds{kTrailSeconds};
  // The strip or the counter may have been destroyed during the wait, so both are tested again.
  if (m_destroy || !counter) co_return;
  ShowCount(counter.get(), id, cnt);
  if (!fresh) {
    Replay(counter.get(), "add");
  } else if (auto* anim = AnimatorOf(counter.get())) {
    // CreateCollectItem switched the animator off, so it has to be enabled before its first state
    // can play.
    anim->SetEnabled(true);
    anim->Play("appear");
  }
}

// Adds several at once and shows them immediately, without a trail: a count of 2 and a cnt of 3
// display 5. If no counter can be made, the table still keeps the new total.
void UITMatchMainCollectItemView::OnTripleBoostHandle(int32_t id, int32_t cnt) {
  auto it = collectItems.find(id);
  if (it == collectItems.end()) return;
  int32_t v = (it->second += cnt);
  auto found = m_collectObjs.find(id);
  if (found != m_collectObjs.end()) {
    ShowCount(found->second.get(), id, v);
    Replay(found->second.get(), "add");
    return;
  }
  auto counter = CreateCollectItem(id);
  if (!counter) return;
  if (auto* anim = AnimatorOf(counter.get())) {
    anim->SetEnabled(true);
    anim->Play("guildcollect");
  }
  ShowCount(counter.get(), id, v);
}

// Builds two parallel lists in ascending id order, leaving out items never collected: counts {5:2,
// 8:0, 9:1} give "5,9" and "2,1". Nothing is sent when both would be empty.
void UITMatchMainCollectItemView::OnGameFinish() {
  std::string ids, counts;
  for (const auto& [id, cnt] : collectItems) {
    if (cnt <= 0) continue;
    // Both strings grow together, so testing one decides the separator for both.
    if (!ids.empty()) ids += ',', counts += ',';
    ids += std::to_string(id);
    counts += std::to_string(cnt);
  }
  if (ids.empty()) return;
  // Without level data the event reports level 0 and "failed".
  auto* controller = TMatchSystem::LevelController;
  const TMatchLevelData* data = controller ? controller->LevelData().get() : nullptr;
  QLBI::SendGameEvent(GameEventType::GameEventMatchSpecialItemCollected, std::to_string(data ? data->level : 0), ids,
                      counts, data && data->win ? "succeeded" : "failed");
}

ENGINE_REGISTER_COMPONENT(UITMatchMainCollectItemView, engine::Behaviour);
