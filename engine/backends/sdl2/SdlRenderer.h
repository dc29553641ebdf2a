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
struct SDL_Rect;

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
  // Rectangles the software renderer keeps already scaled and tinted.
  size_t scaledCopyCount() const { return scaled_.size(); }

  void RenderCamera(const Camera& camera) override;
  bool ReadPixels(const RenderTexture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                  std::vector<Color32>& out) override;
  // Copies the pixels drawn into `source` (null: the screen) into `destination` (null: the screen), scaled
  // to its size; false when the source holds nothing drawn here.
  bool Blit(const RenderTexture* source, RenderTexture* destination) override;
  void Forget(const RenderTexture* texture) override;

 private:
  struct Cached {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    int32_t width = 0, height = 0;
    int32_t applyCount = -1;
    bool target = false;
    bool untracked = false;  // a target known only as a copy's destination: kept until Forget
    int64_t upload = 0;  // the serial of its last upload
  };
  // What a run of triangles is drawn with: set on the renderer only where it differs from the last run.
  struct RunState {
    SDL_Texture* target = nullptr;  // null: the screen
    SDL_Texture* texture = nullptr;
    int blend = 0;  // an SDL_BlendMode
    DrawClip clip;
    static bool SameClip(const DrawClip& a, const DrawClip& b) {
      return a.enabled == b.enabled &&
             (!a.enabled || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height));
    }
  };
  // A textured rectangle already scaled and tinted to what it covers on the software renderer, where an
  // unscaled copy costs a fraction of a scaled or tinted one.
  struct ScaledKey {
    SDL_Texture* source;
    int64_t uploads;
    int32_t sx, sy, sw, sh, dw, dh, flip;
    uint32_t color;
    bool operator==(const ScaledKey& o) const {
      return source == o.source && uploads == o.uploads && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh &&
             dw == o.dw && dh == o.dh && flip == o.flip && color == o.color;
    }
  };
  struct ScaledHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;  // null until the same rectangle is asked for on two frames running
    int64_t lastFrame = 0;
  };
  SDL_Texture* TextureFor(const std::shared_ptr<const Texture>& texture);
  SDL_Texture* TargetFor(const RenderTexture* target, const std::shared_ptr<const Texture>& owner);
  // A target that was drawn into here, or null.
  SDL_Texture* DrawnTarget(const RenderTexture* target) const;
  static bool Gone(const Cached& c) { return !c.untracked && c.owner.expired(); }
  void Prune();
  // The commands in order, each on its target; the targets must have been made.
  void DrawCommands(const DrawList& list);
  void Apply(const RunState& state);
  // Triangles of one run: one geometry call, but on the software renderer, where textured upright
  // rectangles go as unscaled copies and turned ones as four triangles.
  void DrawRun(const RunState& state, const DrawVertex* vertices, uint32_t count);
  // A textured upright rectangle on the software renderer.
  void CopyRect(const RunState& state, const DrawVertex* quad, int texW, int texH);
  void FlushTriangles(SDL_Texture* texture);
  SDL_Texture* ScaledFor(const RunState& state, const ScaledKey& key, const SDL_Rect& src);
  void PruneScaled();
  // A run under a clip with a hole: drawn everywhere in the clip but inside the hole.
  void DrawAroundCut(RunState state, const DrawVertex* vertices, uint32_t count);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Cached> textures_;
  std::vector<uint32_t> upload_;  // rows flipped to top-first, reused up to kKeptUploadPixels
  static constexpr size_t kKeptUploadPixels = size_t{1} << 20;
  std::unique_ptr<DrawList> capture_;  // one camera drawn on request, made on first use
  std::vector<DrawVertex> split_;  // triangles waiting for one geometry call (software renderer), reused
  std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
  int64_t uploadSerial_ = 0;   // counts every upload: a scaled copy names the one it was made from
  int64_t runUploads_ = 0;     // of the run's texture; 0 for a render texture, whose pixels change unseen
  RunState applied_;
  bool appliedValid_ = false;
  bool software_ = false;
  int64_t frames_ = 0;
};

}  // namespace engine
