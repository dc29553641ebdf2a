// One booster button of the in-level window: shows the lock with the level it opens at, the count or the buy
// mark of its booster, and routes a tap to the use or the buy, or on a locked one to a tip saying why not.
#pragma once
#include "economy/ResourceId.h"
#include "engine/core/GameObject.h"
#include "match3/BlockType.h"

class UIMatchGameMainController;

class PowerButtonWrapper {
 public:
  void Init(ResourceId pid, engine::GameObject* go, UIMatchGameMainController* parent);
  // Recomputes the look from the save record and the wallet.
  void Update();
  void OnClicked();
  ResourceId Pid() const { return _pid; }
  // The board piece of a booster id 1 to 4 (id + 235); Dummy for any other.
  static BlockType PowerBlockType(ResourceId pid);

 private:
  ResourceId _pid = ResourceId::RESOURCE_POWER_HAMMER;
  engine::Ref<engine::GameObject> _go;
  UIMatchGameMainController* _parent = nullptr;  // owns this wrapper
};
