// Items granted by themselves (first-run items, timed claims); the item tables come with the economy area.
#pragma once
#include "framework/core/Manager.h"

class ItemAutoClaimModel : public Framework::Singleton<ItemAutoClaimModel> {
 public:
  void InitCfg() {}
  void ClaimInitItem() {}
  void Init() { inited = true; }
  void Release() { inited = false; }
  bool inited = false;
};
