// One step of the rewarded-video shop: locked, available (with a ready ad, else a loading button) or done.
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "monetisation/ShopRows.h"
#include "ui/shop/ShopWindowHosts.h"

class RVShopOneUIItem {
 public:
  static constexpr float kUnlockEffectTime = 2.0f;

  void Init(engine::GameObject* go, const RVShopItem& rvs, int32_t state, int32_t index, IRVShopWindowHost* parent);
  // 0 available, 1 locked, 2 done; any other value changes nothing on screen.
  void UpdateState(int32_t state);
  void FlyOut();
  void Release();
  void OnWatchAdClicked();
  void OnLoadingClicked();

  bool Locked() const { return _lock; }
  int32_t State() const { return _state; }

 private:
  RVShopItem _data;
  int32_t _index = 0;
  IRVShopWindowHost* _parent = nullptr;
  engine::Ref<engine::GameObject> _go;
  bool _lock = true;
  int32_t _state = -1;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
