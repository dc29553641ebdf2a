// The update order's buckets: joining at the end, leaving holes, squeezing them when no walk runs.
#include "engine/core/BehaviourOrder.h"

namespace engine {

void BehaviourOrder::Add(Behaviour& b) {
  BehaviourBucket& bucket = buckets_[b.executionOrder_];
  b.bucket_ = &bucket;
  b.orderSlot_ = bucket.slots.size();
  bucket.slots.push_back(&b);
  if (b.sequence_ > newest_) newest_ = b.sequence_;
}

void BehaviourOrder::Remove(Behaviour& b) {
  BehaviourBucket* bucket = b.bucket_;
  if (!bucket) return;
  b.bucket_ = nullptr;
  auto& slots = bucket->slots;
  slots[b.orderSlot_] = nullptr;
  ++bucket->holes;
  // Holes at the end go at once: nothing after them needs renumbering.
  while (!slots.empty() && !slots.back()) {
    slots.pop_back();
    --bucket->holes;
  }
  if (!Sparse(*bucket)) return;
  if (walks_ == 0)
    Squeeze(*bucket);
  else
    squeezeDue_ = true;
}

void BehaviourOrder::Squeeze(BehaviourBucket& bucket) {
  size_t n = 0;
  for (Behaviour* b : bucket.slots)
    if (b) {
      b->orderSlot_ = n;
      bucket.slots[n++] = b;
    }
  bucket.slots.resize(n);
  bucket.holes = 0;
}

void BehaviourOrder::SqueezeDue() {
  squeezeDue_ = false;
  for (auto& [order, bucket] : buckets_)
    if (Sparse(bucket)) Squeeze(bucket);
}

void BehaviourOrder::Clear() {
  for (auto& [order, bucket] : buckets_) {
    for (Behaviour* b : bucket.slots)
      if (b) b->bucket_ = nullptr;
    std::vector<Behaviour*>().swap(bucket.slots);
    bucket.holes = 0;
  }
  squeezeDue_ = false;
}

}  // namespace engine
