// The update order's buckets: joining at the end, leaving holes, squeezing them when no walk runs.
#include "engine/core/BehaviourOrder.h"

namespace engine {

namespace {
void Count(BehaviourBucket& bucket, uint8_t passes, int delta) {
  for (int bit = 0; bit < 3; ++bit)
    if (passes & (1u << bit)) bucket.members[bit] += static_cast<size_t>(delta);
}
}  // namespace

void BehaviourOrder::Add(Behaviour& b) {
  BehaviourBucket& bucket = buckets_[b.executionOrder_];
  b.bucket_ = &bucket;
  b.orderSlot_ = bucket.slots.size();
  bucket.slots.push_back(BehaviourSlot{&b, b.sequence_, kAllPasses});
  Count(bucket, kAllPasses, 1);
  if (b.sequence_ > newest_) newest_ = b.sequence_;
}

void BehaviourOrder::Remove(Behaviour& b) {
  BehaviourBucket* bucket = b.bucket_;
  if (!bucket) return;
  b.bucket_ = nullptr;
  auto& slots = bucket->slots;
  Count(*bucket, slots[b.orderSlot_].passes, -1);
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
  if (!b.bucket_) return;
  uint8_t& passes = b.bucket_->slots[b.orderSlot_].passes;
  const uint8_t leaving = passes & static_cast<uint8_t>(pass);
  Count(*b.bucket_, leaving, -1);
  passes &= static_cast<uint8_t>(~leaving);
}

void BehaviourOrder::Clear() {
  for (auto& [order, bucket] : buckets_) {
    for (const BehaviourSlot& slot : bucket.slots)
      if (slot.behaviour) slot.behaviour->bucket_ = nullptr;
    bucket = BehaviourBucket{};  // frees the list too
  }
  squeezeDue_ = false;
}

}  // namespace engine
