// Texture2D pixels and image files: stb decodes and encodes, rows are flipped so row 0 is the bottom.
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/assets/RenderTexture.h"
#include "engine/backends/RenderDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {

bool ValidSize(int32_t w, int32_t h) { return w >= 0 && h >= 0 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize; }

int32_t Wrap(int32_t v, int32_t size, TextureWrapMode mode) {
  if (v >= 0 && v < size) return v;
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(v, 0, size - 1);
    case TextureWrapMode::Mirror: {
      int32_t period = size * 2;
      int32_t m = ((v % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      int32_t m = v < 0 ? -v - 1 : v;
      return std::min(m, size - 1);
    }
    case TextureWrapMode::Repeat:
    default:
      return ((v % size) + size) % size;
  }
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool IsPng(std::span<const uint8_t> data) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return data.size() >= 8 && std::memcmp(data.data(), sig, 8) == 0;
}

// Decodes a whole PNG or JPEG into bottom-first rows; false for bytes that are not such an image.
bool DecodeRows(std::span<const uint8_t> data, bool opaque, int& w, int& h, std::vector<Color32>& pixels) {
  int comp = 0;
  unsigned char* decoded = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &comp, 4);
  if (!decoded) return false;
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int row = 0; row < h; ++row) {
    const unsigned char* src = decoded + static_cast<size_t>(h - 1 - row) * w * 4;
    Color32* dst = pixels.data() + static_cast<size_t>(row) * w;
    for (int x = 0; x < w; ++x, src += 4) dst[x] = Color32(src[0], src[1], src[2], opaque ? 255 : src[3]);
  }
  stbi_image_free(decoded);
  return true;
}

}  // namespace

// One background decode: its input, its state (under `mutex`) and its result.
struct Texture2D::Decoding {
  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool started = false, finished = false, failed = false;
  int32_t holders = 0;  // textures waiting for it
  std::string bytes, label;
  int32_t width = 0, height = 0;
  bool opaque = false;
  std::vector<Color32> pixels;

  // Decodes once it has claimed the work (the worker, or a texture that cannot wait for it).
  void Run() {
    int w = 0, h = 0;
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::vector<Color32> out;
    const bool ok = DecodeRows(data, opaque, w, h, out) && w == width && h == height;
    std::lock_guard lock(mutex);
    if (ok) pixels = std::move(out);
    failed = !ok;
    finished = true;
    std::string().swap(bytes);
    finishedChanged.notify_all();
  }
};

// The one thread that decodes textures in the background, in the order they were loaded; started with the
// first, stopped (after its current decode) when the program ends.
class TextureDecoder {
 public:
  static TextureDecoder& Get() {
    static TextureDecoder decoder;
    return decoder;
  }
  void Add(std::shared_ptr<Texture2D::Decoding> job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    arrived_.notify_one();
  }
  ~TextureDecoder() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      arrived_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<Texture2D::Decoding> job;
      {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      bool claimed = false;
      {
        std::lock_guard lock(job->mutex);
        // Taken by a texture that needed it first, or wanted by none any more.
        claimed = !job->started && job->holders > 0;
        job->started = true;
      }
      if (claimed) job->Run();
    }
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::shared_ptr<Texture2D::Decoding>> queue_;
  std::thread thread_;
  bool stop_ = false;
};

Texture2D::PendingPixels::PendingPixels(const PendingPixels& other) : decoding_(other.decoding_) {
  if (!decoding_) return;
  std::lock_guard lock(decoding_->mutex);
  ++decoding_->holders;
}

Texture2D::PendingPixels& Texture2D::PendingPixels::operator=(const PendingPixels& other) {
  if (this == &other) return *this;
  Drop();
  decoding_ = other.decoding_;
  if (decoding_) {
    std::lock_guard lock(decoding_->mutex);
    ++decoding_->holders;
  }
  return *this;
}

Texture2D::PendingPixels::~PendingPixels() { Drop(); }

void Texture2D::PendingPixels::Drop() {
  if (!decoding_) return;
  {
    std::lock_guard lock(decoding_->mutex);
    --decoding_->holders;
  }
  decoding_.reset();
}

void Texture2D::PendingPixels::Start(std::shared_ptr<Decoding> decoding) {
  Drop();
  decoding->holders = 1;
  decoding_ = decoding;
  TextureDecoder::Get().Add(std::move(decoding));
}

void Texture2D::PendingPixels::TakeInto(std::vector<Color32>& pixels) {
  ProfileScope scope("texture wait");
  Decoding& d = *decoding_;
  bool claimed = false;
  {
    std::lock_guard lock(d.mutex);
    claimed = !d.started;
    d.started = true;
  }
  // Not begun yet: decoded here rather than waiting behind the others.
  if (claimed) d.Run();
  bool failed = false;
  {
    std::unique_lock lock(d.mutex);
    d.finishedChanged.wait(lock, [&d] { return d.finished; });
    failed = d.failed;
    if (failed)
      pixels.assign(static_cast<size_t>(d.width) * static_cast<size_t>(d.height), Color32(0, 0, 0, d.opaque ? 255 : 0));
    else if (d.holders == 1)
      pixels = std::move(d.pixels);
    else
      pixels = d.pixels;
    --d.holders;
  }
  if (failed) Debug::LogError("Texture '" + d.label + "' could not be decoded; it stays transparent");
  decoding_.reset();
}

Texture2D::Texture2D(int32_t w, int32_t h, TextureFormat format, bool mipChain) : format_(format), mipChain_(mipChain) {
  if (!ValidSize(w, h))
    throw std::invalid_argument("Texture2D: size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
  width = w;
  height = h;
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Store(Color32(0, 0, 0, 0)));
}

int32_t Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  uint32_t longest = static_cast<uint32_t>(std::max({width, height, 1}));
  return static_cast<int32_t>(std::bit_width(longest));
}

bool Texture2D::hasAlpha() const {
  return format_ != TextureFormat::RGB24 && format_ != TextureFormat::RGB565;
}

Color32 Texture2D::Store(Color32 c) const {
  if (!hasAlpha()) c.a = 255;
  return c;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  Settle();
  if (width <= 0 || height <= 0 || pixels_.empty()) return Color::clear();
  x = Wrap(x, width, wrapMode);
  y = Wrap(y, height, wrapMode);
  return pixels_[static_cast<size_t>(y) * width + x];
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color) {
  Settle();
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels_[static_cast<size_t>(y) * width + x] = Store(Color32(color));
}

std::vector<Color> Texture2D::GetPixels() const {
  Settle();
  return {pixels_.begin(), pixels_.end()};
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  Settle();
  if (colors.size() != pixels_.size())
    throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(pixels_.size()) + " pixels");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(colors[i]);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  Settle();
  if (colors.size() != pixels_.size())
    throw std::invalid_argument("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(pixels_.size()) + " pixels");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(Color32(colors[i]));
}

void Texture2D::Apply(bool, bool) { ++applyCount_; }

bool Texture2D::Reinitialize(int32_t w, int32_t h) { return Reinitialize(w, h, format_, mipChain_); }

bool Texture2D::Reinitialize(int32_t w, int32_t h, TextureFormat format, bool mipChain) {
  if (!ValidSize(w, h)) {
    Debug::LogError("Texture2D.Reinitialize: size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    return false;
  }
  pending_.Drop();
  width = w;
  height = h;
  format_ = format;
  mipChain_ = mipChain;
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Store(Color32(0, 0, 0, 0)));
  return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, bool) {
  ProfileScope scope("texture decode");
  if (data.empty() || data.size() > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, comp = 0;
  const auto* bytes = data.data();
  int length = static_cast<int>(data.size());
  // Read the header first so a hostile size is refused before anything is allocated.
  if (!stbi_info_from_memory(bytes, length, &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) return false;
  const TextureFormat format = IsPng(data) ? TextureFormat::ARGB32 : TextureFormat::RGB24;
  std::vector<Color32> decoded;
  if (!DecodeRows(data, format == TextureFormat::RGB24, w, h, decoded)) return false;
  pending_.Drop();
  width = w;
  height = h;
  format_ = format;
  pixels_ = std::move(decoded);
  return true;
}

bool Texture2D::LoadImageInBackground(std::string bytes, std::string label) {
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (data.empty() || data.size() > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, comp = 0;
  // The header now, so a file that is no image, or of a hostile size, is refused at once.
  if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) return false;
  width = w;
  height = h;
  format_ = IsPng(data) ? TextureFormat::ARGB32 : TextureFormat::RGB24;
  std::vector<Color32>().swap(pixels_);
  auto decoding = std::make_shared<Decoding>();
  decoding->width = w;
  decoding->height = h;
  decoding->opaque = format_ == TextureFormat::RGB24;
  decoding->bytes = std::move(bytes);
  decoding->label = std::move(label);
  pending_.Start(std::move(decoding));
  return true;
}

std::vector<uint8_t> Texture2D::Rows(int channels) const {
  Settle();
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * channels);
  uint8_t* dst = out.data();
  for (int row = height - 1; row >= 0; --row) {
    const Color32* src = pixels_.data() + static_cast<size_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      *dst++ = src[x].r;
      *dst++ = src[x].g;
      *dst++ = src[x].b;
      if (channels == 4) *dst++ = src[x].a;
    }
  }
  return out;
}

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
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rows.data(), std::clamp(quality, 1, 100)))
    out.clear();
  return out;
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool) {
  Settle();
  auto rt = RenderTexture::active();
  int32_t sourceW = rt ? rt->width : Camera::screenWidth();
  int32_t sourceH = rt ? rt->height : Camera::screenHeight();
  int32_t x0 = static_cast<int32_t>(source.x), y0 = static_cast<int32_t>(source.y);
  int32_t w = static_cast<int32_t>(source.width), h = static_cast<int32_t>(source.height);
  // Only the part of the block inside both the source and this texture is written.
  int32_t sx0 = std::max(x0, 0), sy0 = std::max(y0, 0);
  int32_t sx1 = std::min(x0 + w, sourceW), sy1 = std::min(y0 + h, sourceH);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  // What a drawing back end drew there; headless, what the last render cleared to (the screen: black).
  std::vector<Color32> drawn;
  RenderDevice* device = RenderDevice::Current();
  bool read = device && device->ReadPixels(rt.get(), sx0, sy0, sx1 - sx0, sy1 - sy0, drawn) &&
              drawn.size() == static_cast<size_t>(sx1 - sx0) * static_cast<size_t>(sy1 - sy0);
  Color32 fill = rt ? Color32(rt->contents()) : Color32(0, 0, 0, 255);
  for (int32_t sy = sy0; sy < sy1; ++sy)
    for (int32_t sx = sx0; sx < sx1; ++sx) {
      int32_t tx = destX + (sx - x0), ty = destY + (sy - y0);
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      Color32 c = read ? drawn[static_cast<size_t>(sy - sy0) * static_cast<size_t>(sx1 - sx0) + (sx - sx0)] : fill;
      pixels_[static_cast<size_t>(ty) * width + tx] = Store(c);
    }
}

}  // namespace engine
