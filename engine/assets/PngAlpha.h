// The alpha channel of a PNG read a row at a time, for masks that need no whole picture in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace engine {

// Reads the alpha of an 8-bit PNG that has an alpha channel (colour or grey with alpha) and is not interlaced,
// one row at a time, top row first: `row(y, alpha, step)` gets `width` alpha bytes, `step` bytes apart. False
// for a file of any other kind or size, or one this reader finds damaged; a whole-picture decoder judges those.
bool ReadPngAlphaRows(std::span<const uint8_t> file, int32_t width, int32_t height,
                      const std::function<void(int32_t y, const uint8_t* alpha, size_t step)>& row);

}  // namespace engine
