// Turns a draw list into pixels with an SDL renderer: a window's, or a software one on a surface.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backends/DrawList.h"
#include "engine/backends/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// While it lives it is the engine's drawing device: a camera's Render draws through it, and reads of
// render textures and of the screen come back from what it drew.
class SdlRenderer : public RenderDevice {
 public:
  // The renderer stays the caller's; textures made here are freed with this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws every command; the screen is cleared black first. Does not present.
  void Render(const DrawList& list);
  size_t cachedTextureCount() const { return textures_.size(); }

  void RenderCamera(const Camera& camera) override;
  bool ReadPixels(const RenderTexture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                  std::vector<Color32>& out) override;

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
  // The commands in order, each on its target; the targets must have been made.
  void DrawCommands(const DrawList& list);
  // Triangles of one texture: upright rectangles as copies and fills, the rest as geometry.
  void DrawRun(SDL_Texture* texture, const DrawVertex* vertices, uint32_t count);
  // A run under a clip with a hole: drawn everywhere in the clip but inside the hole.
  void DrawAroundCut(const DrawClip& clip, SDL_Texture* texture, const DrawVertex* vertices, uint32_t count);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Cached> textures_;
  std::vector<uint32_t> upload_;  // rows flipped to top-first, reused
  std::unique_ptr<DrawList> capture_;  // one camera drawn on request, made on first use
  std::vector<DrawVertex> split_;  // a turned rectangle as four triangles (software renderer), reused
  bool software_ = false;
  int64_t frames_ = 0;
};

}  // namespace engine
