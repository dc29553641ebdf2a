// One loaded asset of the decoration asset store, counted by the handles that use it.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

struct AssetData {
  std::string resKey;
  std::shared_ptr<engine::Asset> asset;
  int32_t refCount = 0;        // live handles
  float lastUsingTime = 0.0f;  // engine time when the count last fell to 0
};
