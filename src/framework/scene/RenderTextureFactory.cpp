// Render-texture pool and blank texture factory.
#include "framework/scene/RenderTextureFactory.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

using QuenlowSDK::DebugUtil;

// Lends out render textures and takes them back for reuse, and beside that makes blank textures
// and re-renders cameras. A texture moves from the using set to an idle stack when it is returned,
// and back again when the same size and depth are asked for. Anti-aliasing is not part of the key,
// so a level change must reach both collections.
RenderTextureFactory::RenderTextureFactory() { _unusedRenderTexture.reserve(4); }

std::string RenderTextureFactory::_GenKey(int32_t width, int32_t height, int32_t depth) {
  return TextFormat::Format("{0}_{1}_{2}", width, height, depth);
}

std::shared_ptr<engine::RenderTexture> RenderTextureFactory::Create(const std::string& name, int32_t width,
                                                                    int32_t height, int32_t depth) {
  // Stays null if construction throws; the error is logged and the caller receives that null.
  std::shared_ptr<engine::RenderTexture> rt;
  try {
    auto it = _unusedRenderTexture.find(_GenKey(width, height, depth));
    if (it != _unusedRenderTexture.end() && !it->second.empty()) {
      rt = it->second.back();
      it->second.pop_back();
    } else {
      rt = std::make_shared<engine::RenderTexture>(width, height, depth);
      rt->antiAliasing = antiAliasing;
    }
    // A reused texture still bears its last user's name, so the name is set on both paths.
    rt->name = name;
    _usingRenderTexture.insert(rt);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
  return rt;
}

void RenderTextureFactory::Destroy(const std::shared_ptr<engine::RenderTexture>& rt) {
  try {
    // Erasing from the using set is also the ownership check: null, a second return of the same
    // texture, or one this pool did not lend ends here, so no texture is stacked twice.
    if (!rt || !_usingRenderTexture.erase(rt)) return;
    // The key is read from the texture itself, so its size and depth must still be those it was
    // created with to land in the matching stack.
    auto& stack = _unusedRenderTexture[_GenKey(rt->width, rt->height, rt->depth)];
    if (stack.capacity() < MaxCountAKey) stack.reserve(MaxCountAKey);
    // With a limit of 2, a third idle texture of the same key is released instead of kept.
    if (static_cast<int32_t>(stack.size()) < MaxCountAKey)
      stack.push_back(rt);
    else
      rt->Release();
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void RenderTextureFactory::ClearUnUsed() {
  try {
    for (auto& [key, stack] : _unusedRenderTexture) {
      for (auto& rt : stack) rt->Release();
      stack.clear();
    }
    _unusedRenderTexture.clear();
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void RenderTextureFactory::Release() {
  try {
    // Textures still lent out are released too. Their holders keep the pointers, but a later
    // Destroy on them does nothing because the set is empty.
    for (auto& rt : _usingRenderTexture) rt->Release();
    _usingRenderTexture.clear();
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
  // Outside the try block, so the idle textures are cleared even if releasing the lent ones
  // failed.
  ClearUnUsed();
}

void RenderTextureFactory::SetAntiAliasing(int32_t level) {
  antiAliasing = level;
  for (auto& rt : _usingRenderTexture) rt->antiAliasing = level;
  for (auto& [key, stack] : _unusedRenderTexture)
    for (auto& rt : stack) rt->antiAliasing = level;
}

size_t RenderTextureFactory::idleCount(int32_t width, int32_t height, int32_t depth) const {
  auto it = _unusedRenderTexture.find(_GenKey(width, height, depth));
  return it == _unusedRenderTexture.end() ? 0 : it->second.size();
}

std::shared_ptr<engine::Texture2D> Texture2DFactory::CreateTexture(const std::string& name, int32_t, int32_t) {
  auto tex = std::make_shared<engine::Texture2D>(2, 2);
  tex->name = name;
  return tex;
}

void Texture2DFactory::Update(float deltaTime) {
  _currentTime += deltaTime;
  if (_currentTime >= 1.0f) {
    // The remainder is dropped: two steps of 0.6 reach 1.2, trigger once, and counting restarts
    // from 0, not 0.2.
    _currentTime = 0.0f;
    _ClearOldCache();
  }
}

void Texture2DFactory::_ClearOldCache() {
  float now = engine::Time::time();
  for (auto& [key, queue] : _texturePool) {
    size_t drop = 0;
    while (drop < queue.size() && now - queue[drop].cacheTime >= cachedTime) ++drop;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

void ReRenderAllCameras() {
  for (auto& cam : engine::Camera::allCameras()) {
    if (!cam) continue;
    const bool was = cam->enabled();
    cam->SetEnabled(true);
    cam->Render();
    cam->SetEnabled(was);
  }
}

}  // namespace Framework
