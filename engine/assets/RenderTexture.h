// Render targets: size, depth bits and format, created/released state, a pool of temporaries, the active one.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"

namespace engine {

enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  RGB565 = 4,
  ARGB4444 = 5,
  Default = 7,
  DefaultHDR = 9,
  R8 = 16,
};

struct RenderTextureDescriptor {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depthBufferBits = 0;
  RenderTextureFormat colorFormat = RenderTextureFormat::Default;
  int32_t antiAliasing = 1;
  bool useMipMap = false;

  friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

class RenderTexture : public Texture {
 public:
  RenderTexture(int32_t width, int32_t height, int32_t depth,
                RenderTextureFormat format = RenderTextureFormat::Default);
  explicit RenderTexture(const RenderTextureDescriptor& descriptor);
  ~RenderTexture() override;

  int32_t depth = 0;  // depth-buffer bits
  RenderTextureFormat format = RenderTextureFormat::Default;
  int32_t antiAliasing = 1;
  bool useMipMap = false;

  RenderTextureDescriptor descriptor() const;
  // A new texture of the same descriptor and sampling, not yet created: the pixels are not copied.
  std::shared_ptr<Asset> Clone() const override;

  // Allocates the (notional) graphics memory; false, with an error line, for a size of 0 or less.
  bool Create();
  // Frees it; the contents are lost. Created again on the next use.
  void Release();
  bool IsCreated() const { return created_; }

  // What the pixels hold: the colour of the last clear (nothing is drawn).
  Color contents() const { return contents_; }
  void Clear(Color color);

  // A texture from the temporary pool: the most recently released one of the same
  // descriptor, or a new one. Throws std::invalid_argument for a size of 0 or less.
  static std::shared_ptr<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depthBuffer = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::Default,
                                                     int32_t antiAliasing = 1);
  static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
  // Returns a temporary to the pool; nothing for null, a texture not from the pool, or one already returned.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Pooled textures not asked for again within this many frames are freed.
  static constexpr int32_t kTemporaryIdleFrames = 15;
  static int32_t idleTemporaryCount();

  static std::shared_ptr<RenderTexture> active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);

  static void ResetStatics();

 private:
  bool created_ = false;
  Color contents_ = Color::clear();
};

}  // namespace engine
