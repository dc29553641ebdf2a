// Fly-to and fly-out registrations by item id.
#include "economy/ItemFlyModel.h"

#include <algorithm>

#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"

#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"

namespace {
using Registration = ItemFlyModel::Registration;

// Connects flying item icons with the transforms registered for them. A registration is identified
// by id, transform and owner together, and Latest picks the newest for an id. PlayItemAdd counts
// items as in flight until the animation completes, when Land takes them off and the target is
// told; PlayItemCost flies icons out and keeps no such count. Hold and Release drive a second
// count from outside, and Held and HeldTimeMs add up both.
auto Match(int32_t id, engine::Transform* transform, const void* owner) {
  return [=](const Registration& r) { return r.id == id && r.transform.get() == transform && r.owner == owner; };
}
bool Remove(std::vector<Registration>& list, int32_t id, engine::Transform* transform, const void* owner) {
  auto it = std::find_if(list.begin(), list.end(), Match(id, transform, owner));
  if (it == list.end()) return false;
  // Erasing one entry is enough, as registering refuses a second one with the same id, transform
  // and owner.
  list.erase(it);
  return true;
}
}  // namespace

void ItemFlyModel::RegisterFlyTo(int32_t id, engine::Transform* transform, const void* owner, CountCallback onFly,
                                 std::function<void()> onArrive, CountCallback beforeFly) {
  // Only the full combination is refused; the same transform can still register for another id or
  // under another owner.
  if (std::any_of(flyTo_.begin(), flyTo_.end(), Match(id, transform, owner))) {
    CommonUtils::LogWarning("Register item fly to failed! Cause transform already registered!");
    return;
  }
  flyTo_.push_back({id, engine::Ref<engine::Transform>(transform), owner, std::move(onFly), std::move(onArrive),
                    std::move(beforeFly)});
}

void ItemFlyModel::RegisterFlyOut(int32_t id, engine::Transform* transform, const void* owner, CountCallback onFly) {
  if (std::any_of(flyOut_.begin(), flyOut_.end(), Match(id, transform, owner))) {
    CommonUtils::LogWarning(TextFormat::Format("Register item fly out failed! id={0}  Cause transform already registered!", id));
    return;
  }
  flyOut_.push_back({id, engine::Ref<engine::Transform>(transform), owner, std::move(onFly), nullptr, nullptr});
}

void ItemFlyModel::UnregisterFlyTo(int32_t id, engine::Transform* transform, const void* owner) {
  if (!Remove(flyTo_, id, transform, owner))
    CommonUtils::LogWarning("Unregister item fly to failed! Cause transform not registered!");
}

void ItemFlyModel::UnregisterFlyOut(int32_t id, engine::Transform* transform, const void* owner) {
  if (!Remove(flyOut_, id, transform, owner))
    CommonUtils::LogWarning(TextFormat::Format("Unregister item fly out failed! id={0} Cause transform not registered!", id));
}

const Registration* ItemFlyModel::Latest(const std::vector<Registration>& list, int32_t id) {
  // New entries are appended, so walking from the back finds the newest first, and when that one
  // unregisters the one before it takes over. The pointer returned goes into the list and holds
  // only until the list changes.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

void ItemFlyModel::PlayItemAdd(int32_t id, int32_t count, engine::Transform* from, std::function<void()> onComplete) {
  auto* top = dynamic_cast<IItemTop*>(UIItemTop.get());
  const Registration* target = LatestFlyTo(id);
  std::string why;
  if (!top)
    why = "Play item add fly animation failed! Cause UIItemTop not prepare!";
  else if (!from)
    why = "Play item add fly animation failed! Cause from is null!";
  else if (!target || !target->transform)
    why = TextFormat::Format("Play item add fly animation failed! Cause item {0} has no target registered!", id);
  if (!why.empty()) {
    CommonUtils::LogWarning(why);
    // The completion runs on failure too, so a caller waiting for it goes on. Nothing has been
    // counted as in flight at this point.
    if (onComplete) onComplete();
    return;
  }
  // Copies: a callback may register or unregister and move the list.
  const CountCallback before = target->beforeFly;
  const std::function<void()> arrive = target->onArrive;
  engine::Transform* to = target->transform.get();
  // Counted before any callback or the animation starts, so Held already includes these items when
  // beforeFly runs, and a completion arriving at once finds something to take off.
  if (count > 0) inFlight_[id] += count;
  if (before) before(count);
  top->PlayItemFlyAnimation(id, count, from, to, arrive, [id, count, onComplete = std::move(onComplete)] {
    // Taken off before the callbacks below, so a target asking for Held in onFly no longer finds
    // these items in flight.
    ItemFlyModel::Instance()->Land(id, count);
    // Looked up again, because the target from the start of the flight may have unregistered or
    // been replaced by a newer one.
    if (const Registration* now = ItemFlyModel::Instance()->LatestFlyTo(id))
      if (CountCallback cb = now->onFly) cb(count);
    if (onComplete) onComplete();
  });
}

void ItemFlyModel::PlayItemCost(int32_t id, int32_t count, engine::Transform* to, std::function<void()> onComplete) {
  auto* top = dynamic_cast<IItemTop*>(UIItemTop.get());
  const Registration* source = LatestFlyOut(id);
  if (!top || !source || !source->transform) {
    CommonUtils::LogWarning(!top ? "Play item cost fly animation failed! Cause UI not prepare!"
                                 : "Play item cost fly animation failed! Cause no transform registered!");
    if (onComplete) onComplete();
    return;
  }
  // Copied before the animation call, during which the list may change and leave source pointing
  // nowhere.
  const CountCallback cb = source->onFly;
  top->PlayItemFlyAnimation(id, count, source->transform.get(), to, nullptr, std::move(onComplete));
  // The source gets a negative amount, for example -3 for a cost of 3, as soon as the flight has
  // been started and not when it ends.
  if (cb) cb(-count);
}

void ItemFlyModel::Hold(int32_t id, int32_t count) {
  // Amounts below 1 are ignored, so the map holds no empty entries.
  if (count > 0) held_[id] += count;
}

void ItemFlyModel::Release(int32_t id, int32_t count) {
  auto it = held_.find(id);
  if (it == held_.end() || count <= 0) return;
  it->second -= count;
  // Releasing more than is held drops the entry instead of going negative: 3 held and 5 released
  // leaves 0, and a later Hold of 2 counts as 2.
  if (it->second <= 0) held_.erase(it);
}

void ItemFlyModel::Land(int32_t id, int32_t count) {
  auto it = inFlight_.find(id);
  if (it == inFlight_.end() || count <= 0) return;
  it->second -= count;
  // The entry goes when the last flight of this id has landed; with flights of 2 and 3 under way,
  // landing the first leaves 3.
  if (it->second <= 0) inFlight_.erase(it);
}

int32_t ItemFlyModel::Held(int32_t id) const {
  auto it = held_.find(id);
  auto flying = inFlight_.find(id);
  // Looked up with find, as indexing would insert an entry and cannot be used in a const method.
  // An id in neither map gives 0.
  return (it == held_.end() ? 0 : it->second) + (flying == inFlight_.end() ? 0 : flying->second);
}

uint64_t ItemFlyModel::HeldTimeMs(int32_t id) const {
  uint64_t ms = 0;
  auto add = [&](int32_t heldId, int32_t count) {
    const auto* row = ItemModel::Instance()->GetConfigById(heldId);
    // Matches held items that add time to `id`: Param[0] is the item extended and Param[1] the
    // seconds each one adds, so the size is checked before either is read. Two held items of 1800
    // seconds give 3600000 ms, multiplied in 64 bits so that large counts do not wrap at 32.
    if (row && row->Type == static_cast<int32_t>(ItemType::AddDuration) && row->Param.size() > 1 && row->Param[0] == id)
      ms += static_cast<uint64_t>(count) * static_cast<uint64_t>(std::max(row->Param[1], 0)) * 1000;
  };
  for (const auto& [heldId, count] : held_) add(heldId, count);
  for (const auto& [heldId, count] : inFlight_) add(heldId, count);
  return ms;
}
