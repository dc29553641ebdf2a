// Internal: the behaviours in update order (execution order, then creation order), with constant-cost
// joining and leaving, and walks that stay sound while their callbacks add and remove behaviours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// The behaviours of one execution order, in creation order: a newcomer is the newest, so it joins
// the end. A leaver leaves a hole (null); holes at the end are dropped at once, the others are
// squeezed out once they are half the list, so each leave costs the same however many stay.
// The per-frame passes. A behaviour leaves a pass's walk the first time the base (empty) call of that
// pass runs for it, so a pass costs nothing for the behaviours that do not take part in it.
enum class BehaviourPass : uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

struct BehaviourSlot {
  Behaviour* behaviour = nullptr;  // null: a hole
  uint64_t sequence = 0;           // the behaviour's creation order, beside it for the walk
  uint8_t passes = 0;              // the BehaviourPass bits it still takes part in
};

struct BehaviourBucket {
  std::vector<BehaviourSlot> slots;
  size_t holes = 0;
  // How many slots still take part in each pass (by bit number): a pass skips a bucket none of whose
  // behaviours takes part, so that pass costs nothing for it however many behaviours it holds.
  size_t members[3] = {0, 0, 0};
  bool Takes(uint8_t passes) const {
    if (passes & ~uint8_t{7}) return true;  // a walk of every behaviour (the notices)
    return ((passes & 1) && members[0]) || ((passes & 2) && members[1]) || ((passes & 4) && members[2]);
  }
};

class BehaviourOrder {
 public:
  void Add(Behaviour& b);
  void Remove(Behaviour& b);
  // Forgets every behaviour and frees the lists.
  void Clear();

  // Calls fn for each behaviour that joined before the walk began and has not left, in update order,
  // without copying the order. Those that join during the walk wait for the next one; squeezing waits
  // until no walk is under way.
  template <typename Fn>
  void ForEach(Fn&& fn) {
    ForEachIn(kAllPasses, fn);
  }
  // The same, for the behaviours that still take part in one of the passes given.
  template <typename Fn>
  void ForEachIn(uint8_t passes, Fn&& fn) {
    const uint64_t newest = newest_;
    Walking walking(*this);
    for (auto& [order, bucket] : buckets_) {
      if (!bucket.Takes(passes)) continue;
      // Indexed and re-read each step: callbacks may grow (and move) the list or drop its end.
      for (size_t i = 0; i < bucket.slots.size(); ++i) {
        const BehaviourSlot& slot = bucket.slots[i];
        if (!(slot.passes & passes)) continue;  // holes have none
        if (slot.sequence > newest) break;      // the rest joined during the walk too
        // The behaviours lie wherever they were allocated: ask for one a few slots on while this one runs.
        if (i + kPrefetchAhead < bucket.slots.size()) __builtin_prefetch(bucket.slots[i + kPrefetchAhead].behaviour);
        fn(*slot.behaviour);
      }
    }
  }

  // Takes b out of one pass's walks: its class does not override that call.
  static void LeavePass(Behaviour& b, BehaviourPass pass);

  static constexpr uint8_t kAllPasses = 0xff;
  static constexpr size_t kPrefetchAhead = 8;

 private:
  struct Walking {
    explicit Walking(BehaviourOrder& o) : order(o) { ++order.walks_; }
    ~Walking() {
      if (--order.walks_ == 0 && order.squeezeDue_) order.SqueezeDue();
    }
    BehaviourOrder& order;
  };
  static bool Sparse(const BehaviourBucket& bucket) { return bucket.holes > 16 && bucket.holes * 2 > bucket.slots.size(); }
  static void Squeeze(BehaviourBucket& bucket);
  void SqueezeDue();

  // Node-based: a bucket stays where it is while others are added, so behaviours and walks may hold it.
  std::map<int32_t, BehaviourBucket> buckets_;
  uint64_t newest_ = 0;
  int walks_ = 0;
  bool squeezeDue_ = false;
};

}  // namespace engine
