// The update order's buckets: joining at the end, leaving holes, squeezing them when no walk runs.
#include "engine/core/BehaviourOrder.h"

namespace engine {

void BehaviourOrder::Add(Behaviour& b) {
  BehaviourBucket& bucket = buckets_[b.executionOrder_];
  b.bucket_ = &bucket;
  b.orderSlot_ = bucket.slots.size();
  bucket.slots.push_back(BehaviourSlot{&b, b.sequence_, kAllPasses});
  if (b.sequence_ > newest_) newest_ = b.sequence_;
}

void BehaviourOrder::Remove(Behaviour& b) {
  BehaviourBucket* bucket = b.bucket_;
  if (!bucket) return;
  b.bucket_ = nullptr;
  auto& slots = bucket->slots;
  slots[b.orderSlot_] = BehaviourSlot{};
  ++bucket->holes;
  // Holes at the end go at once: nothing after them needs renumbering.
  while (!slots.empty() && !slots.back().behaviour) {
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
  for (const BehaviourSlot& slot : bucket.slots)
    if (slot.behaviour) {
      slot.behaviour->orderSlot_ = n;
      bucket.slots[n++] = slot;
    }
  bucket.slots.resize(n);
  bucket.holes = 0;
}

void BehaviourOrder::SqueezeDue() {
  squeezeDue_ = false;
  for (auto& [order, bucket] : buckets_)
    if (Sparse(bucket)) Squeeze(bucket);
}

void BehaviourOrder::LeavePass(Behaviour& b, BehaviourPass pass) {
  if (b.bucket_) b.bucket_->slots[b.orderSlot_].passes &= static_cast<uint8_t>(~static_cast<uint8_t>(pass));
}

void BehaviourOrder::Clear() {
  for (auto& [order, bucket] : buckets_) {
    for (const BehaviourSlot& slot : bucket.slots)
      if (slot.behaviour) slot.behaviour->bucket_ = nullptr;
    std::vector<BehaviourSlot>().swap(bucket.slots);
    bucket.holes = 0;
  }
  squeezeDue_ = false;
}

}  // namespace engine
