// The six in-level booster routines, the magnet target and the availability tests.
#include "triplematch/level/TMatchBoosterSystem.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchMainModel.h"

namespace {
using TMatch::TMatchEventName;
// Turns a booster use into its charge, its effect and its report. UseFromBar tests four of the
// boosters and sends the use event; the listener set by Init pays for the item and then starts the
// matching routine. The routines act through the HUD, the item system and the collector, and the
// longer ones continue in delayed callbacks. Busy flags set at the start and cleared by the last
// callback keep the availability tests negative in between.
constexpr int32_t kUnlimitedLighting = 50014;
constexpr int32_t kUnlimitedClock = 50015;

// Null outside a running level; the use is then reported with level "0" and a time of 0.
TMatchLevelData* Data() {
  auto* controller = TMatchSystem::LevelController;
  return controller && controller->LevelData() ? controller->LevelData().get() : nullptr;
}
// These lookups are repeated in each callback instead of being kept, because the HUD or a system
// may be gone when a delay ends.
TMatchMainModel* Hud() { return TMatchMainModel::Opened(); }
TMatchItemSystem* Items() { return TMatchItemSystem::HasInstance() ? TMatchItemSystem::Instance() : nullptr; }
TMatchCollectorSystem* Collector() {
  return TMatchCollectorSystem::HasInstance() ? TMatchCollectorSystem::Instance() : nullptr;
}
void RaiseUseBoost(int32_t id) { TMatch::Dispatch(std::make_shared<TMatch::TMatchGameUseBoost>(id)); }
void Sound(const char* name) { TMatchModel::Instance()->PlaySound(name, false); }
}  // namespace

void TMatchBoosterSystem::Init() {
  // The listener is kept in a member because Release has to hand the same one back for removal.
  onUse_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnBoostUseEvt(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchEventName::GAME_ITEM_USE, onUse_);
  listening_ = true;
}

void TMatchBoosterSystem::Release() {
  // Cleared before the listening test, so it goes off even when Init has not run; a repeated
  // Release stops at that test.
  Enable = false;
  if (!listening_) return;
  listening_ = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchEventName::GAME_ITEM_USE, onUse_);
}

// An AddDuration item wraps another item, named by the first entry of its Param, and takes effect
// as that one. No Param, an unknown id or a second AddDuration inside gives 0, so only one level
// is unwrapped and a chain cannot loop.
int32_t TMatchBoosterSystem::EffectType(const ItemConfig& item) {
  if (item.Type != static_cast<int32_t>(ItemType::AddDuration)) return item.Type;
  if (item.Param.empty()) return 0;
  const auto* wrapped = ItemModel::Instance()->GetConfigById(item.Param.front());
  return wrapped && wrapped->Type != static_cast<int32_t>(ItemType::AddDuration) ? wrapped->Type : 0;
}

// Only lightning and clock have an unlimited form. It is looked up under its own fixed id, so any
// item with one of these effects, wrapped ones included, uses it.
bool TMatchBoosterSystem::HaveInfinite(const ItemConfig& item) {
  int32_t type = EffectType(item);
  auto* items = ItemModel::Instance();
  if (type == static_cast<int32_t>(ItemType::Lighting)) return items->IsUnlimitedItem(kUnlimitedLighting);
  if (type == static_cast<int32_t>(ItemType::Clock)) return items->IsUnlimitedItem(kUnlimitedClock);
  return false;
}

void TMatchBoosterSystem::OnBoostUseEvt(Framework::BaseEvent& evt) {
  auto* use = dynamic_cast<TMatch::GameItemUseEvent*>(&evt);
  if (!use) return;
  auto* items = ItemModel::Instance();
  const ItemConfig* cfg = items->GetConfigById(use->itemId);
  if (!cfg) return;
  const ItemConfig item = *cfg;  // the routines outlive a table reload
  auto* data = Data();
  std::string level = data ? std::to_string(data->level) : std::string("0");
  // Items that are not resources skip the payment and the change event and go straight to their
  // effect.
  if (TMatchModel::IsHaveResourceId(item.Id)) {
    bool infinite = HaveInfinite(item);
    if (!infinite) {
      // Payment comes before the effect: with none in stock or a failed cost the use ends here,
      // with no effect and no report.
      if (items->GetNum(item.Id) < 1) return;
      QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchIngame);
      reason.data1 = level;
      if (!items->Cost(item.Id, 1, reason, false)) return;
    }
    // Sent for unlimited uses too, although the stock has not changed.
    TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(item.Id));
  }
  switch (static_cast<ItemType>(EffectType(item))) {
    case ItemType::Magnet: UseMagnet(item); break;
    case ItemType::Broom: UseBroom(item); break;
    case ItemType::Windmill: UseWindmill(item); break;
    case ItemType::Frozen: UseFrozen(item); break;
    case ItemType::Lighting: UseLighting(item); break;
    case ItemType::Clock: UseClock(item); break;
    default: break;
  }
  // Each task adds its id and count, so task 101 with 2 and task 205 with 3 give "101:2,205:3,".
  std::string tasks;
  if (auto* hud = Hud())
    for (const auto& task : hud->Tasks()) tasks += std::to_string(task.id) + ":" + std::to_string(task.cnt) + ",";
  // Fetched again after the effect has started, so the reported time is read at this point and not
  // before the use.
  data = Data();
  QLBI::SendGameEvent(GameEventType::GameEventMatchItemUsed, level, std::to_string(item.Id),
                      TextFormat::Format("{0}", data ? data->LastTimes : 0.0f), tasks);
}

// Boosters without a test here, such as lightning and clock, go on directly. True means that the
// use was sent; the listener may still decline it, for example with an empty stock.
bool TMatchBoosterSystem::UseFromBar(int32_t itemId) {
  const auto* item = ItemModel::Instance()->GetConfigById(itemId);
  if (!item) return false;
  auto* model = TMatchModel::Instance();
  if (itemId == model->InnerBoostMagnetItemId) {
    // Uses the shorter busy flag, so the next magnet is accepted while the last one's effect is
    // still fading.
    if (!CanUseMagnetIgnoreInterval()) {
      TMatch::Dispatch(TMatchEventName::LOW_SPACE_TIP);
      return false;
    }
  } else if (itemId == model->InnerBoostBroomItemId) {
    if (!CanUseBroom(*item)) return false;
  } else if (itemId == model->InnerBoostWindmillItemId) {
    if (!CanUseWindmill(*item)) return false;
  } else if (itemId == model->InnerBoostFrozenItemId) {
    if (!CanUseFrozen(*item)) return false;
  }
  // The event lives on the stack, which is enough because it is dispatched immediately.
  TMatch::GameItemUseEvent use(itemId);
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(use);
  return true;
}

// Chooses the task and the number of items the magnet fetches. Without a HUD or tasks both outputs
// stay as they were, so callers start them at 0.
void TMatchBoosterSystem::GetMagnetInfo(int32_t& targetId, int32_t& targetCnt) const {
  auto* hud = Hud();
  if (!hud || hud->Tasks().empty()) return;
  // A copy, so sorting does not disturb the HUD's own order.
  auto tasks = hud->Tasks();
  auto* collector = Collector();
  auto key = [collector](const UITMatchMainTaskItem& task) {
    if (!collector) return 0;
    const auto& slots = collector->CollectItems();
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] && slots[i]->Id() == task.id) return static_cast<int>(i);
    return 0;
  };
  std::stable_sort(tasks.begin(), tasks.end(),
                   [&key](const UITMatchMainTaskItem& a, const UITMatchMainTaskItem& b) { return key(a) < key(b); });
  // A remainder of 1 wins over 2, whatever the order of the tasks. Counts of 5, 4 and 3 choose the
  // second task with 1 item; 5 and 3 choose the first with 2; 6 and 3 leave no remainder and take
  // three for the first task in sorted order.
  for (int32_t remainder : {1, 2}) {
    for (const auto& task : tasks) {
      if (task.cnt % 3 == remainder) {
        targetId = task.id;
        targetCnt = remainder;
        return;
      }
    }
  }
  targetId = tasks.front().id;
  targetCnt = 3;
}

// Changes nothing, so it serves both the availability test and the actual pick. It may return
// fewer than the wanted number when the pile holds fewer, and nothing for a target of 0.
std::vector<TMatchBoosterSystem::ItemPtr> TMatchBoosterSystem::MagnetCandidates() const {
  std::vector<ItemPtr> picked;
  int32_t targetId = 0, targetCnt = 0;
  GetMagnetInfo(targetId, targetCnt);
  auto* items = Items();
  if (targetId == 0 || !items) return picked;
  for (const auto& item : items->Items()) {
    if (static_cast<int32_t>(picked.size()) >= targetCnt) break;
    if (item->OperState() == OperStateType::Scene && item->Id() == targetId) picked.push_back(item);
  }
  return picked;
}

// Available only if at least one matching item lies in the pile and the collector accepts the
// whole group.
bool TMatchBoosterSystem::CanUseMagnetCore(bool busy) const {
  if (busy) return false;
  auto candidates = MagnetCandidates();
  auto* collector = Collector();
  return !candidates.empty() && collector && collector->CanCollect(candidates);
}

// The flags differ in length: magneting covers the full 1000 ms of the effect, magnetingPre only
// the first 200 ms until the items are taken.
bool TMatchBoosterSystem::CanUseMagnet(const ItemConfig&) const { return CanUseMagnetCore(magneting); }
bool TMatchBoosterSystem::CanUseMagnetIgnoreInterval() const { return CanUseMagnetCore(magnetingPre); }

bool TMatchBoosterSystem::CanUseBroom(const ItemConfig&) const {
  auto* collector = Collector();
  if (brooming || !collector) return false;
  const auto& slots = collector->CollectItems();
  auto used = std::count_if(slots.begin(), slots.end(), [](const ItemPtr& p) { return p != nullptr; });
  // Needs at least one item and one free slot: of seven slots, 1 to 6 may be in use, while 0 and 7
  // refuse.
  return used > 0 && used < static_cast<std::ptrdiff_t>(slots.size());
}

bool TMatchBoosterSystem::CanUseWindmill(const ItemConfig&) const { return !windmilling; }

bool TMatchBoosterSystem::CanUseFrozen(const ItemConfig&) const {
  auto* hud = Hud();
  // The HUD is asked as well, so a freeze that it already shows also blocks the booster.
  return !frozening && !(hud && hud->IsFrozen());
}

void TMatchBoosterSystem::UseMagnet(const ItemConfig& item) {
  RaiseUseBoost(item.Id);
  magneting = magnetingPre = true;
  Sound("Yx_Magnet");
  if (auto* hud = Hud()) hud->SetMagnetEffectState(true);
  // Callbacks receive whether they may still act; on false they leave at once without touching the
  // HUD or the flags.
  TMatchSystem::DelayCareDestory(*this, 200, [this](bool enabled) {
    if (!enabled) return;
    magnetingPre = false;
    // Chosen afresh, since the player can have taken items from the pile during the 200 ms.
    auto candidates = MagnetCandidates();
    if (auto* collector = Collector(); collector && !candidates.empty())
      collector->Collect(candidates, false, true, 0.2f, engine::Ease::OutQuad);
    // Started inside the first callback, so the two waits add up to 1000 ms.
    TMatchSystem::DelayCareDestory(*this, 800, [this](bool enabled) {
      if (!enabled) return;
      if (auto* hud = Hud()) hud->SetMagnetEffectState(false);
      magneting = false;
    });
  });
}

void TMatchBoosterSystem::UseBroom(const ItemConfig& item) {
  RaiseUseBoost(item.Id);
  brooming = true;
  Sound("Yx_Broom");
  if (auto* hud = Hud()) hud->SetBroomEffectState(true);
  TMatchSystem::DelayCareDestory(*this, 500, [this](bool enabled) {
    if (!enabled) return;
    auto* collector = Collector();
    if (auto* items = Items()) items->keepPositionDeltaTime = 0.0f;
    if (collector) {
      // Works on a copy, which keeps the items alive and the indices fixed while ClearSlot empties
      // the real slots.
      auto slots = collector->CollectItems();
      for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // The slot number steers the sideways push, so it has to be the index before clearing.
        slots[i]->Retract(static_cast<int32_t>(i));
        // Back in the Scene state the item counts as part of the pile again, for the magnet, the
        // windmill and the bounds check.
        slots[i]->SetOperState(OperStateType::Scene);
        TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleEvent>(slots[i]->Id(), 1));
        collector->ClearSlot(i);
      }
      // One event after the loop, so its receivers see the slots once all of them are cleared.
      collector->SendItemChangeEvent();
    }
    TMatchSystem::DelayCareDestory(*this, 2500, [this](bool enabled) {
      if (!enabled) return;
      if (auto* hud = Hud()) hud->SetBroomEffectState(false);
      brooming = false;
    });
  });
}

void TMatchBoosterSystem::UseWindmill(const ItemConfig& item) {
  RaiseUseBoost(item.Id);
  windmilling = true;
  Sound("Yx_Wind");
  if (auto* hud = Hud()) hud->SetWindmillEffectState(true);
  if (auto* items = Items())
    for (const auto& it : items->Items())
      if (it->OperState() == OperStateType::Scene) it->Shuffle();
  TMatchSystem::DelayCareDestory(*this, 1000, [this](bool enabled) {
    if (!enabled) return;
    if (auto* hud = Hud()) hud->SetWindmillEffectState(false);
    windmilling = false;
  });
}

void TMatchBoosterSystem::UseFrozen(const ItemConfig& item) {
  RaiseUseBoost(item.Id);
  frozening = true;
  Sound("Yx_Freeze");
  if (auto* hud = Hud()) hud->FrozenTime(static_cast<float>(item.EffectValue1));
  // EffectValue1 is in seconds for the HUD and is converted for the delay: 10 freezes for 10
  // seconds and holds the flag for 10000 ms.
  TMatchSystem::DelayCareDestory(*this, item.EffectValue1 * 1000, [this](bool enabled) {
    if (enabled) frozening = false;
  });
}

// Picks up to maxTriples groups of three equal items from the pile, leaving out booster items and
// the level's target items. It also marks the chosen ones as Exploed, so a call reserves them and
// cannot serve as a mere query.
std::vector<std::vector<TMatchBoosterSystem::ItemPtr>> TMatchBoosterSystem::ChooseLightingTriples(
    int32_t maxTriples) const {
  std::vector<std::vector<ItemPtr>> triples;
  auto* items = Items();
  if (!items || maxTriples <= 0) return triples;
  std::vector<ItemPtr> candidates;
  for (const auto& item : items->Items())
    if (item->OperState() == OperStateType::Scene && item->Cfg() && item->Cfg()->BoosterId == 0)
      candidates.push_back(item);
  std::vector<int32_t> targets;
  if (auto* data = Data(); data && data->layoutCfg) targets = data->layoutCfg->TargetItemId;
  std::vector<int32_t> kinds;
  for (const auto& item : candidates) {
    int32_t id = item->Id();
    if (std::find(targets.begin(), targets.end(), id) == targets.end() &&
        std::find(kinds.begin(), kinds.end(), id) == kinds.end())
      kinds.push_back(id);
  }
  // An upper limit on the rounds, as a triple uses up three candidates. Each round takes at most
  // one triple per kind, which spreads the strikes: with six of A and three of B, a limit of 2
  // gives A and B, a limit of 3 gives A, B and A.
  size_t passes = candidates.size() / 3;
  for (size_t pass = 0; pass < passes; ++pass) {
    for (int32_t kind : kinds) {
      std::vector<ItemPtr> triple;
      for (const auto& item : candidates)
        if (item->Id() == kind && triple.size() < 3) triple.push_back(item);
      if (triple.size() < 3) continue;
      for (const auto& item : triple) {
        // Marked at once, before the strike reaches it, so the magnet or another lightning cannot
        // choose the same item meanwhile.
        item->SetOperState(OperStateType::Exploed);
        candidates.erase(std::find(candidates.begin(), candidates.end(), item));
      }
      triples.push_back(std::move(triple));
      if (static_cast<int32_t>(triples.size()) >= maxTriples) return triples;
    }
  }
  return triples;
}

void TMatchBoosterSystem::UseLighting(const ItemConfig& item) {
  RaiseUseBoost(item.Id);
  // Shared by the chain of callbacks, which outlives this method. The triples are laid end to end,
  // so one is struck completely before the next begins.
  auto struck = std::make_shared<std::vector<ItemPtr>>();
  for (auto& triple : ChooseLightingTriples(item.EffectValue1))
    for (auto& it : triple) struck->push_back(std::move(it));
  if (struck->empty()) return;
  StrikeNext(struck, 0);
}

// Strikes one item and calls itself for the next after 150 + 100 ms; for nine items the last
// strike starts 2000 ms after the first. The end of the list ends the chain.
void TMatchBoosterSystem::StrikeNext(std::shared_ptr<std::vector<ItemPtr>> items, size_t index) {
  if (index >= items->size()) return;
  ItemPtr item = (*items)[index];
  Sound("Yx_Lighting");
  engine::Ref<engine::GameObject> effect;
  const auto& root = TMatchSceneRoutes::Served().rootCanvas;
  engine::GameObject* canvas = root ? root() : nullptr;
  // Without a canvas or prefab the strike goes on unseen; the item is still shrunk and collected.
  auto prefab = canvas ? QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kLightningEffect)
                       : nullptr;
  if (prefab) {
    effect = engine::Instantiate(prefab, canvas->transform());
    if (auto* go = effect.get()) {
      go->transform()->SetAsFirstSibling();
      engine::Vector3 point;
      if (item->Obj() && TMatchEnvSystem::HasInstance() &&
          TMatchEnvSystem::Instance()->ToInterface(item->Obj()->transform()->position(), canvas->transform(), point))
        go->transform()->SetPosition(point);
    }
  }
  TMatchSystem::DelayCareDestory(*this, 150, [this, items, index, item, effect](bool enabled) {
    if (!enabled) {
      // The chain stops here, so the effect has to be removed now; the timed removal below will
      // not be reached.
      if (effect) engine::Destroy(effect);
      return;
    }
    // The callback is stored in the item's own scale queue, where a shared pointer would make the
    // item keep itself alive.
    std::weak_ptr<TMatchBaseItem> weak = item;
    item->Lightinged([weak] {
      auto struckItem = weak.lock();
      if (struckItem && TMatchItemSystem::HasInstance()) TMatchItemSystem::Instance()->CollectItem(struckItem.get());
    });
    if (effect) engine::Destroy(effect, 0.5f);
    // Does not wait for the 0.2 second shrink, so neighbouring strikes overlap.
    TMatchSystem::DelayCareDestory(*this, 100, [this, items, index](bool enabled) {
      if (enabled) StrikeNext(items, index + 1);
    });
  });
}

// Acts at once, with no delay and no busy flag, so several clocks can be used in a row.
void TMatchBoosterSystem::UseClock(const ItemConfig& item) {
  Sound("Yx_Clock");
  RaiseUseBoost(item.Id);
  if (auto* hud = Hud()) hud->AddTime(static_cast<float>(item.EffectValue1));
}
