// The update order's buckets: joining at the end, leaving holes, squeezing them when no walk runs.
#include "engine/core/BehaviourOrder.h"

namespace engine {

namespace {
// Drops the holes at a list's end: nothing after them needs renumbering.
template <typename Slot>
void DropEndHoles(std::vector<Slot>& slots, size_t& holes) {
  while (!slots.empty() && !slots.back().behaviour) {
    slots.pop_back();
    --holes;
  }
}
}  // namespace

// Joins the whole list and all three pass lists, linked both ways by index. Passes the class does
// not override are left later, when their base call first runs.
void BehaviourOrder::Add(Behaviour& b) {
  BehaviourBucket& bucket = buckets_[b.executionOrder_];
  bucket.order = this;
  b.bucket_ = &bucket;
  b.orderSlot_ = bucket.slots.size();
  BehaviourSlot slot{&b, b.sequence_, kAllPasses};
  for (int bit = 0; bit < 3; ++bit) {
    auto& list = bucket.passes[bit].slots;
    slot.passSlot[bit] = static_cast<uint32_t>(list.size());
    list.push_back(PassSlot{&b, b.sequence_, b.orderSlot_});
  }
  bucket.slots.push_back(slot);
  // A walk notes newest_ as it starts and stops at a higher sequence, which keeps newcomers out of
  // it.
  if (b.sequence_ > newest_) newest_ = b.sequence_;
}

void BehaviourOrder::Remove(Behaviour& b) {
  BehaviourBucket* bucket = b.bucket_;
  if (!bucket) return;
  b.bucket_ = nullptr;
  auto& slots = bucket->slots;
  const BehaviourSlot slot = slots[b.orderSlot_];
  for (int bit = 0; bit < 3; ++bit)
    if (slot.passes & (1u << bit)) LeaveList(*bucket, bit, slot.passSlot[bit]);
  slots[b.orderSlot_] = BehaviourSlot{};
  ++bucket->holes;
  DropEndHoles(slots, bucket->holes);
  // Sparse needs over 16 holes that fill more than half the list: 17 holes in 33 places qualify,
  // 17 in 34 do not. A running walk holds an index, so squeezing then waits for the last walk to
  // end.
  if (!Sparse(*bucket)) return;
  if (walks_ == 0)
    Squeeze(*bucket);
  else
    squeezeDue_ = true;
}

void BehaviourOrder::LeaveList(BehaviourBucket& bucket, int bit, size_t index) {
  PassList& list = bucket.passes[bit];
  list.slots[index] = PassSlot{};
  ++list.holes;
  DropEndHoles(list.slots, list.holes);
  if (!Sparse(list)) return;
  if (walks_ == 0)
    SqueezePass(bucket, bit);
  else
    squeezeDue_ = true;
}

void BehaviourOrder::Squeeze(BehaviourBucket& bucket) {
  size_t n = 0;
  for (const BehaviourSlot& slot : bucket.slots)
    if (slot.behaviour) {
      slot.behaviour->orderSlot_ = n;
      // Only passes still taken part in are relinked: the passSlot of a pass already left is stale
      // and may now name another behaviour's entry.
      for (int bit = 0; bit < 3; ++bit)
        if (slot.passes & (1u << bit)) bucket.passes[bit].slots[slot.passSlot[bit]].slot = n;
      bucket.slots[n++] = slot;
    }
  bucket.slots.resize(n);
  bucket.holes = 0;
}

void BehaviourOrder::SqueezePass(BehaviourBucket& bucket, int bit) {
  PassList& list = bucket.passes[bit];
  size_t n = 0;
  for (const PassSlot& slot : list.slots)
    if (slot.behaviour) {
      bucket.slots[slot.slot].passSlot[bit] = static_cast<uint32_t>(n);
      list.slots[n++] = slot;
    }
  list.slots.resize(n);
  list.holes = 0;
}

void BehaviourOrder::SqueezeDue() {
  squeezeDue_ = false;
  for (auto& [order, bucket] : buckets_) {
    if (Sparse(bucket)) Squeeze(bucket);
    for (int bit = 0; bit < 3; ++bit)
      if (Sparse(bucket.passes[bit])) SqueezePass(bucket, bit);
  }
}

void BehaviourOrder::LeavePass(Behaviour& b, BehaviourPass pass) {
  BehaviourBucket* bucket = b.bucket_;
  if (!bucket) return;
  BehaviourSlot& slot = bucket->slots[b.orderSlot_];
  // Zero if the pass was already left, so a repeated call changes nothing. For Update (2), passes
  // 0xff becomes 0xfd and list 1 is left.
  const uint8_t leaving = slot.passes & static_cast<uint8_t>(pass);
  slot.passes &= static_cast<uint8_t>(~leaving);
  for (int bit = 0; bit < 3; ++bit)
    if (leaving & (1u << bit)) bucket->order->LeaveList(*bucket, bit, slot.passSlot[bit]);
}

void BehaviourOrder::Clear() {
  for (auto& [order, bucket] : buckets_) {
    // With bucket_ null, a later Remove or LeavePass on these behaviours returns at once instead
    // of indexing the freed lists.
    for (const BehaviourSlot& slot : bucket.slots)
      if (slot.behaviour) slot.behaviour->bucket_ = nullptr;
    bucket = BehaviourBucket{};  // frees the lists too
  }
  squeezeDue_ = false;
}

}  // namespace engine
