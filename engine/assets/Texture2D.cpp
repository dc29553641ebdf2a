// Texture2D pixels and image files: stb decodes and encodes, rows are flipped so row 0 is the bottom.
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/assets/PngAlpha.h"
#include "engine/assets/RenderTexture.h"
#include "engine/backends/RenderDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {

// Holds a texture's pixels on the CPU, bottom row first, and moves them to and from image files.
// An image is either decoded at once by LoadImage or kept as bytes in a Pending record by
// LoadImageOnFirstUse, with just its header read. While the bytes are pending, AlphaAbove answers
// from one-bit masks, which PrepareAlphaTest can have a background thread build early; the other
// pixel methods go through Decoded(). Once Decode has run, the record is gone and alpha tests read
// the pixels themselves. Copies of a texture can share one record, so its mask list and each mask
// have their own locks.
bool ValidSize(int32_t w, int32_t h) { return w >= 0 && h >= 0 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize; }

// Maps a coordinate outside the texture to one inside it. `size` must be positive, as the modulo
// and the clamp depend on it; callers make sure of that first.
int32_t Wrap(int32_t v, int32_t size, TextureWrapMode mode) {
  if (v >= 0 && v < size) return v;
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(v, 0, size - 1);
    case TextureWrapMode::Mirror: {
      int32_t period = size * 2;
      // The second modulo brings a negative remainder into range. With size 4 the period is 8: v =
      // 5 gives m = 5 and pixel 2, v = -1 gives m = 7 and pixel 0, so the edge pixel is repeated
      // at each fold.
      int32_t m = ((v % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      // Mirrors once about zero (-1 gives 0, -2 gives 1) and then holds the last pixel, on both
      // sides.
      int32_t m = v < 0 ? -v - 1 : v;
      return std::min(m, size - 1);
    }
    case TextureWrapMode::Repeat:
    default:
      // With size 4, -1 gives 3 and 4 gives 0.
      return ((v % size) + size) % size;
  }
}

// The callback for stb's writers, which may deliver a file in several pieces; each is appended to
// the vector passed as `context`.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Decides between the two formats given to loaded files: a PNG keeps its alpha, anything else is
// held as opaque RGB24.
bool IsPng(std::span<const uint8_t> data) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return data.size() >= 8 && std::memcmp(data.data(), sig, 8) == 0;
}

}  // namespace

// A file's alpha at one threshold: a bit a pixel, bottom row first, set where GetPixel's alpha would pass it.
// Built once, by the background builder or by the first reader that finds it not begun.
struct Texture2D::AlphaMask {
  explicit AlphaMask(float t) : threshold(t) {}
  // Fixed for the mask's life, because MaskFor finds masks by it.
  const float threshold;
  std::mutex mutex;
  std::condition_variable builtChanged;
  // `started` claims the work and `built` says the result is there; between the two, another
  // thread is decoding.
  bool started = false, built = false;
  std::vector<uint64_t> bits;
  const char* why = nullptr;  // why the body did not decode

  // Builds it unless another thread has begun, and then waits for that one if asked to.
  void Build(const std::string& bytes, int32_t width, int32_t height, bool keepAlpha, bool wait) {
    {
      std::unique_lock lock(mutex);
      // The claim is made under the lock but the decoding happens outside it, so a caller that
      // does not want to wait can leave at once instead of blocking for a whole decode.
      if (started) {
        if (wait) builtChanged.wait(lock, [this] { return built; });
        return;
      }
      started = true;
    }
    std::vector<uint64_t> out;
    const char* failure = nullptr;
    {
      ProfileScope scope("texture decode");
      // Through the same conversion as GetPixel, so the answers are the same to the last bit.
      bool passes[256];
      // The comparison is done once for each of the 256 alpha values and then looked up per pixel.
      // Without kept alpha every entry is tested as 255, so the whole mask has one answer.
      for (int a = 0; a < 256; ++a)
        passes[a] = Color(Color32(0, 0, 0, static_cast<uint8_t>(keepAlpha ? a : 255))).a > threshold;
      // Rounded up to whole 64-bit words: 10x10 pixels are 100 bits and need 2 words.
      const size_t words = (static_cast<size_t>(width) * static_cast<size_t>(height) + 63) / 64;
      // The common file a row at a time; any other one through the whole-picture decoder, which judges it.
      out.assign(words, 0);
      const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      if (keepAlpha && ReadPngAlphaRows(file, width, height, [&](int32_t top, const uint8_t* alpha, size_t step) {
            // Rows arrive counted from the top, while the mask starts at the bottom. With width 10
            // and height 4, top row 0 starts at bit 30.
            size_t i = static_cast<size_t>(height - 1 - top) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x, ++i, alpha += step)
              if (passes[*alpha]) out[i >> 6] |= uint64_t{1} << (i & 63);
          })) {
        Finish(std::move(out), nullptr);
        return;
      }
      // Cleared again, since the row reader may have set bits before it gave up.
      out.assign(words, 0);
      int w = 0, h = 0, comp = 0;
      unsigned char* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                     static_cast<int>(bytes.size()), &w, &h, &comp, 4);
      if (!decoded) {
        failure = stbi_failure_reason() ? stbi_failure_reason() : "no image";
      } else if (w != width || h != height) {
        // The mask was sized from the header, so a body of another size would put bits outside it
        // or in the wrong rows.
        failure = "a size other than its header's";
      } else {
        for (int row = 0; row < h; ++row) {
          // The 3 skips to the alpha byte of the first RGBA pixel, and the source row is flipped
          // as in DecodeInto.
          const unsigned char* src = decoded + static_cast<size_t>(h - 1 - row) * w * 4 + 3;
          size_t i = static_cast<size_t>(row) * w;
          for (int x = 0; x < w; ++x, ++i, src += 4)
            if (passes[*src]) out[i >> 6] |= uint64_t{1} << (i & 63);
        }
      }
      if (decoded) stbi_image_free(decoded);
    }
    Finish(std::move(out), failure);
  }

  void Finish(std::vector<uint64_t> made, const char* failure) {
    // Result and reason are stored before `built` is set, all under the mutex. Nothing writes them
    // afterwards, so a thread that has seen the build finish may read them without the lock.
    std::lock_guard lock(mutex);
    bits = std::move(made);
    why = failure;
    built = true;
    builtChanged.notify_all();
  }

  // Pixel 100 is bit 36 of word 1. The index must lie inside the picture and the mask must have
  // been built without a failure, as there is no check here.
  bool Test(size_t i) const { return (bits[i >> 6] >> (i & 63)) & 1; }
};

// A file's bytes waiting to be decoded, shared by copies of the texture, with the masks made from them.
struct Texture2D::Pending {
  std::string bytes, what;
  // Guards the list alone; the contents of a mask are under that mask's own mutex.
  mutable std::mutex masksMutex;
  mutable std::vector<std::shared_ptr<AlphaMask>> masks;
  mutable std::atomic<bool> said{false};  // that the body does not decode
};

// The one thread that builds alpha masks ahead of their first hit test, in the order asked; started with the
// first, stopped (after its current mask) when the program ends.
class AlphaMaskBuilder {
 public:
  struct Job {
    std::weak_ptr<const Texture2D::Pending> pending;  // a texture decoded by then needs no mask
    std::shared_ptr<Texture2D::AlphaMask> mask;
    int32_t width = 0, height = 0;
    bool keepAlpha = true;
  };
  static AlphaMaskBuilder& Get() {
    static AlphaMaskBuilder builder;
    return builder;
  }
  void Add(Job job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // Started under the lock on the first job, so two callers cannot both start it, and a program
    // that asks for no masks has no extra thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    arrived_.notify_one();
  }
  ~AlphaMaskBuilder() {
    {
      // Set under the lock so that the worker cannot miss it between testing its condition and
      // going to sleep.
      std::lock_guard lock(mutex_);
      stop_ = true;
      arrived_.notify_one();
    }
    // Joined before the members go, since the worker uses the mutex and the queue to its end.
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Tested before the queue is looked at, so jobs still waiting at shutdown are dropped.
        if (stop_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // The locked pointer keeps the bytes alive through the build even if the texture is decoded
      // or destroyed meanwhile. The last argument is false: a mask some reader has already begun
      // is left to that reader.
      if (auto pending = job.pending.lock())
        job.mask->Build(pending->bytes, job.width, job.height, job.keepAlpha, false);
    }
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Job> queue_;
  std::thread thread_;
  bool stop_ = false;
};

Texture2D::Texture2D(int32_t w, int32_t h, TextureFormat format, bool mipChain) : format_(format), mipChain_(mipChain) {
  if (!ValidSize(w, h))
    throw std::invalid_argument("Texture2D: size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
  width = w;
  height = h;
  // Starts as transparent black, or as opaque black in a format without alpha, through Store.
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Store(Color32(0, 0, 0, 0)));
}

// The number of halvings down to 1, counting the full size: a longest side of 256 or 300 gives 9.
// The 1 in the maximum keeps an empty texture at one level.
int32_t Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  uint32_t longest = static_cast<uint32_t>(std::max({width, height, 1}));
  return static_cast<int32_t>(std::bit_width(longest));
}

bool Texture2D::hasAlpha() const {
  return format_ != TextureFormat::RGB24 && format_ != TextureFormat::RGB565;
}

// The setters pass colours through here, so a texture in a format without alpha takes 255 whatever
// alpha it is given.
Color32 Texture2D::Store(Color32 c) const {
  if (!hasAlpha()) c.a = 255;
  return c;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  const std::vector<Color32>& pixels = Decoded();
  // Must come before Wrap, which would divide by zero on an empty texture.
  if (width <= 0 || height <= 0 || pixels.empty()) return Color::clear();
  x = Wrap(x, width, wrapMode);
  y = Wrap(y, height, wrapMode);
  return pixels[static_cast<size_t>(y) * width + x];
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color) {
  // Writes do not wrap as reads do: a pixel outside the texture is ignored.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  Decoded()[static_cast<size_t>(y) * width + x] = Store(Color32(color));
}

std::vector<Color> Texture2D::GetPixels() const {
  const std::vector<Color32>& pixels = Decoded();
  return {pixels.begin(), pixels.end()};
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  // Decoding comes first because pixels_ is empty while a file is pending, and the size check
  // below would then refuse a correct array.
  Decoded();
  if (colors.size() != pixels_.size())
    throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(pixels_.size()) + " pixels");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(colors[i]);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  Decoded();
  if (colors.size() != pixels_.size())
    throw std::invalid_argument("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(pixels_.size()) + " pixels");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(Color32(colors[i]));
}

// Pixel changes are already in pixels_, so both arguments are ignored and the call is only
// counted.
void Texture2D::Apply(bool, bool) { ++applyCount_; }

bool Texture2D::Reinitialize(int32_t w, int32_t h) { return Reinitialize(w, h, format_, mipChain_); }

bool Texture2D::Reinitialize(int32_t w, int32_t h, TextureFormat format, bool mipChain) {
  // A refused size is logged and changes nothing; an accepted one discards the old pixels.
  if (!ValidSize(w, h)) {
    Debug::LogError("Texture2D.Reinitialize: size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    return false;
  }
  // Dropped, or a file still waiting would later be decoded over the new blank pixels.
  pending_.reset();
  width = w;
  height = h;
  format_ = format;
  mipChain_ = mipChain;
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Store(Color32(0, 0, 0, 0)));
  return true;
}

namespace {

// The image's size from its header, refusing one that is not a PNG or JPEG or is out of range.
bool ReadHeader(std::span<const uint8_t> data, int& w, int& h) {
  // stb takes the length as an int, so longer data is refused before the casts here and in the
  // decoding that follows.
  if (data.empty() || data.size() > static_cast<size_t>(INT32_MAX)) return false;
  int comp = 0;
  // The header first, so a hostile size is refused before anything is allocated.
  if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &comp)) return false;
  return w > 0 && h > 0 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize;
}

}  // namespace

// Decodes a whole image of `width` x `height` into `out`, bottom row first (alpha at full unless kept);
// otherwise why not, with `out` untouched.
const char* Texture2D::DecodeInto(std::span<const uint8_t> data, int32_t width, int32_t height, bool keepAlpha,
                           std::vector<Color32>& out) {
  ProfileScope scope("texture decode");
  int w = 0, h = 0, comp = 0;
  unsigned char* decoded = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &comp, 4);
  if (!decoded) return stbi_failure_reason() ? stbi_failure_reason() : "no image";
  // The caller has already taken its size from the header, and the rest of the texture relies on
  // it.
  if (w != width || h != height) {
    stbi_image_free(decoded);
    return "a size other than its header's";
  }
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int row = 0; row < h; ++row) {
    // stb gives the top row first: with h = 4, row 0 is filled from decoded row 3.
    const unsigned char* src = decoded + static_cast<size_t>(h - 1 - row) * w * 4;
    Color32* dst = out.data() + static_cast<size_t>(row) * w;
    for (int x = 0; x < w; ++x, src += 4) dst[x] = Color32(src[0], src[1], src[2], keepAlpha ? src[3] : 255);
  }
  stbi_image_free(decoded);
  return nullptr;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, bool) {
  int w = 0, h = 0;
  if (!ReadHeader(data, w, h)) return false;
  const TextureFormat format = IsPng(data) ? TextureFormat::ARGB32 : TextureFormat::RGB24;
  std::vector<Color32> pixels;
  // A non-null result is the reason for failure. Decoding goes into a local vector, so a bad image
  // leaves the texture as it was.
  if (DecodeInto(data, w, h, format == TextureFormat::ARGB32, pixels)) return false;
  pending_.reset();
  width = w;
  height = h;
  format_ = format;
  pixels_ = std::move(pixels);
  return true;
}

bool Texture2D::LoadImageOnFirstUse(std::string bytes, std::string what) {
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  int w = 0, h = 0;
  if (!ReadHeader(data, w, h)) return false;
  width = w;
  height = h;
  // Has to be settled before `bytes` is moved below, because `data` is a view of that string.
  format_ = IsPng(data) ? TextureFormat::ARGB32 : TextureFormat::RGB24;
  pixels_.clear();
  // Frees the old pixel memory now, as the new pixels may not be needed for a long time, or at
  // all.
  pixels_.shrink_to_fit();
  auto pending = std::make_shared<Pending>();
  pending->bytes = std::move(bytes);
  pending->what = std::move(what);
  pending_ = std::move(pending);
  return true;
}

// Finds or adds the mask for a threshold; the caller must have checked that pending_ is set. The
// mask may be returned unbuilt, and callers with the same threshold get the same one, so the work
// is done once.
std::shared_ptr<Texture2D::AlphaMask> Texture2D::MaskFor(float threshold) const {
  std::lock_guard lock(pending_->masksMutex);
  for (const auto& mask : pending_->masks)
    if (mask->threshold == threshold) return mask;
  return pending_->masks.emplace_back(std::make_shared<AlphaMask>(threshold));
}

// Queues the mask and returns at once. It is only a head start: AlphaAbove builds the mask itself
// if the worker has not begun, and waits if it has.
void Texture2D::PrepareAlphaTest(float threshold) const {
  if (!pending_) return;
  AlphaMaskBuilder::Get().Add({pending_, MaskFor(threshold), width, height, hasAlpha()});
}

bool Texture2D::AlphaAbove(int32_t x, int32_t y, float threshold) const {
  // Once decoded, the pixels are the truth, including changes by SetPixel that a mask made from
  // the file would not show.
  if (!pending_) return GetPixel(x, y).a > threshold;
  // A copy of the pointer, so the bytes stay alive for the whole build.
  const std::shared_ptr<const Pending> pending = pending_;
  const std::shared_ptr<AlphaMask> mask = MaskFor(threshold);
  mask->Build(pending->bytes, width, height, hasAlpha(), true);
  if (mask->why) {
    // The flag is shared by the file's masks and by Decode, so a broken file is reported once,
    // whichever meets it first.
    if (!pending->said.exchange(true))
      Debug::LogError("Texture2D: " + pending->what + " cannot be decoded (" + mask->why + "); it reads as transparent");
    return false;
  }
  // Wrapped as in GetPixel, so both ways of answering agree outside the texture. A pending image
  // has a positive size, as ReadHeader refuses others.
  x = Wrap(x, width, wrapMode);
  y = Wrap(y, height, wrapMode);
  return mask->Test(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
}

// Needs pending_ to be set. The record is detached before decoding, so a file that fails is not
// tried again at each read.
void Texture2D::Decode() const {
  std::shared_ptr<const Pending> pending = std::move(pending_);
  pending_.reset();
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(pending->bytes.data()), pending->bytes.size());
  if (const char* why = DecodeInto(data, width, height, hasAlpha(), pixels_)) {
    if (!pending->said.exchange(true))
      Debug::LogError("Texture2D: " + pending->what + " cannot be decoded (" + why + "); it reads as transparent");
    // Filled to full size even on failure, so code that indexes by width and height stays within
    // the vector.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
  }
}

// Packs the pixels with the top row first, as image files expect, which undoes the flip made on
// loading. With 3 channels the alpha is dropped.
std::vector<uint8_t> Texture2D::Rows(int channels) const {
  const std::vector<Color32>& pixels = Decoded();
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * channels);
  uint8_t* dst = out.data();
  for (int row = height - 1; row >= 0; --row) {
    const Color32* src = pixels.data() + static_cast<size_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      *dst++ = src[x].r;
      *dst++ = src[x].g;
      *dst++ = src[x].b;
      if (channels == 4) *dst++ = src[x].a;
    }
  }
  return out;
}

// An empty result means either a texture without area or a failed write; a partly written file is
// cleared, not returned.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  int channels = hasAlpha() ? 4 : 3;
  auto rows = Rows(channels);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, channels, rows.data(), width * channels)) out.clear();
  return out;
}

std::vector<uint8_t> Texture2D::EncodeToTGA() const {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  int channels = hasAlpha() ? 4 : 3;
  auto rows = Rows(channels);
  if (!stbi_write_tga_to_func(AppendBytes, &out, width, height, channels, rows.data())) out.clear();
  return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int32_t quality) const {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  auto rows = Rows(3);
  // The quality is held to 1 through 100, so 0 encodes as 1 and 250 as 100.
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rows.data(), std::clamp(quality, 1, 100)))
    out.clear();
  return out;
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool) {
  // The source is the active render texture, or the screen when there is none.
  auto rt = RenderTexture::active();
  int32_t sourceW = rt ? rt->width : Camera::screenWidth();
  int32_t sourceH = rt ? rt->height : Camera::screenHeight();
  int32_t x0 = static_cast<int32_t>(source.x), y0 = static_cast<int32_t>(source.y);
  int32_t w = static_cast<int32_t>(source.width), h = static_cast<int32_t>(source.height);
  // Only the part of the block inside both the source and this texture is written.
  int32_t sx0 = std::max(x0, 0), sy0 = std::max(y0, 0);
  int32_t sx1 = std::min(x0 + w, sourceW), sy1 = std::min(y0 + h, sourceH);
  // Leaves before Decoded(), so a block wholly outside the source does not force a pending file to
  // be decoded.
  if (sx1 <= sx0 || sy1 <= sy0) return;
  Decoded();
  // What a drawing back end drew there; headless, what the last render cleared to (the screen: black).
  std::vector<Color32> drawn;
  RenderDevice* device = RenderDevice::Current();
  // The device's answer counts only if it holds exactly one colour for each pixel of the clipped
  // block; otherwise the single fill colour stands for the whole block.
  bool read = device && device->ReadPixels(rt.get(), sx0, sy0, sx1 - sx0, sy1 - sy0, drawn) &&
              drawn.size() == static_cast<size_t>(sx1 - sx0) * static_cast<size_t>(sy1 - sy0);
  Color32 fill = rt ? Color32(rt->contents()) : Color32(0, 0, 0, 255);
  for (int32_t sy = sy0; sy < sy1; ++sy)
    for (int32_t sx = sx0; sx < sx1; ++sx) {
      // Offsets are taken from the unclipped corner, so clipping does not shift the picture: with
      // source x = -2 and destX = 0, source pixel 0 lands at 2.
      int32_t tx = destX + (sx - x0), ty = destY + (sy - y0);
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      // `drawn` covers just the clipped block, so it is indexed from sx0 and sy0 and not from the
      // corner asked for.
      Color32 c = read ? drawn[static_cast<size_t>(sy - sy0) * static_cast<size_t>(sx1 - sx0) + (sx - sx0)] : fill;
      pixels_[static_cast<size_t>(ty) * width + tx] = Store(c);
    }
}

}  // namespace engine
