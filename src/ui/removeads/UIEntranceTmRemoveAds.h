// The two lobby entrances of the remove-ads offer: the plain one and the discounted one with items. Each shows
// while the offer may be shown; a tap opens the offer window for its offer.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace RemoveAds {

class UIEntranceTmRemoveAds : public engine::Behaviour {
 public:
  static constexpr const char* kType = "TMRemoveADS";
  static constexpr const char* kAsset = "Prefabs/UI/TMatch/Entrance/Entrance_TMRemoveADS";
  // The entrance's layout node under `parent`, or null when its asset is missing (logged).
  static engine::Transform* Create(engine::Transform* parent);
  static bool IsShow();
  // Registers both entrances with the lobby's entrance registry, once per run of the registry.
  static void RegisterEntrances();

  void OnClick();
  virtual int32_t OfferType() const { return 0; }

 protected:
  template <typename T>
  static engine::Transform* CreateFrom(const char* asset, engine::Transform* parent);
};

class UIEntranceTmRemoveDiscount : public UIEntranceTmRemoveAds {
 public:
  static constexpr const char* kType = "TMRemoveDiscount";
  static constexpr const char* kAsset = "Prefabs/UI/TMatch/Entrance/Entrance_TMRemoveDiscount";
  static engine::Transform* Create(engine::Transform* parent);
  int32_t OfferType() const override { return 1; }
};

}  // namespace RemoveAds
