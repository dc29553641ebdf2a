// A CPU-side image: size, format, pixels (row 0 at the bottom), PNG and JPEG decoding and encoding.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

enum class TextureFormat {
  Alpha8 = 1,
  ARGB4444 = 2,
  RGB24 = 3,
  RGBA32 = 4,
  ARGB32 = 5,
  RGB565 = 7,
  BGRA32 = 14,
};

class Texture2D : public Texture {
 public:
  // The largest side accepted, from a size or a decoded file.
  static constexpr int32_t kMaxSize = 16384;

  // Pixels start as transparent black. Throws std::invalid_argument for a negative or too large size.
  Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  TextureFormat format() const { return format_; }
  int32_t mipmapCount() const;
  // Formats without an alpha channel keep alpha at full.
  bool hasAlpha() const;

  // Outside the texture, coordinates wrap or clamp as wrapMode says.
  Color GetPixel(int32_t x, int32_t y) const;
  // Outside the texture nothing changes.
  void SetPixel(int32_t x, int32_t y, Color color);
  // Bottom row first, left to right.
  std::vector<Color32> GetPixels32() const { return Decoded(); }
  std::vector<Color> GetPixels() const;
  // Throws std::invalid_argument unless there is one colour per pixel.
  void SetPixels32(std::span<const Color32> colors);
  void SetPixels(std::span<const Color> colors);
  const std::vector<Color32>& pixels() const { return Decoded(); }

  // Uploading is a no-op here; the count lets callers see that it was asked.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  int32_t applyCount() const { return applyCount_; }

  // New size (and format); the pixels become transparent black. False for a bad size.
  bool Reinitialize(int32_t width, int32_t height);
  bool Reinitialize(int32_t width, int32_t height, TextureFormat format, bool mipChain);
  bool Resize(int32_t width, int32_t height) { return Reinitialize(width, height); }

  // Decodes PNG or JPEG bytes, taking the image's size: PNG gives ARGB32, JPEG RGB24.
  // False, with the texture unchanged, for bytes that are not such an image.
  bool LoadImage(std::span<const uint8_t> data, bool markNonReadable = false);
  // As LoadImage, but only the header is read now: the file's bytes are kept and decoded the first time
  // the pixels are read or written, so an image nothing reads (art a headless game never draws) costs its
  // file's size rather than four bytes a pixel. A body that then fails to decode is said once, naming
  // `what`, and reads as transparent black.
  bool LoadImageOnFirstUse(std::string bytes, std::string what);
  // Whether the pixels are still waiting in their file's bytes.
  bool decodePending() const { return pending_ != nullptr; }
  // GetPixel(x, y).a > threshold, for hit tests. While the pixels wait in their file's bytes they stay there:
  // the answer comes from a one-bit mask of the file's alpha at that threshold (an eighth of a byte a pixel),
  // built by PrepareAlphaTest on a background thread (waited for if it is not done) or else here.
  bool AlphaAbove(int32_t x, int32_t y, float threshold) const;
  // Starts building that mask off the calling thread, so the first hit test need not decode in its frame.
  void PrepareAlphaTest(float threshold) const;
  // Empty for an empty texture. JPEG quality is clamped to 1..100.
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int32_t quality = 75) const;
  std::vector<uint8_t> EncodeToTGA() const;

  // Copies a block of the active render texture, or of the screen when none is active, to
  // (destX, destY): what a drawing back end drew there (RenderDevice); headless, what the
  // texture's last render cleared it to, and black for the screen.
  void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps = true);

 private:
  struct AlphaMask;
  struct Pending;
  friend class AlphaMaskBuilder;
  Color32 Store(Color32 c) const;
  std::shared_ptr<AlphaMask> MaskFor(float threshold) const;
  // Decodes pixels still waiting in their file's bytes.
  const std::vector<Color32>& Decoded() const {
    if (pending_) Decode();
    return pixels_;
  }
  std::vector<Color32>& Decoded() {
    if (pending_) Decode();
    return pixels_;
  }
  void Decode() const;
  static const char* DecodeInto(std::span<const uint8_t> data, int32_t width, int32_t height, bool keepAlpha,
                         std::vector<Color32>& out);
  std::vector<uint8_t> Rows(int channels) const;  // top row first, for the encoders

  TextureFormat format_;
  bool mipChain_;
  // Filled from `pending_` on first use; shared by copies until then, as the bytes never change.
  mutable std::vector<Color32> pixels_;
  mutable std::shared_ptr<const Pending> pending_;
  int32_t applyCount_ = 0;

 public:
  ENGINE_ASSET_CLONE(Texture2D)
};

}  // namespace engine
