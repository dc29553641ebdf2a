// A PNG's alpha a row at a time: the chunks walked, the image data inflated into two rows and unfiltered.
#include "engine/assets/PngAlpha.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// `x` and `prior` are rows of `stride` bytes after their filter byte; `bpp` bytes make a pixel.
bool Unfilter(uint8_t filter, uint8_t* x, const uint8_t* prior, size_t stride, size_t bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < stride; ++i) x[i] = static_cast<uint8_t>(x[i] + x[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < stride; ++i) x[i] = static_cast<uint8_t>(x[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bpp; ++i) x[i] = static_cast<uint8_t>(x[i] + (prior[i] >> 1));
      for (size_t i = bpp; i < stride; ++i) x[i] = static_cast<uint8_t>(x[i] + ((x[i - bpp] + prior[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < bpp; ++i) x[i] = static_cast<uint8_t>(x[i] + prior[i]);
      for (size_t i = bpp; i < stride; ++i) x[i] = static_cast<uint8_t>(x[i] + Paeth(x[i - bpp], prior[i], prior[i - bpp]));
      return true;
    default:
      return false;
  }
}

struct Inflater {
  z_stream z{};
  bool ready = inflateInit(&z) == Z_OK;
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
};

}  // namespace

bool ReadPngAlphaRows(std::span<const uint8_t> file, int32_t width, int32_t height,
                      const std::function<void(int32_t y, const uint8_t* alpha, size_t step)>& row) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const uint8_t* d = file.data();
  if (width <= 0 || height <= 0 || file.size() < 33 || std::memcmp(d, kSignature, 8) != 0) return false;
  if (Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  const uint8_t* header = d + 16;
  if (Be32(header) != static_cast<uint32_t>(width) || Be32(header + 4) != static_cast<uint32_t>(height)) return false;
  const uint8_t depth = header[8], colour = header[9];
  if (depth != 8 || (colour != 6 && colour != 4) || header[10] || header[11] || header[12]) return false;
  const size_t bpp = colour == 6 ? 4 : 2;
  const size_t stride = static_cast<size_t>(width) * bpp;

  Inflater inflater;
  if (!inflater.ready) return false;
  z_stream& z = inflater.z;
  std::vector<uint8_t> rows(2 * (stride + 1), 0);
  uint8_t* cur = rows.data();
  uint8_t* prior = rows.data() + stride + 1;  // the row above the first is zeros
  size_t filled = 0;
  int32_t y = 0;
  bool streamEnded = false;
  size_t at = 33;
  for (;;) {
    if (file.size() - at < 12) return false;
    const uint32_t length = Be32(d + at);
    const uint8_t* type = d + at + 4;
    if (length > file.size() - at - 12) return false;
    const uint8_t* body = d + at + 8;
    at += 12 + size_t{length};
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, "IDAT", 4) != 0) {
      // A critical chunk other than these (a palette, say), or a transparency chunk beside an alpha channel,
      // is the whole decoder's to judge; other ancillary chunks change no pixel.
      if (!(type[0] & 0x20) || std::memcmp(type, "tRNS", 4) == 0) return false;
      continue;
    }
    z.next_in = const_cast<Bytef*>(body);
    z.avail_in = length;
    while (z.avail_in > 0) {
      if (streamEnded) return false;
      uint8_t spare[16];
      const bool whole = y == height;  // only the stream's end may follow
      z.next_out = whole ? spare : cur + filled;
      z.avail_out = whole ? sizeof spare : static_cast<uInt>(stride + 1 - filled);
      const int result = inflate(&z, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) return false;
      if (whole) {
        if (z.avail_out != sizeof spare) return false;  // more data than the picture holds
      } else {
        filled = stride + 1 - z.avail_out;
        if (filled == stride + 1) {
          if (!Unfilter(cur[0], cur + 1, prior + 1, stride, bpp)) return false;
          row(y, cur + 1 + (bpp - 1), bpp);
          std::swap(cur, prior);
          filled = 0;
          ++y;
        }
      }
      streamEnded = result == Z_STREAM_END;
    }
  }
  return streamEnded && y == height;
}

}  // namespace engine
