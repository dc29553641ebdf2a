// The special-item counters of the head-up window.
#include "ui/tmatch/UITMatchMainCollectItemView.h"

#include <string>

#include "config/CommonUtilsReward.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"

namespace {
using TMatch::TMatchEventName;
// Keeps a running count for each announced item id and shows it on a counter cloned from the
// PropItem child. Three bus events drive it: one registers an id at zero, a triple boost adds one
// and shows it after a delay, and a handle event adds its own amount and shows it at once. Both
// boosts ignore an id that was not registered, so the announcement has to come first. A counter is
// made on the first boost of its id and found again through m_collectObjs.
engine::GameObject* Child(engine::GameObject* go, const char* name) {
  auto* t = go ? go->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
}  // namespace

void UITMatchMainCollectItemView::Awake() {
  m_propItem = Child(gameObject(), "PropItem");
  collectItems.clear();
  // The listeners are kept in members because OnDestroy needs the same ones to remove them. They
  // capture a bare this, so they must not stay on the bus longer than the view lives.
  onNeed_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* need = dynamic_cast<TMatch::TMatchNeedCollectItemEvent*>(&e)) OnNeedCollectItem(need->itemId);
  });
  onBoost_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* boost = dynamic_cast<TMatch::TMatchTripleBoostEvent*>(&e)) OnTripleBoost(boost->id, boost->collectorPosIndex);
  });
  onHandle_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* handle = dynamic_cast<TMatch::TMatchTripleBoostHandleEvent*>(&e)) OnTripleBoostHandle(handle->id, handle->cnt);
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::NEED_COLLECT_ITEM, onNeed_);
  bus->AddEventListener(TMatchEventName::TRIPLE_BOOST, onBoost_);
  bus->AddEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onHandle_);
}

void UITMatchMainCollectItemView::OnDestroy() {
  // Tells a TrailThenShow that is still waiting to stop instead of touching the view.
  m_destroy = true;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatchEventName::NEED_COLLECT_ITEM, onNeed_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE_BOOST, onBoost_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onHandle_);
}

// An id announced again keeps its count: an item at 3 stays at 3 and is not reset to 0.
void UITMatchMainCollectItemView::OnNeedCollectItem(int32_t itemId) { collectItems.try_emplace(itemId, 0); }

// The counter's sprite is chosen by the row's BoosterId, not by the item id. An id without a row
// is logged and gives -1.
int32_t UITMatchMainCollectItemView::GetGameItemBoosterId(int32_t id) {
  if (const auto* row = TMatchModel::Instance()->GetItem(id)) return row->BoosterId;
  QuenlowSDK::DebugUtil::LogError(std::to_string(id) + " no find item config!!!!");
  return -1;
}

engine::Ref<engine::GameObject> UITMatchMainCollectItemView::CreateCollectItem(int32_t id) {
  // With no template the result is an empty Ref and nothing is stored; the count still goes up,
  // and both ways of showing it skip an empty counter.
  if (!m_propItem) return {};
  auto counter = engine::Instantiate(m_propItem.get(), transform());
  if (auto* text = Child(counter.get(), "NumberText")) text->GetComponent<engine::Text>()->SetText("");
  // The counter is active from the start but looks blank, with no number and a fully transparent
  // icon, until ShowCount fills in both.
  if (auto* icon = Child(counter.get(), "Icon")) icon->GetComponent<engine::Image>()->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  counter->SetActive(true);
  // The newest counter goes to the front of the child order, ahead of the earlier ones.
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
    image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
}

void UITMatchMainCollectItemView::OnTripleBoost(int32_t id, int32_t collectorPosIndex) {
  (void)collectorPosIndex;
  auto it = collectItems.find(id);
  if (it == collectItems.end()) return;
  // The count rises at once, and the number for this boost is copied into the coroutine: two quick
  // boosts from 0 carry 1 and 2.
  int32_t cnt = ++it->second;
  auto found = m_collectObjs.find(id);
  auto counter = found != m_collectObjs.end() ? found->second : CreateCollectItem(id);
  StartCoroutine(TrailThenShow(counter, id, cnt));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's locals would dangle after the first wait.
engine::Routine UITMatchMainCollectItemView::TrailThenShow(engine::Ref<engine::GameObject> counter, int32_t id,
                                                           int32_t cnt) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  co_await engine::WaitForSeconds{kTrailSeconds};
  // The view or the counter may have gone during the waits, so both are checked before anything is
  // drawn.
  if (m_destroy || !counter) co_return;
  ShowCount(counter.get(), id, cnt);
}

void UITMatchMainCollectItemView::OnTripleBoostHandle(int32_t id, int32_t cnt) {
  auto it = collectItems.find(id);
  if (it == collectItems.end()) return;
  // Adds the event's amount and keeps the new total: a count of 2 with cnt 3 shows 5, with no
  // trail to wait for.
  int32_t v = (it->second += cnt);
  auto found = m_collectObjs.find(id);
  auto counter = found != m_collectObjs.end() ? found->second : CreateCollectItem(id);
  ShowCount(counter.get(), id, v);
}

ENGINE_REGISTER_COMPONENT(UITMatchMainCollectItemView, engine::Behaviour);
