// Turns a draw list into pixels with an SDL renderer: a window's, or a software one on a surface.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backends/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer {
 public:
  // The renderer stays the caller's; textures made here are freed with this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws every command; the screen is cleared black first. Does not present.
  void Render(const DrawList& list);
  size_t cachedTextureCount() const { return textures_.size(); }

 private:
  struct Cached {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    int32_t width = 0, height = 0;
    int32_t applyCount = -1;
    bool target = false;
  };
  SDL_Texture* TextureFor(const std::shared_ptr<const Texture>& texture);
  SDL_Texture* TargetFor(const RenderTexture* target, const std::shared_ptr<const Texture>& owner);
  void Prune();
  // Triangles of one texture: upright rectangles as copies and fills, the rest as geometry.
  void DrawRun(SDL_Texture* texture, const DrawVertex* vertices, uint32_t count);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Cached> textures_;
  std::vector<uint32_t> upload_;  // rows flipped to top-first, reused
  std::vector<DrawVertex> split_;  // a turned rectangle as four triangles (software renderer), reused
  bool software_ = false;
  int64_t frames_ = 0;
};

}  // namespace engine
