// The row of collector slots: released items fly in next to their equals, three equal items side by side
// are removed, a booster item is removed alone and grants its booster, and a full row reports space-out.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/routines/Ease.h"
#include "framework/core/SubSystem.h"
#include "triplematch/level/TMatchBaseItem.h"

class TMatchCollectorSystem : public Framework::GlobalSystem<TMatchCollectorSystem>, public Framework::IInitable {
 public:
  using ItemPtr = std::shared_ptr<TMatchBaseItem>;
  using Slots = std::vector<ItemPtr>;

  // The slot count is the scene environment's number of collector positions.
  TMatchCollectorSystem();
  void Init() override {}
  void Release() override;

  bool CanCollect(const std::vector<ItemPtr>& items) const;
  void Collect(const std::vector<ItemPtr>& items, bool hit, bool effect, float time, engine::Ease ease);
  // The placement rule on a copy of the slots: the copy and the items that move, in order; no moves when
  // the items do not fit.
  std::pair<Slots, std::vector<ItemPtr>> CollectCore(const std::vector<ItemPtr>& items) const;
  void FlyToCollector(const ItemPtr& item, int32_t slot, float time, int32_t index, int32_t count, engine::Ease ease);
  void RemoveTriple();
  void RemoveBoost(const ItemPtr& item);
  void RemoveBoostShrink(const ItemPtr& item, int32_t slot);
  void OnRemoveFinish();
  bool CanRemove() const;
  static bool IsBoost(const TMatchBaseItem& item);
  int32_t LeftSpace() const;
  int32_t GetItemIndex(const TMatchBaseItem* item) const;
  void SendItemChangeEvent() const;

  const Slots& CollectItems() const { return collectItems; }
  // Empties a slot (the broom booster takes items back into the scene).
  void ClearSlot(size_t index) {
    if (index < collectItems.size()) collectItems[index].reset();
  }

 private:
  engine::Vector3 SlotPos(int32_t slot) const;
  void ShowEffect(const char* name, const TMatchBaseItem& at) const;
  Slots collectItems;
};
