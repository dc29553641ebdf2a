// Internal: the behaviours in update order (execution order, then creation order), with constant-cost
// joining and leaving, and walks that stay sound while their callbacks add and remove behaviours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// The per-frame passes. A behaviour leaves a pass's walk the first time the base (empty) call of that
// pass runs for it, so a pass costs nothing for the behaviours that do not take part in it.
enum class BehaviourPass : uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

// The behaviours of one execution order, in creation order: a newcomer is the newest, so it joins
// the end. A leaver leaves a hole (null); holes at the end are dropped at once, the others are
// squeezed out once they are half the list, so each leave costs the same however many stay.
struct BehaviourSlot {
  Behaviour* behaviour = nullptr;  // null: a hole
  uint64_t sequence = 0;           // the behaviour's creation order, beside it for the walk
  uint8_t passes = 0;              // the BehaviourPass bits it still takes part in
  uint32_t passSlot[3] = {0, 0, 0};  // its place in each pass's list it still takes part in
};

// The members of one pass in the same order, each pointing back at its slot in the whole list: a pass walks
// only them, so behaviours that left it cost that pass nothing, however many there are.
struct PassSlot {
  Behaviour* behaviour = nullptr;  // null: a hole
  uint64_t sequence = 0;
  size_t slot = 0;  // in BehaviourBucket::slots
};

struct PassList {
  std::vector<PassSlot> slots;
  size_t holes = 0;
};

class BehaviourOrder;
struct BehaviourBucket {
  BehaviourOrder* order = nullptr;  // the one holding it, for a leave from a behaviour's own call
  std::vector<BehaviourSlot> slots;
  size_t holes = 0;
  PassList passes[3];  // by bit number of BehaviourPass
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
    const int bit = passes == 1 ? 0 : passes == 2 ? 1 : passes == 4 ? 2 : -1;
    for (auto& [order, bucket] : buckets_) {
      if (bit >= 0)
        Walk(bucket.passes[bit].slots, newest, fn, [](const PassSlot&) { return true; });
      else
        Walk(bucket.slots, newest, fn, [passes](const BehaviourSlot& s) { return (s.passes & passes) != 0; });
    }
  }

  // Takes b out of one pass's walks: its class does not override that call.
  static void LeavePass(Behaviour& b, BehaviourPass pass);

  // How many list places the walks have looked at since the start: what they cost, for tests.
  uint64_t visits() const { return visits_; }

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
  template <typename Slot, typename Fn, typename Takes>
  void Walk(std::vector<Slot>& slots, uint64_t newest, Fn& fn, Takes takes) {
    // Indexed and re-read each step: callbacks may grow (and move) the list or drop its end.
    for (size_t i = 0; i < slots.size(); ++i) {
      ++visits_;
      const Slot& slot = slots[i];
      if (!slot.behaviour || !takes(slot)) continue;
      if (slot.sequence > newest) break;  // the rest joined during the walk too
      // The behaviours lie wherever they were allocated: ask for one a few slots on while this one runs.
      if (i + kPrefetchAhead < slots.size()) __builtin_prefetch(slots[i + kPrefetchAhead].behaviour);
      fn(*slot.behaviour);
    }
  }
  template <typename List>
  static bool Sparse(const List& list) {
    return list.holes > 16 && list.holes * 2 > list.slots.size();
  }
  static void Squeeze(BehaviourBucket& bucket);
  static void SqueezePass(BehaviourBucket& bucket, int bit);
  // Takes the slot at `index` out of one pass's list.
  void LeaveList(BehaviourBucket& bucket, int bit, size_t index);
  void SqueezeDue();

  // Node-based: a bucket stays where it is while others are added, so behaviours and walks may hold it.
  std::map<int32_t, BehaviourBucket> buckets_;
  uint64_t newest_ = 0;
  uint64_t visits_ = 0;
  int walks_ = 0;
  bool squeezeDue_ = false;
};

}  // namespace engine
