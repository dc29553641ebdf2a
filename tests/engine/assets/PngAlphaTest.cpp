// A PNG's alpha read a row at a time matches the whole-picture decoder's, and files it does not read are left to it.
#include "engine/assets/PngAlpha.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

namespace {

// Compares the row-by-row alpha reader with stb's decoder on PNGs made in memory. This callback
// collects the writer's output through its context pointer, adding at the end because the data may
// come in several pieces. Png builds a picture, ReadAlpha runs the reader under test, and
// DecodedAlpha supplies the expected bytes; damaged variants of one picture must make the reader
// return false.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Noise beside smooth runs; rows filtered as `filter` says (-1: as the writer picks).
std::vector<uint8_t> Png(int w, int h, int channels, int filter = -1) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
  uint32_t seed = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A fixed starting seed makes the pictures the same on each run.
    seed = seed * 1103515245u + 12345u;
    const size_t p = i / channels, x = p % w, y = p / w;
    // Every third row is noise and the rest are gradients, which gives the row filters both kinds
    // of data. At x 2, y 1, channel 3 the smooth value is 2 * 3 + 1 * 4 = 10.
    pixels[i] = (y % 3 == 0) ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>(x * 3 + y * (i % channels + 1));
  }
  std::vector<uint8_t> out;
  // This is a global of the stb writer, so it is put back to -1 after the write; otherwise later
  // pictures would inherit the forced filter.
  stbi_write_force_png_filter = filter;
  EXPECT_TRUE(stbi_write_png_to_func(Append, &out, w, h, channels, pixels.data(), w * channels));
  stbi_write_force_png_filter = -1;
  return out;
}

// Alpha top row first, as the whole decoder gives it.
std::vector<uint8_t> DecodedAlpha(const std::vector<uint8_t>& file) {
  int w = 0, h = 0, comp = 0;
  unsigned char* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &comp, 4);
  std::vector<uint8_t> alpha;
  // If decoding fails, rgba is null, the loop does not run and the result is empty.
  for (int i = 0; rgba && i < w * h; ++i) alpha.push_back(rgba[4 * i + 3]);
  stbi_image_free(rgba);
  return alpha;
}

bool ReadAlpha(const std::vector<uint8_t>& file, int w, int h, std::vector<uint8_t>& alpha) {
  alpha.assign(static_cast<size_t>(w) * h, 0);
  int next = 0;
  bool inOrder = true;
  const bool read = engine::ReadPngAlphaRows(file, w, h, [&](int32_t y, const uint8_t* a, size_t step) {
    // Rows must arrive from 0 upwards without gaps. Once one is out of turn, inOrder stays false.
    inOrder = inOrder && y == next++;
    // The step is the distance between the alpha bytes of neighbouring pixels, so the reader can
    // hand out its own row without packing it first.
    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = a[x * step];
  });
  EXPECT_TRUE(inOrder);
  return read;
}

TEST(PngAlphaTest, RowsMatchTheWholeDecoderWhereTheyAreReadAndOtherFilesAreLeftToIt) {
  struct Case {
    int w, h, channels, filter;
    bool read;
  };
  // Pictures with an alpha channel (4 or 2 channels) are read under each of the filters tried;
  // those without one (3 or 1) are declined. The 1x1 picture has no left or upper neighbour to
  // filter from.
  const Case cases[] = {{97, 41, 4, -1, true}, {97, 41, 4, 0, true}, {97, 41, 4, 1, true}, {97, 41, 4, 2, true},
                        {97, 41, 4, 3, true},  {97, 41, 4, 4, true}, {1, 1, 4, 4, true},   {64, 7, 2, 4, true},
                        {64, 7, 2, 3, true},   {33, 5, 3, -1, false}, {20, 4, 1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", " + std::to_string(c.channels) +
                 " channels, filter " + std::to_string(c.filter));
    const auto file = Png(c.w, c.h, c.channels, c.filter);
    std::vector<uint8_t> alpha;
    ASSERT_EQ(ReadAlpha(file, c.w, c.h, alpha), c.read);
    if (c.read) {
      EXPECT_EQ(alpha, DecodedAlpha(file));
    }
  }
}

TEST(PngAlphaTest, DamagedOrMismatchedFilesAreRefused) {
  const auto file = Png(40, 30, 4);
  std::vector<uint8_t> alpha;
  EXPECT_FALSE(ReadAlpha(file, 40, 31, alpha));  // another size than the caller's
  // The cuts fall after the 8-byte signature, after the header chunk that ends at 33, inside the
  // image data, before the 12-byte end chunk, and one byte short of the end.
  for (size_t keep : {size_t{8}, size_t{33}, size_t{60}, file.size() - 12, file.size() - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(keep));
    EXPECT_FALSE(ReadAlpha(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep)), 40, 30, alpha));
  }
  auto noise = file;
  // Starting at 45 skips the chunk's length, type and zlib header, and stopping 20 bytes early
  // spares the closing checksum and end chunk, so the damage is confined to compressed data.
  for (size_t i = 45; i < noise.size() - 20; i += 7) noise[i] ^= 0x5a;  // the image data scrambled
  EXPECT_FALSE(ReadAlpha(noise, 40, 30, alpha));
  // A transparency chunk beside an alpha channel is the whole decoder's to refuse.
  auto trns = file;
  const uint8_t chunk[] = {0, 0, 0, 2, 't', 'R', 'N', 'S', 0, 0, 0, 0, 0, 0};
  // Offset 33 is just past the signature and header chunk, so the new chunk stands before the
  // image data.
  trns.insert(trns.begin() + 33, std::begin(chunk), std::end(chunk));
  EXPECT_FALSE(ReadAlpha(trns, 40, 30, alpha));
}

}  // namespace
