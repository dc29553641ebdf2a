// Counted asset handles.
#include "framework/scene/ResObject.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Time.h"
#include "framework/core/Manager.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/scene/RenderTextureFactory.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

// Ties one handle to a shared asset record and keeps that record's use count. Load makes the
// handle's own copy where the kind of asset needs one, counts itself in, then calls back; Dispose
// undoes this once. A disposed handle stays disposed, so a load that arrives late is ignored and
// its callback does not run. The destructor does not give the count back, so Dispose must be
// called.
void ResObject::Load(const std::shared_ptr<AssetData>& assetData) {
  if (!assetData || _disposed) return;
  if (_assetData) {
    QuenlowSDK::DebugUtil::LogError("A {0} load asset twice.", std::string("ResObject"));
    return;
  }
  const auto& asset = assetData->asset;
  if (auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset))
    _instance = engine::Instantiate(prefab);
  else if (asset && !std::dynamic_pointer_cast<engine::Sprite>(asset))
    _instanceAsset = asset->Clone();
  _assetData = assetData;
  _assetData->refCount += 1;
  // Called last, so the callback finds the handle filled and already counted.
  if (_onReady) _onReady(GetInstance(), GetAsset());
}

void ResObject::Dispose() {
  if (!_disposed) {
    if (_instance) GameObjectFactory::Destroy(_instance);
    if (_assetData) {
      if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(_assetData->asset))
        Texture2DFactory::Instance()->DestroyTexture(sprite->texture);
      _assetData->refCount -= 1;
      // Only the last user stamps the time: going from 2 to 1 leaves it alone, going from 1 to 0
      // sets it.
      if (_assetData->refCount < 1) {
        _assetData->lastUsingTime = engine::Time::time();
        _assetData->refCount = 0;
      }
    }
  }
  _instance = nullptr;
  _instanceAsset = nullptr;
  _onReady = nullptr;
  _assetData = nullptr;
  _disposed = true;
}

}  // namespace Framework
