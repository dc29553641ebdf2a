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
struct BehaviourBucket {
  std::vector<Behaviour*> slots;
  size_t holes = 0;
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
    const uint64_t newest = newest_;
    Walking walking(*this);
    for (auto& [order, bucket] : buckets_) {
      // Indexed and re-read each step: callbacks may grow (and move) the list or drop its end.
      for (size_t i = 0; i < bucket.slots.size(); ++i) {
        Behaviour* b = bucket.slots[i];
        if (!b) continue;
        if (b->sequence_ > newest) break;  // the rest joined during the walk too
        fn(*b);
      }
    }
  }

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
