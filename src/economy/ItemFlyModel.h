// The registry of counters that item flights land on or leave from, and the top bar's item flights between them.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/core/Manager.h"

class ItemFlyModel : public Framework::Singleton<ItemFlyModel> {
 public:
  using CountCallback = std::function<void(int32_t)>;
  // `owner` gives the count callback its identity: one owner registers a transform once per id.
  void RegisterFlyTo(int32_t id, engine::Transform* transform, const void* owner, CountCallback onFly,
                     std::function<void()> onArrive, CountCallback beforeFly);
  void RegisterFlyOut(int32_t id, engine::Transform* transform, const void* owner, CountCallback onFly);
  void UnregisterFlyTo(int32_t id, engine::Transform* transform, const void* owner);
  void UnregisterFlyOut(int32_t id, engine::Transform* transform, const void* owner);

  struct Registration {
    int32_t id = 0;
    engine::Ref<engine::Transform> transform;
    const void* owner = nullptr;
    CountCallback onFly;
    std::function<void()> onArrive;
    CountCallback beforeFly;
  };
  // The latest registration of the id last; null without one.
  const Registration* LatestFlyTo(int32_t id) const { return Latest(flyTo_, id); }
  const Registration* LatestFlyOut(int32_t id) const { return Latest(flyOut_, id); }
  size_t FlyToCount() const { return flyTo_.size(); }

  // The top bar flies `count` icons from `from` to the id's latest target: its before-fly count first, its
  // arrival as icons land, its count callback (looked up again) and `onComplete` at the end. Without the bar,
  // `from` or a target: one warning, and `onComplete` at once.
  void PlayItemAdd(int32_t id, int32_t count, engine::Transform* from, std::function<void()> onComplete = nullptr);
  // Flies from the id's latest source to `to` and at once tells the source -count. Without the bar or a
  // source: one warning, and `onComplete` at once.
  void PlayItemCost(int32_t id, int32_t count, engine::Transform* to, std::function<void()> onComplete = nullptr);
  // Granted items that their counters do not show yet: held from the grant (or the start of their flight)
  // until the flight lands, so that a counter moves as they arrive and never before. A flight holds what it
  // carries by itself; a reward shown before it flies holds its items from the moment it is granted.
  void Hold(int32_t id, int32_t count);
  void Release(int32_t id, int32_t count);
  int32_t Held(int32_t id) const;
  // The top bar closed under its flights: what they carried shows on the counters at once.
  void FlightsCut() { inFlight_.clear(); }
  // The unlimited time of `id` (milliseconds) that held timed items will add once they land.
  uint64_t HeldTimeMs(int32_t id) const;

  // The open top bar (a window that implements IItemTop), or none; it sets and clears this itself.
  engine::Ref<engine::Behaviour> UIItemTop;
  size_t FlyOutCount() const { return flyOut_.size(); }

 private:
  static const Registration* Latest(const std::vector<Registration>& list, int32_t id);
  std::vector<Registration> flyTo_;
  std::vector<Registration> flyOut_;
  void Land(int32_t id, int32_t count);
  std::unordered_map<int32_t, int32_t> held_;      // shown in a window, not flying yet
  std::unordered_map<int32_t, int32_t> inFlight_;  // on their way to a counter
};
