// Pool of render targets keyed by size and depth, with one anti-aliasing level for all of them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "framework/core/SubSystem.h"

namespace Framework {

// Renders every camera the engine lists once, each enabled for its render and given back its enabled state.
void ReRenderAllCameras();

class RenderTextureFactory : public GlobalSystem<RenderTextureFactory>, public IInitable {
 public:
  static constexpr int32_t MaxCountAKey = 2;

  RenderTextureFactory();
  void Init() override {}
  void Release() override;

  std::shared_ptr<engine::RenderTexture> Create(const std::string& name, int32_t width, int32_t height, int32_t depth);
  void Destroy(const std::shared_ptr<engine::RenderTexture>& rt);
  void ClearUnUsed();
  void SetAntiAliasing(int32_t level);
  int32_t AntiAliasing() const { return antiAliasing; }

  size_t idleCount(int32_t width, int32_t height, int32_t depth) const;
  size_t usingCount() const { return _usingRenderTexture.size(); }

 private:
  static std::string _GenKey(int32_t width, int32_t height, int32_t depth);
  int32_t antiAliasing = 2;
  // Stacks: the most recently returned texture is taken first.
  std::unordered_map<std::string, std::vector<std::shared_ptr<engine::RenderTexture>>> _unusedRenderTexture;
  std::unordered_set<std::shared_ptr<engine::RenderTexture>> _usingRenderTexture;
};

// Blank textures that image bytes are decoded into.
class Texture2DFactory : public GlobalSystem<Texture2DFactory> {
 public:
  static constexpr int32_t cachedTime = 5;
  struct TextureInfo {
    float cacheTime = 0.0f;
    std::shared_ptr<engine::Texture2D> tex;
  };
  // 2 x 2: decoding sets the real size, so width and height are not used.
  std::shared_ptr<engine::Texture2D> CreateTexture(const std::string& name, int32_t width, int32_t height);
  // Left to the engine, which unloads what nobody references.
  void DestroyTexture(const std::shared_ptr<engine::Texture2D>& texture2D) { (void)texture2D; }
  void Update(float deltaTime);
  using SubSystem::Update;

 private:
  void _ClearOldCache();
  std::unordered_map<std::string, std::vector<TextureInfo>> _texturePool;
  float _currentTime = 0.0f;
};

}  // namespace Framework
