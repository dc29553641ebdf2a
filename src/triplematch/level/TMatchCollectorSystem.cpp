// The collector's placement rule, flights, triple and booster-item removal and compaction.
#include "triplematch/level/TMatchCollectorSystem.h"

#include <algorithm>
#include <string>

#include "config/tables/GameConfigManager.h"
#include "engine/assets/Prefab.h"
#include "sdk/asset/ResourcesManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"

using engine::Vector3;

namespace {
constexpr const char* kVfxPath = "Prefabs/TMatch/VFX/";
constexpr int32_t kLightningType = 208;
constexpr int32_t kClockType = 209;

// Slots are matched by pointer, not by id, so two equal items are told apart. The result is -1
// when the item holds no slot; a null `item` would match the first empty slot.
int32_t FirstSlotOf(const TMatchCollectorSystem::Slots& slots, const TMatchBaseItem* item) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].get() == item) return static_cast<int32_t>(i);
  return -1;
}
}  // namespace

// The slot count is fixed here, so the scene environment has to exist first. Without it the row
// has no slots, and CollectCore then refuses every item.
TMatchCollectorSystem::TMatchCollectorSystem() {
  size_t n = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance()->CollectorPos.size() : 0;
  collectItems.assign(n, nullptr);
}

// Clamps rather than fails: with 7 positions, slot 9 gives the position of slot 6 and slot -1 that
// of slot 0.
Vector3 TMatchCollectorSystem::SlotPos(int32_t slot) const {
  const auto& pos = TMatchEnvSystem::Instance()->CollectorPos;
  if (pos.empty()) return Vector3::zero();
  return pos[static_cast<size_t>(std::clamp(slot, 0, static_cast<int32_t>(pos.size()) - 1))];
}

// Works on a copy, so CanCollect can ask without changing the row. Only the first item's id picks
// the place; the rest of the batch follows it whatever their ids. Callers must test the moves
// before using the slots: when a later item of the batch does not fit, the returned copy already
// holds the earlier ones.
std::pair<TMatchCollectorSystem::Slots, std::vector<TMatchCollectorSystem::ItemPtr>> TMatchCollectorSystem::CollectCore(
    const std::vector<ItemPtr>& items) const {
  Slots slots = collectItems;
  std::vector<ItemPtr> moves;
  const int32_t L = static_cast<int32_t>(slots.size());
  const int32_t n = static_cast<int32_t>(items.size());
  if (n == 0 || L == 0) return {slots, {}};
  const int32_t id = items[0]->Id();
  int32_t s = -1;
  // Searched from the right, so that new items go behind the last of their equals and the run
  // stays side by side, as RemoveTriple needs.
  for (int32_t i = L - 1; i >= 0; --i)
    if (slots[i] && slots[i]->Id() == id) {
      s = i;
      break;
    }
  if (s >= 0) {
    for (int32_t k = 0; k < n; ++k) {
      int32_t p = s + 1 + k;
      if (p >= L) return {slots, {}};
      // The shift ends at the first gap at or after `p`; items beyond that gap stay where they
      // are.
      int32_t e = p;
      while (e < L && slots[e]) ++e;
      if (e >= L) return {slots, {}};
      // Runs from right to left so that no item is overwritten before it is moved. With slots A,
      // B, empty and a new A: p = 1, e = 2, B goes to slot 2, the new A to slot 1, and the moves
      // are B, A. A second A in the batch shifts B again, so B is listed twice.
      for (int32_t j = e - 1; j >= p; --j) {
        slots[j + 1] = slots[j];
        moves.push_back(slots[j + 1]);
      }
      slots[p] = items[k];
      moves.push_back(items[k]);
    }
    return {slots, moves};
  }
  // Without an equal the batch goes behind the last occupied slot, and gaps further left are not
  // filled. With items in slots 0 and 2, f is 3.
  int32_t f = 0;
  for (int32_t i = L - 1; i >= 0; --i)
    if (slots[i]) {
      f = i + 1;
      break;
    }
  if (slots[L - 1] || f + n > L) return {slots, {}};
  for (int32_t k = 0; k < n; ++k) {
    slots[f + k] = items[k];
    moves.push_back(items[k]);
  }
  return {slots, moves};
}

bool TMatchCollectorSystem::CanCollect(const std::vector<ItemPtr>& items) const {
  return !items.empty() && !CollectCore(items).second.empty();
}

void TMatchCollectorSystem::Collect(const std::vector<ItemPtr>& items, bool hit, bool effect, float time,
                                    engine::Ease ease) {
  if (items.empty()) return;
  auto [slots, moves] = CollectCore(items);
  if (moves.empty()) {
    if (hit)
      for (const auto& item : items) item->Hit();
    return;
  }
  // The slots are taken before any flight starts, so a further Collect during the flights already
  // counts these items as placed.
  collectItems = std::move(slots);
  const int32_t n = static_cast<int32_t>(items.size());
  for (const auto& item : moves) {
    // An index of -1 marks an item that was already in the row and only slides aside. An item
    // listed twice gets the same target both times, since the slot is looked up in the final row.
    int32_t index = -1;
    for (int32_t k = 0; k < n; ++k)
      if (items[k] == item) index = k;
    int32_t slot = std::max(0, FirstSlotOf(collectItems, item.get()));
    if (index < 0) {
      item->TweenMove(SlotPos(slot), 0.1f, nullptr, engine::Ease::Linear);
      continue;
    }
    if (effect && item->Obj())
      if (auto vfx = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
              std::string(kVfxPath) + "VFX_Adsorb"))
        engine::Instantiate(vfx, item->Obj()->transform());
    FlyToCollector(item, slot, time, index, n, ease);
    TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleEvent>(item->Id(), -1));
  }
}

// Physics and collider are switched off first, so that the tweens alone move the item. Until it
// lands its state is SceneToCollectore, which keeps RemoveTriple from taking it.
void TMatchCollectorSystem::FlyToCollector(const ItemPtr& item, int32_t slot, float time, int32_t index, int32_t count,
                                           engine::Ease ease) {
  item->DisbaleGravity();
  item->SleepPhysic();
  item->DisableCollider();
  item->TweenScale(Vector3(0.5f, 0.5f, 0.5f), 0.1f, nullptr, engine::Ease::Linear);
  item->TweenRotate(item->GetLayRot(), 0.1f, nullptr, engine::Ease::Linear);
  item->SetOperState(OperStateType::SceneToCollectore);
  std::weak_ptr<TMatchBaseItem> weak = item;
  bool last = index + 1 == count;
  item->TweenMove(SlotPos(slot), time, [this, weak, last] {
    auto it = weak.lock();
    if (!it || !it->Obj()) return;
    // The slot is looked up again on arrival, because another Collect or a compaction may have
    // moved the item's place during the flight.
    Vector3 at = SlotPos(GetItemIndex(it.get()));
    it->Obj()->transform()->SetPosition(at);
    it->TweenMove(at - Vector3(0, 0.2f, 0), 0.05f, [this, weak, last] {
      auto landed = weak.lock();
      if (!landed) return;
      landed->SetOperState(OperStateType::Collectore);
      // Only the last item of the batch checks the row: with a count of 3, that is index 2.
      if (!last) return;
      // Space-out needs both a full row and nothing removable; a full row that holds a triple or a
      // booster item goes on to the removal.
      if (!CanRemove() && LeftSpace() == 0)
        TMatch::Dispatch(TMatch::TMatchEventName::SPACEOUT);
      else if (IsBoost(*landed))
        RemoveBoost(landed);
      else
        RemoveTriple();
      SendItemChangeEvent();
    }, engine::Ease::Linear);
  }, ease);
}

// Takes out triples whose three items have all landed; one with an item still in flight waits for
// a later call. The slots empty at once, but the row closes up only in OnRemoveFinish, after the
// merge animation.
void TMatchCollectorSystem::RemoveTriple() {
  const int32_t L = static_cast<int32_t>(collectItems.size());
  for (int32_t i = 0; i + 2 < L; ++i) {
    ItemPtr left = collectItems[i], centre = collectItems[i + 1], right = collectItems[i + 2];
    if (!left || !centre || !right) continue;
    if (left->Id() != centre->Id() || centre->Id() != right->Id()) continue;
    if (left->OperState() != OperStateType::Collectore || centre->OperState() != OperStateType::Collectore ||
        right->OperState() != OperStateType::Collectore)
      continue;
    TMatchModel::Instance()->PlaySound("Yx_Matche", false);
    for (auto* p : {&left, &centre, &right}) (*p)->SetOperState(OperStateType::Triple);
    collectItems[i].reset();
    collectItems[i + 1].reset();
    collectItems[i + 2].reset();
    // The outer items may still be sliding from a shift, so they are put on their slots before
    // they close in on the centre. For slots 2, 3 and 4 both meet at slot 3.
    if (left->Obj()) left->Obj()->transform()->SetPosition(SlotPos(i));
    left->TweenMove(SlotPos(i + 1), 0.2f, nullptr, engine::Ease::InBack);
    if (right->Obj()) right->Obj()->transform()->SetPosition(SlotPos(i + 2));
    std::weak_ptr<TMatchBaseItem> l = left, c = centre, r = right;
    right->TweenMove(SlotPos(i + 1), 0.2f, [this, l, c, r] {
      auto centreItem = c.lock();
      if (centreItem) ShowEffect("VFX_Mix", *centreItem);
      auto* items = TMatchItemSystem::Instance();
      if (auto p = l.lock()) items->CollectItem(p.get());
      if (auto p = r.lock()) items->CollectItem(p.get());
      if (!centreItem) return;
      centreItem->TweenScale(Vector3(1, 1, 1), 0.15f, nullptr, engine::Ease::Linear);
      centreItem->TweenScale(Vector3(0, 0, 0), 0.1f, [this, c] {
        if (auto p = c.lock()) TMatchItemSystem::Instance()->CollectItem(p.get());
        OnRemoveFinish();
      }, engine::Ease::Linear);
    }, engine::Ease::InBack);
  }
}

// The effect follows the type of the item row that BoosterId names, and stays the special one when
// no row matches. The slot is read before it is cleared, because the later event reports it.
void TMatchCollectorSystem::RemoveBoost(const ItemPtr& item) {
  TMatchModel::Instance()->PlaySound("Yx_Matche", false);
  const char* effect = "VFX_SpecialClear";
  int32_t boosterId = item->Cfg() ? item->Cfg()->BoosterId : 0;
  for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
    if (row.Id == boosterId) {
      if (row.Type == kLightningType) effect = "VFX_LightClear";
      else if (row.Type == kClockType) effect = "VFX_TimeClear";
      break;
    }
  ShowEffect(effect, *item);
  int32_t slot = FirstSlotOf(collectItems, item.get());
  if (slot >= 0) {
    item->SetOperState(OperStateType::Triple);
    collectItems[static_cast<size_t>(slot)].reset();
  } else {
    slot = 0;
  }
  RemoveBoostShrink(item, slot);
}

void TMatchCollectorSystem::RemoveBoostShrink(const ItemPtr& item, int32_t slot) {
  std::weak_ptr<TMatchBaseItem> weak = item;
  item->TweenScale(Vector3(1, 1, 1), 0.125f, nullptr, engine::Ease::Linear);
  item->TweenScale(Vector3(0, 0, 0), 0.1f, [this, weak, slot] {
    auto it = weak.lock();
    if (!it) return;
    // Read before the item is handed to CollectItem, as the booster request below still needs it.
    int32_t boosterId = it->Cfg() ? it->Cfg()->BoosterId : 0;
    TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleBoostEvent>(it->Id(), slot));
    TMatchItemSystem::Instance()->CollectItem(it.get());
    OnRemoveFinish();
    // Sent after the compaction, so the booster's request follows the closing of the row.
    TMatch::Dispatch(std::make_shared<TMatch::GameItemUseEvent>(boosterId));
  }, engine::Ease::Linear);
}

// Moves each item into the leftmost gap before it, which keeps the order and so keeps equals
// together: A, empty, empty, B, C becomes A, B, C. The change event goes out even when nothing
// moved.
void TMatchCollectorSystem::OnRemoveFinish() {
  const size_t L = collectItems.size();
  for (size_t i = 1; i < L; ++i) {
    if (!collectItems[i]) continue;
    for (size_t j = 0; j < i; ++j) {
      if (collectItems[j]) continue;
      collectItems[j] = std::move(collectItems[i]);
      collectItems[i].reset();
      collectItems[j]->TweenMove(SlotPos(static_cast<int32_t>(j)), 0.1f, nullptr, engine::Ease::Linear);
      break;
    }
  }
  SendItemChangeEvent();
}

// Ignores the items' states, so a triple still in flight counts as well; the landing check relies
// on this to avoid reporting space-out too early.
bool TMatchCollectorSystem::CanRemove() const {
  const size_t L = collectItems.size();
  for (size_t i = 0; i + 2 < L; ++i) {
    const auto &a = collectItems[i], &b = collectItems[i + 1], &c = collectItems[i + 2];
    if (a && b && c && a->Id() == b->Id() && b->Id() == c->Id()) return true;
  }
  for (const auto& item : collectItems)
    if (item && IsBoost(*item)) return true;
  return false;
}

bool TMatchCollectorSystem::IsBoost(const TMatchBaseItem& item) { return item.Cfg() && item.Cfg()->BoosterId != 0; }

// A flag rather than a count: 1 with any number of free slots, 0 for a full row.
int32_t TMatchCollectorSystem::LeftSpace() const {
  for (const auto& item : collectItems)
    if (!item) return 1;
  return 0;
}

// An item without a slot gets the last index, so a flight always has a target.
int32_t TMatchCollectorSystem::GetItemIndex(const TMatchBaseItem* item) const {
  int32_t slot = FirstSlotOf(collectItems, item);
  return slot >= 0 ? slot : static_cast<int32_t>(collectItems.size()) - 1;
}

void TMatchCollectorSystem::SendItemChangeEvent() const {
  int32_t cnt = 0;
  for (const auto& item : collectItems)
    if (item) ++cnt;
  TMatch::Dispatch(std::make_shared<TMatch::TMatchCollectorItemChange>(cnt));
}

// The effect is placed once, at the point where the item is now, and does not follow it.
void TMatchCollectorSystem::ShowEffect(const char* name, const TMatchBaseItem& at) const {
  if (!at.Obj() || !TMatchEnvSystem::HasInstance()) return;
  // Over the interface, where the player sees the item.
  const auto& root = TMatchSceneRoutes::Served().rootCanvas;
  engine::GameObject* canvas = root ? root() : nullptr;
  engine::Vector3 point;
  if (!canvas ||
      !TMatchEnvSystem::Instance()->ToInterface(at.Obj()->transform()->position(), canvas->transform(), point))
    return;
  auto vfx = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(std::string(kVfxPath) + name);
  if (!vfx) return;
  auto go = engine::Instantiate(vfx, canvas->transform());
  if (!go) return;
  go->transform()->SetPosition(point);
  engine::Destroy(go, 2.0f);
}

// Empties the slots but keeps their number, so the row can be filled again.
void TMatchCollectorSystem::Release() {
  for (auto& slot : collectItems) slot.reset();
}
