// The item register's creation, lookup, removal from play and keep-in-bound sweep.
#include "triplematch/level/TMatchItemSystem.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "triplematch/level/TMatchEnvSystem.h"

// Owns the level's items in two lists: Create appends to the ones in play, and CollectItem moves
// an item to the collected ones, so it is in one list at a time. Release unloads both. Create
// picks the random place only when the stage exists, because the limits come from its bounds.
std::shared_ptr<TMatchBaseItem> TMatchItemSystem::Create(int32_t itemId) {
  auto item = std::make_shared<TMatchBaseItem>(itemId);
  item->Load();
  if (TMatchEnvSystem::HasInstance()) {
    auto* env = TMatchEnvSystem::Instance();
    item->RandomPos(env->SceneRandomPosMin, env->SceneRandomPosMax, 0);
  }
  item->SetOperState(OperStateType::Scene);
  items.push_back(item);
  return item;
}

TMatchBaseItem* TMatchItemSystem::FindItem(const engine::Rigidbody* body) const {
  if (!body) return nullptr;
  for (const auto& item : items)
    if (item->body() == body) return item.get();
  return nullptr;
}

void TMatchItemSystem::CollectItem(TMatchBaseItem* item) {
  auto it = std::find_if(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == items.end()) return;
  if (auto* go = item->Obj()) go->SetActive(false);
  // Copied before the erase, so the shared pointer keeps the item alive and the caller's raw
  // pointer stays valid.
  collectItems.push_back(*it);
  items.erase(it);
}

void TMatchItemSystem::Explode(engine::Vector3 position) {
  for (const auto& item : items) item->Explode(position, 450.0f, 1.0f);
}

void TMatchItemSystem::MeasurePileOnce() {
  // A call with no items or no stage returns before the flag is set, so it does not use up the
  // level's one measurement.
  if (pileMeasured || items.empty() || !TMatchEnvSystem::HasInstance()) return;
  pileMeasured = true;
  TMatchEnvSystem::Instance()->OnItemsCreate();
}

void TMatchItemSystem::KeepItemsInBound(float deltaTime) {
  // Time adds up over calls, so the sweep over the items runs about every 3 seconds and not each
  // frame.
  keepPositionDeltaTime += deltaTime;
  if (keepPositionDeltaTime < kKeepInBoundSeconds) return;
  keepPositionDeltaTime = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) items[i]->KeepPositionInSceneBound();
}

void TMatchItemSystem::Release() {
  for (auto& item : items) {
    item->UnLoad();
    item->Destory();
  }
  for (auto& item : collectItems) {
    item->UnLoad();
    item->Destory();
  }
  items.clear();
  collectItems.clear();
  making = false;
  pileMeasured = false;
}
