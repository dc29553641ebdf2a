// The level's register of items: creates the pile, finds the item of a touched body and keeps removed
// items, inactive, until the level ends.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/core/SubSystem.h"
#include "triplematch/level/TMatchBaseItem.h"

namespace engine {
class Rigidbody;
}

// An item with a count, as the mode's item views pass it around.
struct TMatchItemData {
  int32_t id = 0;
  int32_t cnt = 0;
};

class TMatchItemSystem : public Framework::GlobalSystem<TMatchItemSystem>, public Framework::IInitable {
 public:
  static constexpr float kKeepInBoundSeconds = 3.0f;

  void Init() override {}
  void Release() override;

  std::shared_ptr<TMatchBaseItem> Create(int32_t itemId);
  TMatchBaseItem* FindItem(const engine::Rigidbody* body) const;
  void CollectItem(TMatchBaseItem* item);
  void Explode(engine::Vector3 position);
  void KeepItemsInBound(float deltaTime);

  const std::vector<std::shared_ptr<TMatchBaseItem>>& Items() const { return items; }
  const std::vector<std::shared_ptr<TMatchBaseItem>>& CollectItems() const { return collectItems; }
  // Measures the pile for the stage (the top wall's tilt), once a level.
  void MeasurePileOnce();

  // While the level's pile is being made over several frames and given its first settle steps: what measures
  // the pile waits for it.
  bool making = false;
  bool pileMeasured = false;
  float keepPositionDeltaTime = 0.0f;

 private:
  std::vector<std::shared_ptr<TMatchBaseItem>> items;
  std::vector<std::shared_ptr<TMatchBaseItem>> collectItems;
};
